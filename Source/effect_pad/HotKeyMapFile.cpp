#include "effect_pad/HotKeyMapFile.h"
#include "platform/AtomicFile.h"
#include "shell/SafeXml.h"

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
} // namespace

std::vector<Item> ParseText (const juce::String& text)
{
    std::vector<Item> items;
    const auto root = ParseXmlSafely (text, "hot-key map");

    if (root == nullptr)
        return items;

    for (auto* child : root->getChildIterator())
    {
        if (child->isTextElement())
            continue;

        // By position: the attributes' names are not looked at.
        Item item;
        item.name = DecodeName (child->getAttributeValue (0));
        item.code = child->getNumAttributes() > 1 ? child->getAttributeValue (1).getIntValue() : 0;
        items.push_back (item);
    }

    return items;
}

std::vector<Item> ReadFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! LoadOutsideFile (file, data, "hot-key map"))
        return {};
    // Decoded as the framework's loadFileAsString does.
    return ParseText (juce::String::createStringFromData (data.getData(), (int) data.getSize()));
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
