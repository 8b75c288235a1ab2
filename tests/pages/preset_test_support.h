#pragma once

// Preset documents built item by item, so each test states only what it changes.
#include "presets/PresetFiles.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using PresetItems = std::vector<std::pair<std::string, std::string>>;

// In range for every parameter, with negative, zero, minimum and maximum values.
inline const std::vector<int> kFullValues = {
    // microphone block
    -5,
    100,
    1,
    4,
    12800,
    -150,
    20000,
    0,
    5,
    1,
    150,
    20,
    1,
    6,
    707,
    -3,
    1000,
    // reverb block
    1,
    0,
    200,
    100,
    50,
    30,
    40,
    60,
    70,
    80,
    90,
    10,
    20,
    30,
    255,
    -48,
    4,
    100,
    20000,
    20,
    1000,
    -150,
    1,
    2000,
    150,
    12800,
    3000,
    0,
    707,
    // echo block
    0,
    1,
    250,
    255,
    100,
    0,
    128,
    50,
    60,
    70,
    19000,
    25,
    500,
    -1,
    100,
    5000,
    2,
    200,
    8000,
    -150,
    12800
};

inline std::string PositionKey (int index) { return "para" + std::to_string (index + 1); }
inline std::string NamedKey (int index) { return presets::kParameters[(std::size_t) index].namedKey; }

/** Items for the first `count` parameters with the keys of one column. */
inline PresetItems ItemsFor (int count, bool positionKeys)
{
    PresetItems items;
    for (int i = 0; i < count; ++i)
        items.emplace_back (positionKeys ? PositionKey (i) : NamedKey (i), std::to_string (kFullValues[(std::size_t) i]));
    return items;
}

inline std::string EscapeForTest (const std::string& s)
{
    std::string out;
    for (char c : s)
        out += c == '&' ? std::string ("&amp;") : c == '<' ? std::string ("&lt;") : c == '"' ? std::string ("&quot;") : std::string (1, c);
    return out;
}

/** One category element; the name is put in as raw bytes. */
inline std::string CategoryXml (const std::string& nameBytes, const PresetItems& items, const std::string& tag = "category",
                                const std::string& nameAttribute = "description")
{
    std::string text = "<" + tag + " " + nameAttribute + "=\"" + EscapeForTest (nameBytes) + "\">\n";
    for (const auto& [key, value] : items)
        text += "  <item " + key + "=\"" + value + "\"/>\n";
    return text + "</" + tag + ">\n";
}

inline std::string ListXml (const std::string& body, const std::string& root = "effect_d8ido_list")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n" + body + "</" + root + ">\n";
}

inline std::unique_ptr<juce::XmlElement> ParseBytes (const std::string& bytes)
{
    return presets::ParseXmlBytes (bytes.data(), bytes.size());
}

/** Roots in a fresh folder with a setting folder, and a language; both restored after. */
struct PresetFolders
{
    juce::TemporaryFile dataHolder, resourcesHolder;
    juce::File data { dataHolder.getFile() };

    explicit PresetFolders (int language = 1)
    {
        data.getChildFile ("setting").createDirectory();
        SetAppRootsForTesting (data, resourcesHolder.getFile());
        SetLanguage (language);
    }
    ~PresetFolders()
    {
        SetAppRootsForTesting ({}, {});
        SetLanguage (0);
        data.deleteRecursively();
    }

    std::string presetFileBytes() const
    {
        juce::MemoryBlock block;
        presets::PresetFilePath().loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
};

inline std::string Utf8 (const char* text) { return text; }
