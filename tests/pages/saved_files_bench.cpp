// Figures, not a test: the worst documents the preset file's reader and the hot-key map's
// reader admit at their own bounds, read as the panel reads them at start (the preset file
// from the setting folder into list A, the map from its bytes), beside the largest file of
// each that the panel writes itself. Each time is the best of three; a cost that grows
// linearly with the size shows as a steady time per MiB. Run against an optimized build.
#include "effect_pad/HotKeyMapFile.h"
#include "presets/PresetFiles.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/SafeXml.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Builds head, then units, then tail, adding units while the whole still fits in size, so the
// result never exceeds size unless head and tail alone do. The unit is called with 0, 1, 2 and so
// on, so units can differ. Example: head 5, unit 10, tail 6, size 40: 15, then 25; the next unit
// would make 41, so the result is 31 bytes.
std::string Fill (const std::string& head, const std::function<std::string (std::size_t)>& unit, const std::string& tail, std::size_t size)
{
    std::string text = head;
    text.reserve (size);
    for (std::size_t i = 0;; ++i)
    {
        const auto next = unit (i);
        if (text.size() + next.size() + tail.size() > size)
            break;
        text += next;
    }
    return text + tail;
}

// Only whole copies are added. Example: the 6-byte "ab&#1;" with bytes 20 gives three copies, 18
// bytes.
std::string Repeat (const std::string& pattern, std::size_t bytes)
{
    std::string text;
    while (text.size() + pattern.size() <= bytes)
        text += pattern;
    return text;
}

/** A name of the longest length the guard admits, told apart by its number. */
std::string LongName (std::size_t i)
{
    // The 'n' padding keeps every name exactly kMaxNameBytes long, and the trailing number keeps
    // names for different i distinct.
    const auto number = std::to_string (i);
    return std::string (safe_xml::kMaxNameBytes - number.size(), 'n') + number;
}

// A label for the report, and a generator given the root tag, a byte budget and the bound on
// parts.
struct Shape
{
    const char* what;
    std::function<std::string (const std::string& root, std::size_t bytes, std::size_t parts)> make;
};

