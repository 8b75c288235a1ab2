#include "effect_pad/HotKeyMapFile.h"
#include "effect_pad/HotKeyCode.h"
#include "platform/AtomicFile.h"
#include "platform/FileKinds.h"
#include "shell/SafeXml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace hot_key_map_file
{
juce::String FileNameFor (int language) { return language == 0 ? "hotkey_cn.xml" : "hotkey_en.xml"; }

namespace
{
juce::String ItemText (const juce::String& name, int code)
{
    const auto utf8 = name.toUTF8();
    const juce::MemoryBlock bytes (utf8.getAddress(), utf8.sizeInBytes() - 1);
    return "<item file=\"" + bytes.toBase64Encoding() + "\"  key=\"" + juce::String (code) + "\" />";
}
} // namespace

juce::String ToText (const Map& map)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey>");

    for (Map::Iterator it (map); it.next();)
        text << ItemText (it.getValue(), it.getKey());

    return text + "</hotkey>";
}

bool IsPanelCode (int code)
{
    const auto key = hot_key_code::KeyOf ((HotKeyCode) code);
    const auto mods = (HotKeyCode) code & 0xFFFF;
    if (key >= hot_key_code::keypadFirst && key <= hot_key_code::keypadLast)
        return mods == 0;
    const bool dialogKey = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
    return dialogKey && (mods & ~(hot_key_code::shiftBit | hot_key_code::altBit)) == 0;
}

std::size_t WrittenBytes (const Item& item)
{
    return ItemBytes (item.name.getNumBytesAsUTF8(), (std::size_t) juce::String (item.code).length());
}

namespace
{
/** The name in an item's first attribute. JUCE trusts the byte count before the full
    stop and would allocate whatever a hand-edited file claims there, so a count that the
    characters after it cannot carry, like bytes that are no UTF-8, gives the empty name
    that an undecodable value gives. */
juce::String DecodeName (const juce::String& encoded)
{
    const auto dot = encoded.indexOfChar ('.');

    if (dot < 0)
        return {};

    const auto count = encoded.substring (0, dot).getLargeIntValue();
    const auto carried = (juce::int64) (encoded.length() - dot - 1) * 6 / 8;

    if (count < 0 || count > carried)
        return {};

    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding (encoded);

    const auto* data = static_cast<const char*> (bytes.getData());
    if (bytes.getSize() == 0 || ! juce::CharPointer_UTF8::isValidString (data, (int) bytes.getSize()))
        return {};

    return juce::String::fromUTF8 (data, (int) bytes.getSize());
}

void LogCutShort()
{
    juce::Logger::writeToLog ("hot-key map: more than " + juce::String (kMaxBytes) + " bytes or " + juce::String ((int) kMaxItems)
                              + " items, or more than " + juce::String ((int) kMaxOtherItems) + " items taking "
                              + juce::String ((int) kMaxOtherItemBytes)
                              + " bytes beside the panel's own keys; only those before the bound are read, the rest is ignored.");
}

/** The guard with the map's bound on parts, then JUCE's parser. */
std::unique_ptr<juce::XmlElement> ParseMap (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    const auto* why = (std::size_t) text.length() > safe_xml::kMaxBytes ? "larger than the panel reads"
                                                                        : safe_xml::WhyRefused (utf8, std::strlen (utf8), false, kMaxParts);
    if (why != nullptr)
    {
        safe_xml::LogRefusal ("hot-key map", why);
        return {};
    }
    return juce::XmlDocument::parse (text);
}

/** The items of the text, within the bounds (see kMaxOtherItems); `cutShort` tells
    whether more were there. */
std::vector<Item> ItemsOf (const juce::String& text, bool& cutShort)
{
    std::vector<Item> items;
    const auto root = ParseMap (text);

    if (root == nullptr)
        return items;

    std::size_t otherItems = 0, otherBytes = 0;
    std::set<int> panelCodesSeen;
    for (auto* child : root->getChildIterator())
    {
        if (child->isTextElement())
            continue;

        // By position: the attributes' names are not looked at.
        Item item;
        item.name = DecodeName (child->getAttributeValue (0));
        item.code = child->getNumAttributes() > 1 ? child->getAttributeValue (1).getIntValue() : 0;

        // Counted as the panel writes the item back; an item that replaces another's code
        // is counted twice, which errs on the safe side.
        const bool covered =
            IsPanelCode (item.code) && item.name.getNumBytesAsUTF8() <= kLongestTileNameBytes && panelCodesSeen.insert (item.code).second;
        if (! covered && (++otherItems > kMaxOtherItems || (otherBytes += WrittenBytes (item)) > kMaxOtherItemBytes))
        {
            cutShort = true;
            break;
        }

        items.push_back (item);
    }

    return items;
}

/** Where the first bytes of a longer map may end to make a document again: just past the
    last thing that ends whole inside the root (an element with everything in it, a
    comment, an instruction, a CDATA section), or just past the root's start tag when
    nothing does. A bound inside a comment, a CDATA section, a quoted value or an element
    still open thus keeps what came before it. */
struct Cut
{
    std::size_t end = std::string_view::npos; // npos: the root's start tag is not whole
    std::string_view root;                    // its name
    bool rootEnded = false;                   // the root ended in the text: nothing to close
};

bool IsBlank (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/** Past the end of the tag that starts at `at` ('<' then a name), its quoted values
    stepped over whole; npos when the text ends first. `closed` tells "/>". */
std::size_t PastTag (std::string_view text, std::size_t at, bool& closed)
{
    for (auto i = at + 1; i < text.size(); ++i)
    {
        const auto c = text[i];
        if (c == '"' || c == '\'')
        {
            i = text.find (c, i + 1);
            if (i == std::string_view::npos)
                return i;
        }
        else if (c == '>')
        {
            closed = text[i - 1] == '/';
            return i + 1;
        }
    }
    return std::string_view::npos;
}

std::size_t PastTerminator (std::string_view text, std::size_t from, std::string_view terminator)
{
    const auto at = text.find (terminator, from);
    return at == std::string_view::npos ? at : at + terminator.size();
}

Cut LastWholePart (std::string_view text)
{
    Cut cut;
    std::size_t i = text.substr (0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    std::size_t depth = 0;

    while (i < text.size())
    {
        if (text[i] != '<')
        {
            if (depth == 0 && ! IsBlank (text[i]))
                return cut; // no document the parser would read
            ++i;
            continue;
        }

        const auto rest = text.substr (i);
        std::size_t next = std::string_view::npos;
        if (rest.substr (0, 4) == "<!--")
            next = PastTerminator (text, i + 4, "-->");
        else if (rest.substr (0, 9) == "<![CDATA[")
            next = PastTerminator (text, i + 9, "]]>");
        else if (rest.substr (0, 2) == "<?")
            next = PastTerminator (text, i + 2, "?>");
        else if (rest.substr (0, 2) == "<!" || rest.substr (0, 2) == "</")
            next = PastTerminator (text, i + 2, ">");
        else
        {
            bool closed = false;
            next = PastTag (text, i, closed);
            if (next != std::string_view::npos)
            {
                if (depth == 0)
                {
                    const auto name = rest.substr (1, rest.find_first_of (" \t\r\n/>") - 1);
                    cut.root = name;
                    cut.rootEnded = closed;
                    cut.end = next;
                    if (closed)
                        return cut;
                }
                if (! closed)
                    ++depth;
            }
        }

        if (next == std::string_view::npos)
            return cut; // cut off inside this

        if (rest.substr (0, 2) == "</" && depth > 0 && --depth == 0)
        {
            cut.rootEnded = true;
            cut.end = next;
            return cut;
        }

        if (depth == 1)
            cut.end = next;
        i = next;
    }

    return cut;
}

/** The bytes as the framework's loadFileAsString decodes them, read no further than
    `size`: JUCE 7.0.5 reads one byte past a buffer that holds only a UTF-8 byte-order
    mark, so the bytes are handed over with a zero after them, as the framework's own
    stream buffer has one. */
juce::String DecodeAsTheFrameworkLoads (const void* data, std::size_t size)
{
    if (size == 0)
        return {};
    juce::MemoryBlock terminated (data, size);
    terminated.setSize (size + 1, true);
    return juce::String::createStringFromData (terminated.getData(), (int) size);
}

bool IsUtf16 (const std::uint8_t* bytes, std::size_t size)
{
    return size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
}

/** The first `bound` bytes of a longer map, made a document again (see Cut), as text. */
juce::String FirstPartAsText (const void* data, std::size_t bound)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);

    // UTF-16 is looked at as the UTF-8 it decodes to; anything else byte by byte, where
    // every byte the cut looks for is ASCII, so whole UTF-8 stays whole.
    const bool utf16 = IsUtf16 (bytes, bound);
    const auto decoded = utf16 ? DecodeAsTheFrameworkLoads (bytes, bound).toStdString() : std::string();
    const auto text = utf16 ? std::string_view (decoded) : std::string_view (reinterpret_cast<const char*> (bytes), bound);

    const auto cut = LastWholePart (text);
    if (cut.end == std::string_view::npos)
        return {};

    std::string kept (text.substr (0, cut.end));
    if (! cut.rootEnded)
        kept += "</" + std::string (cut.root) + ">";
    return utf16 ? juce::String::fromUTF8 (kept.data(), (int) kept.size()) : DecodeAsTheFrameworkLoads (kept.data(), kept.size());
}
} // namespace

