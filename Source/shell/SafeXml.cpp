#include "shell/SafeXml.h"
#include "platform/FileKinds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

/** Whether every byte above 0x7F is followed by the continuation bytes its leading one
    bits announce. JUCE steps over that many bytes whatever they are, so a cut-off
    sequence would hide a quotation mark, a '<' or the end of the text from the parser. */
bool SequencesAreWhole (const unsigned char* at, const unsigned char* end)
{
    while (at != end)
    {
        const auto lead = *at++;
        // The parser's own stepping: one more byte per one bit after the top one, at most three.
        for (unsigned bit = 0x40; (lead & 0x80) != 0 && (lead & bit) != 0 && bit > 0x8; bit >>= 1, ++at)
            if (at == end || (*at & 0xC0) != 0x80)
                return false;
    }
    return true;
}

/** Walks the text the way JUCE's parser does, without building anything, so that the
    nesting it counts is the nesting JUCE would recurse into. Anything outside the plain
    forms is refused instead of being second-guessed. */
class Scanner
{
public:
    Scanner (const unsigned char* begin, const unsigned char* endToUse) : p (begin), end (endToUse) {}

    const char* run()
    {
        if (const auto* declaration = findDeclaration())
            return declaration;
        if (! SequencesAreWhole (p, end))
            return "a byte sequence that is not UTF-8";

        // Before the root: blanks, comments and instructions (the XML declaration among them).
        for (;;)
        {
            skipBlanks();
            if (p == end)
                return nullptr; // nothing for the parser to go wrong on
            if (*p != '<')
                return "text outside the root element";
            if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return "cut off inside a comment";
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast (2, "?>"))
                    return "cut off inside an instruction";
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
                    return "a close tag outside the root element";
                if (! skipPast (2, ">"))
                    return "cut off inside a close tag";
                if (--depth == 0)
                    return nullptr;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return "cut off inside a comment";
            }
            else if (depth > 0 && startsWith ("<![CDATA["))
            {
                if (! countPart())
                    return "too many elements";
                if (! skipPast (9, "]]>"))
                    return "cut off inside a CDATA section";
            }
            else if (startsWith ("<!"))
            {
                return "a declaration";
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
                if (opens && ++depth > kMaxDepth)
                    return "nested too deep";
                if (depth == 0)
                    return nullptr; // an empty root element
            }
        }
        return "cut off inside an element";
    }

private:
    const unsigned char* p;
    const unsigned char* const end;
    std::size_t parts = 0;

    /** Counts an element, an attribute or a text; false past kMaxParts. */
    bool countPart() { return ++parts <= kMaxParts; }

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

    /** At '&': "&name;", "&#digits;" or "&#xhex;" naming a Unicode character. JUCE reads a
        hexadecimal reference up to the next ';' and past the end of a text that stops
        before one, and a named one up to the next ';' wherever that is, skipping markup. */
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
        }
        ++p; // the ';'
        return nullptr;
    }

    /** At '<' opening an element: its name, blanks and quoted attributes up to "/>" (which
        `opens` nothing) or '>'. */
    const char* tag (bool& opens)
    {
        ++p;
        if (p == end || ! IsNameChar (*p))
            return "markup that is no tag";
        if (! countPart())
            return "too many elements";
        while (p != end && IsNameChar (*p))
            ++p;

        for (;;)
        {
            skipBlanks();
            if (p == end)
                return "cut off inside a tag";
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

            if (! countPart())
                return "too many elements";
            while (p != end && IsNameChar (*p))
                ++p;
            skipBlanks();
            if (p == end || *p != '=')
                return "an attribute without a value";
            ++p;
            skipBlanks();
            if (p == end || (*p != '"' && *p != '\''))
                return "an attribute value without quotes";

            const auto quote = *p++;
            for (;;)
            {
                if (p == end)
                    return "cut off inside an attribute value";
                if (*p == quote)
                    break;
                if (*p == '&')
                {
                    if (const auto* why = reference())
                        return why;
                }
                else
                {
                    ++p;
                }
            }
            ++p;
        }
    }
};
} // namespace

const char* WhyRefused (const char* utf8, std::size_t size, bool capSize)
{
    if (capSize && size > kMaxBytes)
        return "larger than the panel reads";
    if (utf8 == nullptr)
        return "no text";

    // JUCE's text ends at the first zero byte.
    const auto* begin = reinterpret_cast<const unsigned char*> (utf8);
    const auto* zero = static_cast<const unsigned char*> (std::memchr (begin, 0, size));
    return Scanner (begin, zero != nullptr ? zero : begin + size).run();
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

namespace
{
const char* WhySettingsRefused (const juce::MemoryBlock& data)
{
    auto size = data.getSize();
    const auto* bytes = static_cast<const unsigned char*> (data.getData());
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return "not UTF-8";
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        bytes += 3;
        size -= 3;
    }
    if (size > 0 && bytes[0] != '<' && ! safe_xml::IsBlank (bytes[0]))
        return "not an XML document";
    if (const auto* why = safe_xml::WhyRefused (reinterpret_cast<const char*> (bytes), size))
        return why;

    // The values as the framework will hold them.
    const auto root = juce::XmlDocument::parse (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) size));
    if (root == nullptr)
        return nullptr;
    for (auto* value : root->getChildWithTagNameIterator ("VALUE"))
    {
        const auto text = value->getFirstChildElement() != nullptr
                              ? value->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                              : value->getStringAttribute ("val");
        // JUCE parses a value only when markup begins it, after blanks (in its locale's
        // sense, so a byte above 0x7F there counts as a possible blank).
        const auto* utf8 = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
        const auto* first = utf8;
        while (safe_xml::IsBlank (*first))
            ++first;
        if (*first != '<' && *first < 0x80)
            continue;
        if (const auto* why =
                safe_xml::WhyRefused (reinterpret_cast<const char*> (utf8), std::strlen (reinterpret_cast<const char*> (utf8))))
            return why;
    }
    return nullptr;
}
} // namespace

void DropRefusedSettingsFile (const juce::File& file)
{
    if (! file.exists() || file.isDirectory())
        return; // the framework copes with a folder in its place

    juce::MemoryBlock data;
    const char* why = nullptr;
    if (! LoadOutsideFile (file, data, "window settings"))
    {
        if (! platform::IsRegularFile (file) || file.getSize() > (juce::int64) safe_xml::kMaxBytes)
            why = "not a regular file, or too large"; // logged by LoadOutsideFile
    }
    else if ((why = WhySettingsRefused (data)) != nullptr)
    {
        safe_xml::LogRefusal ("window settings", why);
    }

    if (why != nullptr && ! file.deleteFile())
        juce::Logger::writeToLog ("window settings: cannot remove " + file.getFullPathName());
}
