// libFuzzer target: the preset readers on arbitrary documents, in both key forms. Besides
// memory errors and runaway recursion it checks what the preset file relies on: every
// accepted preset, stored under the name the panel stores and written back as the preset
// file holds it, reads back as the same name and record.
#include "presets/PresetFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
/** `stored` is the name as the panel keeps it: what the online reader gives (its suffix
    included), or what the preset file's reader gives without its import mark. */
void CheckRoundTrip (const juce::String& stored, const P37Setting& record)
{
    if (presets::WrittenNameBytes (stored) > presets::kMaxWrittenNameBytes)
        std::abort();
    const auto text = "<effect_d8ido_list>" + presets::PresetToXml (stored, record) + "</effect_d8ido_list>";
    const auto root = presets::ParseXmlBytes (text.toRawUTF8(),
                                              text.getNumBytesAsUTF8(),
                                              "preset file",
                                              presets::kMaxPresetFileBytes,
                                              presets::kMaxPresetFileParts);
    if (root == nullptr)
        std::abort();
    P37Setting back {};
    if (presets::ParsePresetByPara (root->getChildElement (0), back) != stored + presets::ImportMark() || back != record)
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
            CheckRoundTrip (byPara.dropLastCharacters (presets::ImportMark().length()), record);

        record = {};
        const auto byKey = presets::ParsePresetByKey (child, record);
        if (byKey.isNotEmpty())
            CheckRoundTrip (byKey, record);
    }
    return 0;
}
