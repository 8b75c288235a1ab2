// Figures, not a test: for each reader of outside XML, the worst documents the XML guard
// admits, at sizes up to that reader's byte bound, read the way the panel reads them (the
// guard, JUCE's parser and what the reader does with the tree). Each time is the best of
// three documents made alike; a cost that grows linearly with the size shows as a steady time per MiB. Shapes
// the guard refuses are shown with the time the refusal takes.
//
//   safe_xml_bench                         every reader
//   safe_xml_bench <reader>...             only these ("hot-key map", "preset file",
//                                          "downloaded list", "window settings")
//   safe_xml_bench --write-worst <folder>  also writes, for each reader, the document that
//                                          took longest at its bound, where the panel
//                                          looks for it: <folder>/data/setting/list_new_en.xml,
//                                          <folder>/data/setting/hotkey_en.xml and
//                                          <folder>/config/olvanqPanel.settings (the
//                                          downloaded list as <folder>/list_qd4_en.xml)
#include "effect_pad/HotKeyMapFile.h"
#include "presets/PresetDownload.h"
#include "presets/PresetFiles.h"
#include "shell/SafeXml.h"
#include "shell/WindowSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
std::string Fill (const std::string& head, const std::string& unit, const std::string& tail, std::size_t size)
{
    std::string text = head;
    text.reserve (size);
    while (text.size() + unit.size() + tail.size() <= size)
        text += unit;
    return text + tail;
}

/** An attribute value of `pattern` repeated up to the cap on values with references. */
std::string ValueAtTheCap (const std::string& pattern)
{
    std::string value;
    while (value.size() + pattern.size() <= safe_xml::kMaxReferencedValueBytes)
        value += pattern;
    return value;
}

/** One reader: where its documents sit, how many bytes and parts it admits, and its read. */
struct Reader
{
    const char* what;
    // Each reader's byte bound, as its code states it.
    std::size_t bound;
    std::size_t maxParts;
    std::string head, tail;                        // around the elements each shape fills it with
    std::function<bool (const std::string&)> read; // true when something was read
    const char* worstPath;                         // under the --write-worst folder
};

/** A document of `size` bytes for a reader: its head, elements, its tail. */
using Shape = std::pair<const char*, std::function<std::string (const Reader&, std::size_t)>>;

/** `count` different names of the longest length, each sorting before the one before it:
    the order that costs JUCE's name pool most. */
std::vector<std::string> DescendingNames (std::size_t count)
{
    // New names at each call: JUCE's name pool keeps every name for good, so a document
    // whose names it already holds reads faster than it would at a start.
    static int generation = 0;
    const auto prefix = "n" + std::to_string (++generation);
    std::vector<std::string> names;
    for (std::size_t i = count; i > 0; --i)
        names.push_back (prefix + std::string (safe_xml::kMaxNameBytes - 9 - prefix.size(), 'n') + std::to_string (100000000 + i));
    return names;
}

