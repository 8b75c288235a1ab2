// libFuzzer target: the preset readers on arbitrary documents, in both key forms. Besides
// memory errors and runaway recursion it checks what the preset file relies on: every
// accepted preset, written back, reads back as the same name and record.
#include "presets/PresetFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void CheckRoundTrip (const juce::String& markedName, const juce::String& mark, const P37Setting& record)
{
    const auto name = markedName.dropLastCharacters (mark.length());
    const auto text = "<effect_d8ido_list>" + presets::PresetToXml (name, record) + "</effect_d8ido_list>";
    const auto root = presets::ParseXmlBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (root == nullptr)
        std::abort();
    P37Setting back {};
    if (presets::ParsePresetByPara (root->getChildElement (0), back) != name + presets::ImportMark() || back != record)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    presets::ToValidText (std::string (reinterpret_cast<const char*> (data), size));

    const auto root = presets::ParseXmlBytes (data, size);
    if (root == nullptr)
        return 0;

    for (auto* child : root->getChildIterator())
    {
        P37Setting record {};
        const auto byPara = presets::ParsePresetByPara (child, record);
        if (byPara.isNotEmpty())
            CheckRoundTrip (byPara, presets::ImportMark(), record);

        record = {};
        const auto byKey = presets::ParsePresetByKey (child, record);
        if (byKey.isNotEmpty())
            CheckRoundTrip (byKey, presets::OnlineSuffix(), record);
    }
    return 0;
}