// Each shape wraps repeated units in the root element through Fill, so every document stays within
// the byte budget it is given.
std::vector<Shape> Shapes()
{
    return {
        { "values at the cap, a reference after 2 bytes (ab&#1;)",
          [] (const std::string& root, std::size_t bytes, std::size_t) {
              // One attribute value, built as whole copies of the 6-byte pattern that fit in
              // kMaxReferencedValueBytes.
              const auto unit = "<c d=\"" + Repeat ("ab&#1;", safe_xml::kMaxReferencedValueBytes) + "\"/>";
              return Fill (
                  "<" + root + ">",
                  [&] (std::size_t) { return unit; },
                  "</" + root + ">",
                  bytes);
          } },
        { "values at the cap, one reference each 5 bytes (&amp;)",
          [] (const std::string& root, std::size_t bytes, std::size_t) {
              const auto unit = "<c d=\"" + Repeat ("&amp;", safe_xml::kMaxReferencedValueBytes) + "\"/>";
              return Fill (
                  "<" + root + ">",
                  [&] (std::size_t) { return unit; },
                  "</" + root + ">",
                  bytes);
          } },
        { "many small parts, up to the bound on parts",
          [] (const std::string& root, std::size_t bytes, std::size_t parts) {
              // An element and an attribute a unit, as many as the parts allow in the bytes.
              const auto size = std::max<std::size_t> (bytes / (parts / 2), 10);
              // The fixed markup `<a b="` plus `"/>` is 9 bytes, so each unit is exactly size
              // bytes. About parts / 2 units fill the bytes, and each unit counts as two parts
              // (element and attribute); the floor of 10 keeps at least one 'x'.
              const auto unit = "<a b=\"" + std::string (size - 9, 'x') + "\"/>";
              return Fill (
                  "<" + root + ">",
                  [&] (std::size_t) { return unit; },
                  "</" + root + ">",
                  bytes);
          } },
        { "the longest attribute names, as many different as allowed",
          [] (const std::string& root, std::size_t bytes, std::size_t) {
              // A single element carrying kMaxAttributeNames different names, each at the longest
              // length, with empty values.
              std::string unit = "<a";
              for (std::size_t i = 0; i < safe_xml::kMaxAttributeNames; ++i)
                  unit += " " + LongName (i) + "=''";
              unit += "/>";
              return Fill (
                  "<" + root + ">",
                  [&] (std::size_t) { return unit; },
                  "</" + root + ">",
                  bytes);
          } },
        { "the longest tag names, as many different as attribute names may be",
          [] (const std::string& root, std::size_t bytes, std::size_t) {
              // Tag names cycle through the same set of distinct long names, wrapping after
              // kMaxAttributeNames.
              return Fill (
                  "<" + root + ">",
                  [] (std::size_t i) { return "<" + LongName (i % safe_xml::kMaxAttributeNames) + "/>"; },
                  "</" + root + ">",
                  bytes);
          } },
        { "different tag names in descending order, up to the bound on parts",
          [] (const std::string& root, std::size_t bytes, std::size_t parts) {
              // Each one a part; as many as the parts allow within the bytes.
              const auto names = std::min<std::size_t> (parts - 2, bytes / 12);
              // The budget is the root's open and close tags (2 × root + 5 bytes) plus 12 bytes a
              // name. The first unit, t10000000, is 12 bytes and the later ones are 11, so a few
              // more than names may fit.
              return Fill (
                  "<" + root + ">",
                  [] (std::size_t i) { return "<t" + std::to_string (10000000 - i) + "/>"; },
                  "</" + root + ">",
                  std::min (bytes, names * 12 + 2 * root.size() + 5));
          } },
        { "text with references",
          [] (const std::string& root, std::size_t bytes, std::size_t) {
              // Each 14-byte unit mixes plain text, a named reference and a numeric reference.
              return Fill (
                  "<" + root + ">",
                  [] (std::size_t) { return std::string ("ab&amp;&#20013;"); },
                  "</" + root + ">",
                  bytes);
          } },
        { "nested to the limit, again and again",
          [] (const std::string& root, std::size_t bytes, std::size_t parts) {
              // The root takes one level of the depth bound.
              const auto levels = (std::size_t) safe_xml::kMaxDepth - 1;
              // Each level is an element and an attribute, so 2 × levels parts a nest; 90% of the
              // parts are used. Example: 9 levels and 2000 parts give 1800 / 18 = 100 nests.
              const auto nests = parts * 9 / 10 / (2 * levels);
              // The byte share of one level, at least 20. Each level spends 12 bytes on markup, so
              // the x run below makes each level units bytes.
              const auto units = std::max<std::size_t> (bytes / nests, 20 * levels) / levels;
              std::string nested;
              for (std::size_t i = 0; i < levels; ++i)
                  nested = "<a b='" + std::string (units - 12, 'x') + "'>" + nested + "</a>";
              return Fill (
                  "<" + root + ">",
                  [&] (std::size_t) { return nested; },
                  "</" + root + ">",
                  bytes);
          } },
    };
}

// Wall time on the steady clock, the best of three runs. The 1e9 start is always replaced by the
// first run.
double Seconds (const std::function<void()>& work)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min (best, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

/** The largest preset file the panel writes: list A full, every record whole with its
    longest values, every name at its longest written form. */
std::string LargestPresetFile()
{
    // Each parameter gets whichever bound has more decimal characters; a tie picks the maximum.
    // The value is stored low byte first, with the high byte only for two-byte parameters.
    P37Setting longest {};
    for (const auto& p : presets::kParameters)
    {
        const int value = juce::String (p.minimum).length() > juce::String (p.maximum).length() ? p.minimum : p.maximum;
        longest[(std::size_t) p.offset] = (std::uint8_t) (value & 0xFF);
        if (p.width == 2)
            longest[(std::size_t) p.offset + 1] = (std::uint8_t) ((value >> 8) & 0xFF);
    }
    // Every slot of list A is filled. Each name is the index plus 200 ampersands; the name is
    // fitted with the online suffix in mind, then the suffix is appended.
    presets::PresetList list (presets::kListACapacity);
    for (int i = 0; i < presets::kListACapacity; ++i)
    {
        list.names.add (presets::FitNameForWriting (juce::String (i) + juce::String::repeatedString ("&", 200), presets::OnlineSuffix())
                        + presets::OnlineSuffix());
        list.records[(std::size_t) i] = longest;
    }
    return presets::PresetFileText (list).toStdString();
}

/** The largest map the panel writes: each of its codes on a tile of the longest name. */
std::string LargestMap()
{
    // Codes are key << 16 | modifiers for keys below 0x70 and modifiers 0, 1, 4 and 5. Example:
    // key 0x20 with modifier 4 gives 0x200004. Only panel codes get a tile.
    hot_key_map_file::Map map (hot_key_map_file::mapSlots);
    int n = 0;
    for (int key = 0; key < 0x70; ++key)
        for (const int mods : { 0, 1, 4, 5 })
            if (const auto code = (int) ((juce::uint32) key << 16 | (juce::uint32) mods); hot_key_map_file::IsPanelCode (code))
                map.set (code, juce::String::repeatedString ("z", 252) + juce::String (n++).paddedLeft ('0', 3));
    return hot_key_map_file::ToText (map).toStdString();
}

// The per-MiB figure is ms / size × 1048576. Example: 2 ms for 524288 bytes prints 4.0 ms per MiB.
void Report (const char* what, std::size_t size, double seconds, std::size_t read)
{
    std::printf ("  %-72s %9zu bytes %8.1f ms %6.1f ms per MiB, %zu read\n",
                 what,
                 size,
                 seconds * 1000.0,
                 seconds * 1000.0 / (double) size * (1 << 20),
                 read);
}

/** The readers' refusals and cut-short lines are expected here. */
struct Quiet : juce::Logger
{
    // Installs itself as the current logger and drops every message; the destructor removes it, so
    // no logger pointer is left dangling.
    Quiet() { juce::Logger::setCurrentLogger (this); }
    ~Quiet() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String&) override {}
};
} // namespace