std::vector<Shape> Shapes()
{
    return {
        { "values at the reference cap, one reference each 5 bytes (&amp;)",
          [] (const Reader& r, std::size_t size) { return Fill (r.head, "<a v=\"" + ValueAtTheCap ("&amp;") + "\"/>", r.tail, size); } },
        { "values at the reference cap, a reference after 2 bytes (ab&#1;)",
          [] (const Reader& r, std::size_t size) { return Fill (r.head, "<a v=\"" + ValueAtTheCap ("ab&#1;") + "\"/>", r.tail, size); } },
        { "values at the reference cap, characters beyond ASCII (&#20013;)",
          [] (const Reader& r, std::size_t size) { return Fill (r.head, "<a v=\"" + ValueAtTheCap ("&#20013;") + "\"/>", r.tail, size); } },
        { "many small parts, up to the parts cap",
          [] (const Reader& r, std::size_t size) {
              // As many parts as the cap allows at this size, each as small as it can be.
              const auto unit = std::max<std::size_t> (size / (r.maxParts / 2 - 2), 10);
              return Fill (r.head, "<a b=\"" + std::string (unit - 9, 'x') + "\"/>", r.tail, size);
          } },
        { "nested to the limit, again and again",
          [] (const Reader& r, std::size_t size) {
              // Two parts a level; the attributes grow with the size to stay within the cap.
              const auto levels = (std::size_t) safe_xml::kMaxDepth - 3;
              const auto nests = std::max<std::size_t> (r.maxParts * 9 / 10 / (2 * levels), 1);
              const auto units = std::max<std::size_t> (size / nests, 20 * levels) / levels;
              std::string nested;
              for (std::size_t i = 0; i < levels; ++i)
                  nested = "<a b='" + std::string (units - 12, 'x') + "'>" + nested + "</a>";
              return Fill (r.head, nested, r.tail, size);
          } },
        { "plug-in entries with every field, as the framework writes them",
          [] (const Reader& r, std::size_t size) {
              // Seventeen parts each: as many as the parts cap allows, with names as long as
              // it takes to reach the size.
              const auto entries = std::min<std::size_t> ((r.maxParts - 8) / 17, size / 250 + 1);
              const auto pad = std::string (size / entries > 250 ? size / entries - 250 : 0, 'x');
              std::string text = r.head;
              for (std::size_t i = 0; i < entries; ++i)
              {
                  const auto n = std::to_string (i);
                  const auto entry = "<PLUGIN name=\"p" + n + pad
                                     + "\" descriptiveName=\"\" format=\"LV2\" category=\"\" manufacturer=\"m\" "
                                       "version=\"1\" file=\"urn:"
                                     + n
                                     + "\" uniqueId=\"0\" isInstrument=\"0\" fileTime=\"0\" "
                                       "infoUpdateTime=\"0\" numInputs=\"2\" numOutputs=\"2\" isShell=\"0\" hasARAExtension=\"0\" uid=\""
                                     + n + "\"/>";
                  if (text.size() + entry.size() + r.tail.size() > size)
                      break;
                  text += entry;
              }
              return text + r.tail;
          } },
        { "text with references",
          [] (const Reader& r, std::size_t size) {
              // Two parts an element, each text as long as it takes to stay within the cap.
              const auto repeats = std::max<std::size_t> (1, size / (r.maxParts / 2 - 8) / 15 + 1);
              std::string text;
              for (std::size_t i = 0; i < repeats; ++i)
                  text += "ab&amp;&#20013;";
              return Fill (r.head, "<a>" + text + "</a>", r.tail, size);
          } },
        { "different names at the cap, descending, elements and attributes",
          [] (const Reader& r, std::size_t size) {
              // The reader's own names take a few of the places.
              const auto names = DescendingNames (safe_xml::kMaxNames - 8);
              std::string text = r.head;
              for (std::size_t i = 0; i + 1 < names.size() && text.size() + 2 * names[i].size() + 20 + r.tail.size() < size; i += 2)
                  text += "<" + names[i] + " " + names[i + 1] + "=''/>";
              // Then the same names again, up to the size.
              return Fill (text, "<" + names[0] + " " + names[1] + "=''/>", r.tail, size);
          } },
        { "different element names past the cap, descending (refused)",
          [] (const Reader& r, std::size_t size) {
              std::string text = r.head;
              for (std::size_t i = 100000000; text.size() + 20 + r.tail.size() < size; --i)
                  text += "<t" + std::to_string (i) + "/>";
              return text + r.tail;
          } },
        { "references to entities nothing declares (refused)",
          [] (const Reader& r, std::size_t size) { return Fill (r.head, "<a v=\"&a;\">&a;&a;&a;&a;</a>", r.tail, size); } },
    };
}

bool Write (const juce::File& file, const std::string& text)
{
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (text.data(), text.size());
}

juce::PropertiesFile::Options SettingsOptions (const juce::File& folder)
{
    auto options = window_settings::OptionsIn (folder);
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    return options;
}

