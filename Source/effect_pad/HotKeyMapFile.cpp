#include "effect_pad/HotKeyMapFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileKinds.h"
#include "shell/SafeXml.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace hot_key_map_file
{
juce::String FileNameFor (int language) { return language == 0 ? "hotkey_cn.xml" : "hotkey_en.xml"; }

juce::String ToText (const Map& map)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey>");

    for (Map::Iterator it (map); it.next();)
    {
        const auto utf8 = it.getValue().toUTF8();
        const juce::MemoryBlock bytes (utf8.getAddress(), utf8.sizeInBytes() - 1);
        text << "<item file=\"" << bytes.toBase64Encoding() << "\"  key=\"" << juce::String (it.getKey()) << "\" />";
    }

    return text + "</hotkey>";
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
                              + " items; only those before the bound are read, the rest is ignored.");
}

/** The items of the text, at most kMaxItems; `cutShort` tells whether more were there. */
std::vector<Item> ItemsOf (const juce::String& text, bool& cutShort)
{
    std::vector<Item> items;
    const auto root = ParseXmlSafely (text, "hot-key map");

    if (root == nullptr)
        return items;

    for (auto* child : root->getChildIterator())
    {
        if (child->isTextElement())
            continue;

        if (items.size() == kMaxItems)
        {
            cutShort = true;
            break;
        }

        // By position: the attributes' names are not looked at.
        Item item;
        item.name = DecodeName (child->getAttributeValue (0));
        item.code = child->getNumAttributes() > 1 ? child->getAttributeValue (1).getIntValue() : 0;
        items.push_back (item);
    }

    return items;
}

/** The first kMaxBytes of a longer file, made a document again: the bytes up to the last
    '>' in them (an item's end in a map the panel writes), then the root's end tag. The
    cut is at an ASCII byte, so whole UTF-8 stays whole. */
void CloseAfterLastTag (juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*> (data.getData());
    const std::string_view kept (bytes, std::min (data.getSize(), (size_t) kMaxBytes));
    const auto end = kept.rfind ('>');

    // The root is the first tag that is no declaration, comment or end tag.
    auto start = kept.find ('<');
    while (start != std::string_view::npos && start + 1 < kept.size()
           && (kept[start + 1] == '?' || kept[start + 1] == '!' || kept[start + 1] == '/'))
        start = kept.find ('<', start + 1);

    if (end == std::string_view::npos || start == std::string_view::npos || start > end)
    {
        data.reset();
        return;
    }

    const auto nameEnd = kept.find_first_of (" \t\r\n/>", start + 1);
    const auto closing = "</" + std::string (kept.substr (start + 1, nameEnd - start - 1)) + ">";
    data.setSize (end + 1);
    data.append (closing.data(), closing.size());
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
    bool cutShort = in->readIntoMemoryBlock (data, (ssize_t) kMaxBytes + 1) > (size_t) kMaxBytes;

    if (cutShort)
        CloseAfterLastTag (data);

    // Decoded as the framework's loadFileAsString does.
    auto items = ItemsOf (juce::String::createStringFromData (data.getData(), (int) data.getSize()), cutShort);

    if (cutShort)
        LogCutShort();

    return items;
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