std::vector<Item> ParseText (const juce::String& text)
{
    bool cutShort = false;
    auto items = ItemsOf (text, cutShort);

    if (cutShort)
        LogCutShort();

    return items;
}

std::vector<Item> ParseBytes (const void* data, std::size_t size, std::size_t byteBound)
{
    bool cutShort = size > byteBound;
    auto items = ItemsOf (cutShort ? FirstPartAsText (data, byteBound) : DecodeAsTheFrameworkLoads (data, size), cutShort);

    if (cutShort)
        LogCutShort();

    return items;
}

std::vector<Item> ReadFile (const juce::File& file)
{
    if (! file.exists())
        return {};

    // A bounded read, whatever size the folder reports.
    const auto in = platform::OpenRegularFileForReading (file);

    if (in == nullptr)
    {
        if (! platform::IsRegularFile (file))
            safe_xml::LogRefusal ("hot-key map", "not a regular file");
        return {};
    }

    juce::MemoryBlock data;
    in->readIntoMemoryBlock (data, (ssize_t) kMaxBytes + 1);
    return ParseBytes (data.getData(), data.getSize());
}

bool WriteText (const juce::File& file, const juce::String& text)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    return platform::ReplaceFileContent (file, text.toRawUTF8(), text.getNumBytesAsUTF8()).wasOk();
}

int CodeOfName (const Map& map, const juce::String& name)
{
    for (Map::Iterator it (map); it.next();)
        if (it.getValue() == name)
            return it.getKey();

    return 0;
}
} // namespace hot_key_map_file

namespace hot_key_map_file
{
std::unordered_map<juce::String, int> CodesByName (const Map& map)
{
    std::unordered_map<juce::String, int> codes;
    for (Map::Iterator it (map); it.next();)
        codes.try_emplace (it.getValue(), it.getKey()); // the first in iteration order stays
    return codes;
}
} // namespace hot_key_map_file