std::vector<Reader> Readers (const juce::File& folder)
{
    const std::string presetHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<effect_d8ido_list>\r\n";
    const std::string presetTail = "</effect_d8ido_list>\r\n";
    const auto settings = SettingsOptions (folder);
    return {
        { "hot-key map",
          (std::size_t) hot_key_map_file::kMaxBytes,
          hot_key_map_file::kMaxParts,
          "<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey>",
          "</hotkey>",
          [folder] (const std::string&) { return ! hot_key_map_file::ReadFile (folder.getChildFile ("hotkey_en.xml")).empty(); },
          "data/setting/hotkey_en.xml" },
        { "preset file",
          presets::kMaxPresetFileBytes,
          presets::kMaxPresetFileParts,
          presetHead,
          presetTail,
          [folder] (const std::string&) {
              return presets::LoadXmlFile (folder.getChildFile ("list_new_en.xml").getFullPathName()) != nullptr;
          },
          "data/setting/list_new_en.xml" },
        { "downloaded list",
          presets::PresetFetcher::kMaxBodyBytes,
          presets::PresetFetcher::kMaxReplyParts,
          presetHead,
          presetTail,
          [] (const std::string& text) {
              return presets::ParseXmlBytes (text.data(),
                                             text.size(),
                                             "online preset list",
                                             presets::PresetFetcher::kMaxBodyBytes,
                                             presets::PresetFetcher::kMaxReplyParts)
                     != nullptr;
          },
          "list_qd4_en.xml" },
        // Every element in one stored value, a plug-in list: the check reads it once more,
        // and the window reads it as a list and checks what it would write back.
        { "window settings",
          window_settings::kMaxBytes,
          window_settings::kMaxParts,
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n<VALUE name=\"mainWindowPos\" val=\"10 20 800 600\"/>\n"
          "<VALUE name=\"pluginList\"><KNOWNPLUGINS>",
          "</KNOWNPLUGINS></VALUE>\n</PROPERTIES>\n",
          [settings] (const std::string&) {
              const auto store = window_settings::Open (settings);
              if (auto list = ParseXmlSafely (store->getValue ("pluginList"), "window settings"))
              {
                  juce::KnownPluginList known;
                  known.recreateFromXml (*list);
                  if (auto rewritten = known.createXml())
                      window_settings::WhyWrittenFormRefused (store->getAllProperties(), "pluginList", rewritten.get());
              }
              return store->getAllProperties().size() > 0;
          },
          "config/olvanqPanel.settings" },
    };
}

/** Where each reader finds the document it reads (the downloaded list is read from memory). */
juce::File DocumentFile (const Reader& reader, const juce::File& folder)
{
    const std::string what = reader.what;
    if (what == "hot-key map")
        return folder.getChildFile ("hotkey_en.xml");
    if (what == "preset file")
        return folder.getChildFile ("list_new_en.xml");
    if (what == "window settings")
        return SettingsOptions (folder).getDefaultFile();
    return {};
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRunning; // the settings' framework objects want a message manager
    juce::File worstFolder;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--write-worst") == 0 && i + 1 < argc)
            worstFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else
            only.emplace_back (argv[i]);
    }

    // Refusals and cuts say so in a line each; the figures are what matters here.
    struct Quiet : juce::Logger
    {
        void logMessage (const juce::String&) override {}
    } quiet;
    juce::Logger::setCurrentLogger (&quiet);

    const juce::TemporaryFile holder;
    const auto folder = holder.getFile();
    folder.createDirectory();

    for (const auto& reader : Readers (folder))
    {
        if (! only.empty() && std::find (only.begin(), only.end(), reader.what) == only.end())
            continue;
        std::printf ("== %s: bound %zu KiB, %zu parts\n", reader.what, reader.bound >> 10, reader.maxParts);
        double worst = 0;
        std::string worstShape, worstText;
        for (const auto& [what, make] : Shapes())
        {
            std::printf ("%s\n", what);
            double firstPerMiB = 0;
            for (std::size_t part = 16; part >= 1; part /= 2)
            {
                const auto size = reader.bound / part;
                const auto file = DocumentFile (reader, folder);
                // The best of three, each of a document made afresh (with names new to
                // JUCE's pool); a reader may remove a refused file, so each run finds it as
                // written, and neither the making nor the writing is timed.
                bool read = false;
                double best = 1e9;
                std::string text;
                for (int run = 0; run < 3; ++run)
                {
                    text = make (reader, size);
                    if (file != juce::File())
                        Write (file, text);
                    const auto start = std::chrono::steady_clock::now();
                    read = reader.read (text);
                    best = std::min (best, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
                }
                const auto perMiB = best * 1000.0 / (double) text.size() * (1 << 20);
                if (firstPerMiB == 0)
                    firstPerMiB = perMiB;
                const auto* why = safe_xml::WhyRefused (text.data(), text.size(), true, reader.maxParts);
                std::printf ("  %8zu KiB: %8.2f ms, %7.1f ms per MiB (%.2f x the smallest)%s%s\n",
                             text.size() >> 10,
                             best * 1000.0,
                             perMiB,
                             perMiB / firstPerMiB,
                             read ? "" : ", nothing read",
                             why != nullptr ? (std::string (": refused, ") + why).c_str() : "");
                if (part == 1 && read && best > worst)
                {
                    worst = best;
                    worstShape = what;
                    worstText = text;
                }
            }
        }
        std::printf ("worst at the bound: %.1f ms (%s)\n\n", worst * 1000.0, worstShape.c_str());
        if (worstFolder != juce::File() && ! worstText.empty())
            Write (worstFolder.getChildFile (reader.worstPath), worstText);
    }
    juce::Logger::setCurrentLogger (nullptr);
    return 0;
}
