// Every reader of XML from outside the panel (the preset file, the downloaded list, the
// hot-key map, the window settings) against the same hostile documents: each is read as
// a malformed document and logged once, before JUCE's parser could crash, hang, over-read
// or grow on it; documents the panel meets in use read exactly as JUCE reads them.
#include "CapturedLog.h"
#include "TempFolder.h"
#include "TestHttpServer.h"
#include "effect_pad/HotKeyMapFile.h"
#include "preset_test_support.h"
#include "presets/PresetDownload.h"
#include "shell/SafeXml.h"
#include "shell/WindowSettings.h"

#include <juce_data_structures/juce_data_structures.h>

using namespace presets;

namespace
{
std::string Repeat (const std::string& text, std::size_t times)
{
    std::string out;
    out.reserve (text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Nested (std::size_t depth) { return "<r>" + Repeat ("<a>", depth - 1) + Repeat ("</a>", depth - 1) + "</r>"; }

std::string EntityBomb()
{
    std::string dtd = "<!DOCTYPE r [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i)
        dtd += "<!ENTITY a" + std::to_string (i) + " \"" + Repeat ("&a" + std::to_string (i - 1) + ";", 10) + "\">";
    return dtd + "]><r a=\"&a9;\"/>";
}

struct Shape
{
    const char* what;
    std::string text;
};

// Each of these reaches a fault of JUCE 7.0.5's parser when it is not stopped first.
std::vector<Shape> HostileShapes()
{
    return {
        { "25,000 nested elements", Nested (25000) },
        { "200,000 nested elements behind close tags in an entity value",
          "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"" + Repeat ("</z>", 200000) + "\">]><r>" + Repeat ("<a>", 200000) + "</r>" },
        { "one level deeper than the limit", Nested (safe_xml::kMaxDepth + 1) },
        { "an entity bomb", EntityBomb() },
        { "a hexadecimal reference cut off by the end", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<effect_d8ido_list>&#x" },
        { "a reference cut off inside an attribute", "<r><item a=\"&#x1F" },
        { "markup inside an entity reference's name", "<r>&" + Repeat ("<a>", 50) + ";</r>" },
        { "an instruction then text inside an element", "<r><?x y?>text</r>" },
        { "larger than the cap", "<r>" + std::string (safe_xml::kMaxBytes, ' ') + "</r>" },
        { "more parts than the cap", "<r>" + Repeat ("<a/>", safe_xml::kMaxParts + 1) + "</r>" },
        // JUCE copies an attribute's value so far at every reference: quadratic time.
        { "200,000 references in one attribute", "<r a=\"" + Repeat ("&amp;", 200000) + "\"/>" },
        { "references in a value longer than the cap",
          "<r><a b=\"&lt;" + std::string (safe_xml::kMaxReferencedValueBytes, 'x') + "\"/></r>" },
        // JUCE pools every element's and attribute's name in one sorted array: quadratic
        // time in new names.
        { "more different attribute names than the cap",
          [] {
              std::string text = "<r>";
              for (auto i = safe_xml::kMaxNames + 1; i > 0; --i)
                  text += "<a n" + std::to_string (i) + "=\"\"/>";
              return text + "</r>";
          }() },
        { "more different element names than the cap",
          [] {
              std::string text = "<r>";
              for (auto i = safe_xml::kMaxNames + 1; i > 0; --i)
                  text += "<t" + std::to_string (i) + "/>";
              return text + "</r>";
          }() },
        // Looked up as external entities, at several times the cost of a declared one.
        { "references to entities nothing declares", "<r a=\"&a;\">" + Repeat ("&a;", 1000) + "</r>" },
    };
}

/** One reader: given a document's bytes, the root it reads as JUCE would hand it on (none
    when it reads nothing). */
struct Reader
{
    const char* what;
    std::function<std::unique_ptr<juce::XmlElement> (const std::string&)> read;
};

juce::File WriteFile (const juce::File& file, const std::string& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

/** The window settings as the panel opens them, in this folder, never saved. */
juce::PropertiesFile::Options SettingsOptions (const juce::File& folder)
{
    auto options = window_settings::OptionsIn (folder);
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    return options;
}

std::vector<Reader> Readers (const juce::File& folder)
{
    return {
        { "preset file",
          [] (const std::string& bytes) {
              WriteFile (PresetFilePath(), bytes);
              return LoadXmlFile (PresetFilePath().getFullPathName());
          } },
        { "downloaded list",
          [] (const std::string& bytes) {
              TestHttpServer server ({ 200, bytes, 1 << 20 });
              PresetFetcher fetcher;
              return fetcher.FetchXmlFromHost ("/list.xml", { "http", server.host() });
          } },
        { "hot-key map",
          [folder] (const std::string& bytes) -> std::unique_ptr<juce::XmlElement> {
              const auto items = hot_key_map_file::ReadFile (WriteFile (folder.getChildFile ("hotkey_en.xml"), bytes));
              if (items.empty())
                  return {};
              // The items as a document, to compare with what JUCE reads.
              auto root = std::make_unique<juce::XmlElement> ("items");
              for (const auto& item : items)
              {
                  auto* e = root->createNewChildElement ("item");
                  e->setAttribute ("name", item.name);
                  e->setAttribute ("code", item.code);
              }
              return root;
          } },
        { "window settings",
          [folder] (const std::string& bytes) -> std::unique_ptr<juce::XmlElement> {
              WriteFile (folder.getChildFile ("olvanqPanel.settings"), bytes);
              const auto settings = window_settings::Open (SettingsOptions (folder));
              if (settings->getAllProperties().size() == 0)
                  return {};
              return settings->createXml ("settings");
          } },
    };
}

int RefusalLines (const CapturedLog& log)
{
    int count = 0;
    for (const auto& line : log.lines())
        count += line.contains (" refused: ") ? 1 : 0;
    return count;
}
} // namespace

TEST (OutsideXml, EveryReaderReadsHostileDocumentsAsMalformedAndLogsOnce)
{
    PresetFolders folders (1);
    const auto folder = folders.data.getChildFile ("setting");
    for (const auto& reader : Readers (folder))
    {
        for (const auto& shape : HostileShapes())
        {
            SCOPED_TRACE (std::string (reader.what) + ": " + shape.what);
            CapturedLog log;
            const auto read = reader.read (shape.text);
            // The map reader reads only its own first bytes, and says so in one line of its
            // own (its tests show what it reads of them).
            if (std::string (reader.what) == "hot-key map" && shape.text.size() > (std::size_t) hot_key_map_file::kMaxBytes)
            {
                EXPECT_EQ (log.lines().size(), 1) << juce::StringArray (log.lines()).joinIntoString ("\n");
                continue;
            }
            EXPECT_EQ (read, nullptr);
            // The fetch itself stops a body past the same cap, before any parse.
            const bool fetchCapped = shape.text.size() > PresetFetcher::kMaxBodyBytes && std::string (reader.what) == "downloaded list";
            EXPECT_EQ (RefusalLines (log), fetchCapped ? 0 : 1) << juce::StringArray (log.lines()).joinIntoString ("\n");
        }
    }
    // A refused settings file is gone, so the next save writes a fresh one.
    EXPECT_FALSE (folder.getChildFile ("olvanqPanel.settings").exists());
}

TEST (OutsideXml, DocumentsInUseReadAsJuceReadsThem)
{
    PresetFolders folders (1);
    const auto folder = folders.data.getChildFile ("setting");

    PresetList list (kListACapacity);
    list.names.add (juce::String::fromUTF8 ("Rock & <Roll> \"中\"_ONLINE"));
    list.records[0] = {};
    list.records[0][0] = 5;

    const std::string presetFile = PresetFileText (list).toStdString();
    const std::string online =
        ListXml (CategoryXml ("Rock", ItemsFor (kMicParameterCount, false))) + "<!-- after the root: <? ?> <![CDATA[ & -->";
    const std::string map = "<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey><item file=\"3.gI1X\"  key=\"6356992\" />"
                            "<item file=\"3.gI1X\"  key=\"-7\" /></hotkey>";
    const std::string settings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                 "  <VALUE name=\"mainWindowPos\" val=\"10 20 800 600\"/>\n"
                                 "  <VALUE name=\"pluginList\">\n    <KNOWNPLUGINS>\n"
                                 "      <PLUGIN name=\"Gain &amp; &#x4E2D;&#20013;\" format=\"Internal\"/>\n"
                                 "    </KNOWNPLUGINS>\n  </VALUE>\n</PROPERTIES>\n";
    // At the depth limit, with markup characters where they are only text.
    std::string deepest = "<r a='<>' b=\"/>\"><![CDATA[<a><a>]]><!-- <a><a> -->";
    deepest += Repeat ("<a>", safe_xml::kMaxDepth - 1) + "&lt;&#62;&amp;" + Repeat ("</a>", safe_xml::kMaxDepth - 1) + "</r>";

    const std::string documents[] = { presetFile, online, map, settings, deepest };
    for (const auto& reader : Readers (folder))
    {
        for (const auto& text : documents)
        {
            SCOPED_TRACE (std::string (reader.what) + ": " + text.substr (0, 80));
            CapturedLog log;
            const auto got = reader.read (text);
            // The same reader with JUCE's parser alone: what it read before the guard.
            const auto file = folder.getChildFile ("plain.xml");
            WriteFile (file, text);
            std::unique_ptr<juce::XmlElement> expected;
            if (std::string (reader.what) == "window settings")
            {
                juce::PropertiesFile::Options options;
                options.doNotSave = true;
                juce::PropertiesFile settingsFile (file, options);
                if (settingsFile.getAllProperties().size() > 0)
                    expected = settingsFile.createXml ("settings");
            }
            else if (std::string (reader.what) == "hot-key map")
            {
                const auto items = hot_key_map_file::ParseText (file.loadFileAsString());
                expected = items.empty() ? nullptr : std::make_unique<juce::XmlElement> ("items");
                for (const auto& item : items)
                {
                    auto* e = expected->createNewChildElement ("item");
                    e->setAttribute ("name", item.name);
                    e->setAttribute ("code", item.code);
                }
            }
            else
            {
                expected = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
            }
            ASSERT_EQ (got != nullptr, expected != nullptr);
            if (got != nullptr)
            {
                EXPECT_TRUE (got->isEquivalentTo (expected.get(), false));
            }
            EXPECT_EQ (RefusalLines (log), 0);
        }
    }
}

TEST (OutsideXml, SettingsRefusedForWhatTheFrameworkWouldParseLater)
{
    // The framework reads binary settings too, and parses every stored value as XML again
    // when it saves; the panel writes XML only. A value it must not parse is left out on
    // its own, a file it must not read is removed.
    TempFolder temp;
    const auto options = SettingsOptions (temp.folder);
    const auto file = options.getDefaultFile();
    struct Case
    {
        const char* what;
        std::string bytes;
        bool keptFile;
        juce::StringArray keys; // what the framework holds then
        bool refused;
    };
    const auto withValue = [] (const std::string& value) {
        return "<PROPERTIES><VALUE name=\"other\" val=\"1\"/><VALUE name=\"x\" val=\"" + value + "\"/></PROPERTIES>";
    };
    const juce::StringArray both { "other", "x" };
    const juce::StringArray other { "other" };
    const Case cases[] = {
        { "a value holding deep XML as text", withValue (Repeat ("&lt;a&gt;", safe_xml::kMaxDepth + 1)), true, other, true },
        { "a value holding a declaration as text", withValue ("&lt;!DOCTYPE a&gt;&lt;a/&gt;"), true, other, true },
        { "a value holding a reference to an undeclared entity as text", withValue ("&lt;a&gt;&amp;a;&lt;/a&gt;"), true, other, true },
        { "the binary form", std::string ("PROP\x01\0\0\0x\0v\0", 12), false, {}, true },
        { "UTF-16", std::string ("\xFF\xFE<\0P\0/\0>\0", 10), false, {}, true },
        // The framework files each value, and each entry of a stored plug-in list, with a
        // search through those it holds: quadratic time in their number.
        { "more values than the cap",
          "<PROPERTIES>" + Repeat ("<VALUE name=\"x\" val=\"1\"/>", window_settings::kMaxParts / 3 + 1) + "</PROPERTIES>",
          false,
          {},
          true },
        { "a plug-in list of more entries than the cap",
          "<PROPERTIES><VALUE name=\"x\"><KNOWNPLUGINS>" + Repeat ("<PLUGIN/>", window_settings::kMaxParts)
              + "</KNOWNPLUGINS></VALUE></PROPERTIES>",
          false,
          {},
          true },
        { "a value beginning with a character beyond ASCII", withValue ("&#20013;&#25991;&lt;a&gt;"), true, both, false },
        { "plain values stay", withValue ("a &lt; b"), true, both, false },
        { "another root is the framework's to ignore", "<OTHER><VALUE name=\"x\" val=\"1\"/></OTHER>", true, {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WriteFile (file, c.bytes);
        CapturedLog log;
        const auto settings = window_settings::Open (options);
        EXPECT_EQ (file.exists(), c.keptFile);
        EXPECT_EQ (settings->getAllProperties().getAllKeys(), c.keys);
        EXPECT_EQ (RefusalLines (log), c.refused ? 1 : 0) << log.lines().joinIntoString ("\n");
    }
}