int main()
{
    // Declared first so it is destroyed last, after all reading is done.
    const Quiet quiet;
    juce::TemporaryFile dataHolder, resourcesHolder;
    dataHolder.getFile().getChildFile ("setting").createDirectory();
    // Points the data root at a temporary folder with a setting folder, so the preset file path
    // resolves there.
    SetAppRootsForTesting (dataHolder.getFile(), resourcesHolder.getFile());
    SetLanguage (1);

    double worstPresets = 0, worstMap = 0;
    const auto readPresets = [&] (const char* what, const std::string& text) {
        // The file is written before timing, so only reading is measured; each of the three runs
        // loads into a fresh list.
        presets::PresetFilePath().replaceWithData (text.data(), text.size());
        std::size_t read = 0;
        const auto seconds = Seconds ([&] {
            presets::PresetList list (presets::kListACapacity);
            presets::LoadLocalPresetList (list, {});
            read = (std::size_t) list.size();
        });
        worstPresets = std::max (worstPresets, seconds);
        Report (what, text.size(), seconds, read);
    };
    const auto readMap = [&] (const char* what, const std::string& text) {
        std::size_t read = 0;
        const auto seconds = Seconds ([&] { read = hot_key_map_file::ParseBytes (text.data(), text.size()).size(); });
        worstMap = std::max (worstMap, seconds);
        Report (what, text.size(), seconds, read);
    };

    std::printf ("preset file (%zu bytes, %zu parts at most), presets read:\n", presets::kMaxPresetFileBytes, presets::kMaxPresetFileParts);
    readPresets ("the largest the panel writes", LargestPresetFile());
    // Each shape is made at a quarter, a half and the whole of the preset byte bound. Documents
    // that WhyRefused rejects are reported with the reason and not read.
    for (const auto& shape : Shapes())
        for (const auto share : { 4, 2, 1 })
        {
            const auto text =
                shape.make ("effect_d8ido_list", presets::kMaxPresetFileBytes / (std::size_t) share, presets::kMaxPresetFileParts);
            const auto* why = safe_xml::WhyRefused (text.data(), text.size(), true, presets::kMaxPresetFileParts);
            if (why != nullptr)
                std::printf ("  %s: refused (%s)\n", shape.what, why);
            else
                readPresets (shape.what, text);
        }

    std::printf ("hot-key map (%d bytes, %zu parts at most), items read:\n", hot_key_map_file::kMaxBytes, hot_key_map_file::kMaxParts);
    readMap ("the largest the panel writes", LargestMap());
    for (const auto& shape : Shapes())
    {
        // Map shapes are made at the map's own byte bound.
        const auto text = shape.make ("hotkey", (std::size_t) hot_key_map_file::kMaxBytes, hot_key_map_file::kMaxParts);
        const auto* why = safe_xml::WhyRefused (text.data(), text.size(), true, hot_key_map_file::kMaxParts);
        if (why != nullptr)
            std::printf ("  %s: refused (%s)\n", shape.what, why);
        else
            readMap (shape.what, text);
        // The same shape going on to 10 MB: read up to the bound.
        readMap ("  ... going on to 10 MB, cut at the bound", shape.make ("hotkey", 10u << 20, 1u << 20));
    }

    std::printf ("worst preset file: %.1f ms; worst map: %.1f ms\n", worstPresets * 1000.0, worstMap * 1000.0);
    // Clears the roots before the temporary holders go out of scope.
    SetAppRootsForTesting ({}, {});
    return 0;
}
