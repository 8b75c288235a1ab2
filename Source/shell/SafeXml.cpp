#include "shell/SafeXml.h"
#include "platform/FileKinds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>

namespace safe_xml
{
namespace
{
// JUCE's parser reads a name as these ASCII characters; a byte above 0x7F in a name is
// refused rather than judged by the locale as JUCE would.
bool IsNameChar (unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
}

// JUCE reads a name beginning with a digit, '-' or '.' as any other, then asserts that the
// element or attribute it makes has a valid name; XML allows none of them first.
bool IsNameStartChar (unsigned char c) { return IsNameChar (c) && ! (c >= '0' && c <= '9') && c != '-' && c != '.'; }

bool IsBlank (unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsHexDigit (unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue (unsigned char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool StartsWithIgnoringCase (const unsigned char* at, const unsigned char* end, const char* text)
{
    for (; *text != 0; ++at, ++text)
        if (at == end || (*at | 0x20) != (*text | 0x20))
            return false;
    return true;
}

enum class Sequences
{
    whole,
    beyondUnicode, // whole, but some name a character beyond U+10FFFF
    broken
};

/** Whether every byte above 0x7F starts a sequence that JUCE's parser reads as one
    Unicode character above 0x7F. JUCE steps over as many bytes as the leading one's bits
    announce, whatever they are, so a cut-off sequence would hide a quotation mark, a '<'
    or the end of the text from the parser. It also reads a stray continuation byte, or an
    overlong sequence, as the ASCII character in its low bits: 0xBC is a '<' and 0xBF a '?'
    to it, markup this scan would not see. And it reads F4 90 80 80 and up, and any
    sequence led by F5 to FF, as one character beyond U+10FFFF, which its writer puts out as
    a reference ("&#1114112;") that no reader takes: such text is not UTF-8 (RFC 3629). */
Sequences CheckSequences (const unsigned char* at, const unsigned char* end)
{
    auto result = Sequences::whole;
    while (at != end)
    {
        const auto lead = *at++;
        if ((lead & 0x80) == 0)
            continue;

        // The parser's own stepping: one more byte per one bit after the top one, at most three.
        std::uint32_t mask = 0x7F;
        std::uint32_t value = lead;
        for (unsigned bit = 0x40; (lead & bit) != 0 && bit > 0x8; bit >>= 1)
            mask >>= 1;
        value &= mask;
        for (unsigned bit = 0x40; (lead & bit) != 0 && bit > 0x8; bit >>= 1, ++at)
        {
            if (at == end || (*at & 0xC0) != 0x80)
                return Sequences::broken;
            value = (value << 6) | (*at & 0x3Fu);
        }
        if (value < 0x80)
            return Sequences::broken;
        if (value > 0x10FFFF)
            result = Sequences::beyondUnicode;
    }
    return result;
}

/** Walks the text the way JUCE's parser does, without building anything, so that the
    nesting it counts is the nesting JUCE would recurse into. Anything outside the plain
    forms is refused instead of being second-guessed. */
class Scanner
{
public:
    Scanner (const unsigned char* beginToUse, const unsigned char* endToUse, std::size_t maxPartsToUse)
        : begin (beginToUse), p (beginToUse), end (endToUse), maxParts (maxPartsToUse)
    {}

    /** After run() refused: whether JUCE's parser would stop at the same place as on any
        malformed document, with everything before it admitted: the text ended before the
        document did, or no element can begin where the root should. */
    bool juceStopsThere() const { return juceStops; }

    /** Whether the text names characters beyond U+10FFFF, in sequences JUCE's parser
        steps over whole. */
    bool namesBeyondUnicode() const { return beyondUnicode; }

    /** Whether an element follows text (or CDATA) directly among the children of one
        element, comments aside. */
    bool hasTextThenElement() const { return textThenElement; }

    /** The root element's name; empty when run() found none. */
    std::string_view rootName() const { return rootTag; }

    /** Where the root element's start tag ends, in bytes from the start of the text; 0
        when run() found none. */
    std::size_t rootStartTagEnd() const { return rootTagEnd; }

    const char* run()
    {
        if (const auto* declaration = findDeclaration())
            return declaration;
        const auto sequences = CheckSequences (p, end);
        if (sequences == Sequences::broken)
            return "a byte sequence that is not UTF-8";
        beyondUnicode = sequences == Sequences::beyondUnicode;

        // Before the root: blanks, comments and instructions (the XML declaration among them).
        for (;;)
        {
            skipBlanks();
            if (p == end)
                return nullptr; // nothing for the parser to go wrong on
            if (*p != '<')
                return *p < 0x80 ? stop ("text outside the root element") : "text outside the root element";
            if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return cutOff ("cut off inside a comment");
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast (2, "?>"))
                    return cutOff ("cut off inside an instruction");
            }
            else
            {
                break;
            }
        }

        // The root element and everything inside it; JUCE reads nothing after it.
        int depth = 0;
        bool inText = false; // a text run already counted
        while (p != end)
        {
            if (*p != '<')
            {
                if (depth == 0)
                    return "text outside the root element";
                // A run that is not all blanks becomes a text element.
                if (! inText && ! IsBlank (*p))
                {
                    if (! countPart())
                        return "too many elements";
                    inText = true;
                    lastWasText = true;
                }
                if (*p != '&')
                    ++p;
                else if (const auto* why = reference())
                    return why;
                continue;
            }

            inText = false;
            if (startsWith ("</"))
            {
                // JUCE ends the innermost element at any close tag, whatever its name.
                if (depth == 0)
                    return stop ("a close tag outside the root element");
                if (! skipPast (2, ">"))
                    return cutOff ("cut off inside a close tag");
                lastWasText = false;
                if (--depth == 0)
                    return nullptr;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return cutOff ("cut off inside a comment");
            }
            else if (depth > 0 && startsWith ("<![CDATA["))
            {
                if (! countPart())
                    return "too many elements";
                if (! skipPast (9, "]]>"))
                    return cutOff ("cut off inside a CDATA section");
                lastWasText = true;
            }
            else if (startsWith ("<!"))
            {
                return depth == 0 ? stop ("a declaration") : "a declaration";
            }
            else if (startsWith ("<?"))
            {
                // JUCE 7.0.5 never returns from an instruction followed by text inside an element.
                return "an instruction inside an element";
            }
            else
            {
                bool opens = false;
                if (const auto* why = tag (opens))
                    return why;
                if (rootTagEnd == 0)
                    rootTagEnd = (std::size_t) (p - begin);
                textThenElement = textThenElement || lastWasText;
                lastWasText = false;
                if (opens && ++depth > kMaxDepth)
                    return "nested too deep";
                if (depth == 0)
                    return nullptr; // an empty root element
            }
        }
        return cutOff ("cut off inside an element");
    }

private:
    const unsigned char* const begin;
    const unsigned char* p;
    const unsigned char* const end;
    const std::size_t maxParts;
    std::size_t parts = 0;
    bool juceStops = false;
    bool rootOpened = false;
    bool beyondUnicode = false;
    bool lastWasText = false; // the current element's last child so far is text
    bool textThenElement = false;
    std::size_t rootTagEnd = 0;
    std::string_view rootTag;
    // JUCE keeps every element's and every attribute's name in its global string pool, a
    // sorted array that moves along at each new name, so many different names cost it
    // quadratic time (most when each new name sorts first).
    std::set<std::string_view> names;

    /** Notes a name the parser will pool; false past kMaxNames different ones. */
    bool poolName (std::string_view name) { return ! names.insert (name).second || names.size() <= kMaxNames; }

    /** Counts an element, an attribute or a text; false past maxParts. */
    bool countPart() { return ++parts <= maxParts; }

    /** Moves past a name; false when it is longer than kMaxNameBytes. */
    bool skipName (std::string_view* name = nullptr)
    {
        const auto* start = p;
        while (p != end && IsNameChar (*p))
            ++p;
        if (name != nullptr)
            *name = std::string_view (reinterpret_cast<const char*> (start), (std::size_t) (p - start));
        return (std::size_t) (p - start) <= kMaxNameBytes;
    }

    bool startsWith (const char* text) const
    {
        const auto length = std::strlen (text);
        return (std::size_t) (end - p) >= length && std::memcmp (p, text, length) == 0;
    }

    /** Moves past `skip` bytes and then past the next `terminator`; false when it never comes. */
    bool skipPast (std::size_t skip, const char* terminator)
    {
        const auto length = std::strlen (terminator);
        for (auto* at = p + skip; (std::size_t) (end - at) >= length; ++at)
        {
            if (std::memcmp (at, terminator, length) == 0)
            {
                p = at + length;
                return true;
            }
        }
        return false;
    }

    void skipBlanks()
    {
        while (p != end && IsBlank (*p))
            ++p;
    }

    // Entities are expanded from a document type declaration; none may appear anywhere,
    // in a comment or an attribute value either.
    const char* findDeclaration() const
    {
        for (auto* at = p; at != end; ++at)
            if (*at == '<' && (StartsWithIgnoringCase (at, end, "<!doctype") || StartsWithIgnoringCase (at, end, "<!entity")))
                return "a document type or entity declaration";
        return nullptr;
    }

    /** A refusal where JUCE's parser stops too. */
    const char* stop (const char* why)
    {
        juceStops = true;
        return why;
    }

    /** A refusal only because the text ended before the document did. */
    const char* cutOff (const char* why) { return stop (why); }

    /** At '&': "&#digits;" or "&#xhex;" naming a Unicode character, or a reference to one
        of the five entities XML declares itself. JUCE reads a hexadecimal reference up to
        the next ';' and past the end of a text that stops before one, and a named one up
        to the next ';' wherever that is, skipping markup. It looks any other name up as
        an external entity, at several times the cost; nothing declares one in a document
        without a declaration, so XML calls such a document not well formed. */
    const char* reference()
    {
        ++p;
        if (p != end && *p == '#')
        {
            ++p;
            const bool hex = p != end && (*p == 'x' || *p == 'X');
            if (hex)
                ++p;
            std::uint32_t code = 0;
            const auto* digits = p;
            for (; p != end && (hex ? IsHexDigit (*p) : (*p >= '0' && *p <= '9')); ++p)
                code = std::min<std::uint32_t> (0x110000,
                                                hex ? code * 16 + (std::uint32_t) HexValue (*p) : code * 10 + (std::uint32_t) (*p - '0'));
            if (p == end)
                return "a reference cut off by the end of the text";
            if (p == digits || *p != ';')
                return "a malformed character reference";
            if (code == 0 || code >= 0x110000)
                return "a character reference outside Unicode";
        }
        else
        {
            const auto* name = p;
            while (p != end && IsNameChar (*p))
                ++p;
            if (p == end)
                return "a reference cut off by the end of the text";
            if (p == name || *p != ';' || (*name >= '0' && *name <= '9') || *name == '-' || *name == '.')
                return "a malformed entity reference";
            const std::string_view entity (reinterpret_cast<const char*> (name), (std::size_t) (p - name));
            if (entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" && entity != "apos")
                return "a reference to an entity nothing declares";
        }
        ++p; // the ';'
        return nullptr;
    }

    /** At '<' opening an element: its name, blanks and quoted attributes up to "/>" (which
        `opens` nothing) or '>'. */
    const char* tag (bool& opens)
    {
        ++p;
        if (p == end)
            return cutOff ("cut off inside a tag");
        if (! IsNameChar (*p))
        {
            // Where the root should begin, JUCE looks for a name after blanks, comments
            // and instructions, and gives up on any other ASCII character.
            const bool juceGivesUp = ! rootOpened && *p < 0x80 && ! IsBlank (*p) && *p != '<';
            return juceGivesUp ? stop ("markup that is no tag") : "markup that is no tag";
        }
        if (! IsNameStartChar (*p))
            return "a name that XML does not allow";
        if (! countPart())
            return "too many elements";
        std::string_view tagName;
        if (! skipName (&tagName))
            return "a name longer than the panel reads";
        if (! rootOpened)
            rootTag = tagName;
        rootOpened = true;
        if (! poolName (tagName))
            return "too many different names";

        for (;;)
        {
            skipBlanks();
            if (p == end)
                return cutOff ("cut off inside a tag");
            if (*p == '>')
            {
                ++p;
                opens = true;
                return nullptr;
            }
            if (*p == '/' && p + 1 != end && p[1] == '>')
            {
                p += 2;
                return nullptr;
            }
            if (! IsNameChar (*p))
                return "a character that has no place in a tag";
            if (! IsNameStartChar (*p))
                return "a name that XML does not allow";

            if (! countPart())
                return "too many elements";
            std::string_view name;
            if (! skipName (&name))
                return "a name longer than the panel reads";
            if (! poolName (name))
                return "too many different names";
            skipBlanks();
            if (p == end)
                return cutOff ("cut off inside a tag");
            if (*p != '=')
                return "an attribute without a value";
            ++p;
            skipBlanks();
            if (p == end)
                return cutOff ("cut off inside a tag");
            if (*p != '"' && *p != '\'')
                return "an attribute value without quotes";

            // JUCE's parser copies the value read so far at every reference and at every
            // text between references, so a value's cost is its references times its length.
            const auto quote = *p++;
            const auto* value = p;
            bool referenced = false;
            for (;;)
            {
                if (p == end)
                    return cutOff ("cut off inside an attribute value");
                if (*p == quote)
                    break;
                if (*p == '&')
                {
                    referenced = true;
                    if (const auto* why = reference())
                        return why;
                }
                else
                {
                    ++p;
                }
                if (referenced && (std::size_t) (p - value) > kMaxReferencedValueBytes)
                    return "an attribute value with references longer than the panel reads";
            }
            ++p;
        }
    }
};
} // namespace

Scan ScanText (const char* utf8, std::size_t size, bool capSize, std::size_t maxParts)
{
    Scan scan;
    if (capSize && size > kMaxBytes)
        scan.why = "larger than the panel reads";
    else if (utf8 == nullptr)
        scan.why = "no text";
    if (scan.why != nullptr)
        return scan;

    // JUCE's text ends at the first zero byte.
    const auto* begin = reinterpret_cast<const unsigned char*> (utf8);
    const auto* zero = static_cast<const unsigned char*> (std::memchr (begin, 0, size));
    Scanner scanner (begin, zero != nullptr ? zero : begin + size, maxParts);
    scan.why = scanner.run();
    scan.juceStopsThere = scan.why != nullptr && scanner.juceStopsThere();
    if (scan.why == nullptr && scanner.namesBeyondUnicode())
    {
        scan.why = "a character beyond U+10FFFF, not UTF-8";
        scan.onlyBeyondUnicode = true;
    }
    scan.rootStartTagEnd = scanner.rootStartTagEnd();
    scan.rootName = scanner.rootName();
    scan.textThenElement = scanner.hasTextThenElement();
    return scan;
}

const char* WhyRefused (const char* utf8, std::size_t size, bool capSize, std::size_t maxParts)
{
    return ScanText (utf8, size, capSize, maxParts).why;
}

void LogRefusal (const char* what, const char* reason)
{
    juce::Logger::writeToLog (juce::String (what) + " refused: " + reason + "; read as not well formed.");
}
} // namespace safe_xml

std::unique_ptr<juce::XmlElement> ParseXmlSafely (const juce::String& text, const char* what)
{
    // Counted in characters: a reader that decodes bytes itself has capped those already,
    // and its stand-ins for stray bytes take more than one byte each here.
    const auto utf8 = text.toRawUTF8();
    const auto* why = (std::size_t) text.length() > safe_xml::kMaxBytes ? "larger than the panel reads"
                                                                        : safe_xml::WhyRefused (utf8, std::strlen (utf8), false);
    if (why != nullptr)
    {
        safe_xml::LogRefusal (what, why);
        return {};
    }
    return juce::XmlDocument::parse (text);
}

bool LoadOutsideFile (const juce::File& file, juce::MemoryBlock& data, const char* what)
{
    data.reset();
    if (! file.exists())
        return false;
    if (! platform::IsRegularFile (file))
    {
        safe_xml::LogRefusal (what, "not a regular file");
        return false;
    }

    // Read with a bound rather than trusting the size the folder reported a moment ago.
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    if (in.readIntoMemoryBlock (data, (ssize_t) safe_xml::kMaxBytes + 1) > safe_xml::kMaxBytes)
    {
        data.reset();
        safe_xml::LogRefusal (what, "larger than the panel reads");
        return false;
    }
    return true;
}
