// The window settings as the panel opens them: what the check admits, the framework reads
// whole and writes back in a form the next start admits again; what it would not, is left
// out on the way in (a value on its own where that is enough); a save killed halfway
// leaves nothing behind after the next start.
#include "CapturedLog.h"
#include "TempFolder.h"
#include "shell/WindowSettings.h"

#include <gtest/gtest.h>

#include <string>

// Named, since the folder's tests are compiled in one batch with helpers of their own.
namespace window_settings_test
{
std::string Repeat (const std::string& text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Cjk (std::size_t count) { return Repeat ("\xE4\xB8\xAD", count); } // U+4E2D, written "&#20013;"

std::string Value (const std::string& name, const std::string& bytes) { return "  <VALUE name=\"" + name + "\" val=\"" + bytes + "\"/>\n"; }

/** The values, with each that reads as XML in one written form: the framework holds an
    element's text as it read it until a save writes the element again. */
juce::StringPairArray Normalised (const juce::StringPairArray& values)
{
    juce::StringPairArray out;
    for (int i = 0; i < values.size(); ++i)
    {
        const auto xml = juce::parseXML (values.getAllValues()[i]);
        out.set (values.getAllKeys()[i],
                 xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : values.getAllValues()[i]);
    }
    return out;
}

/** A settings file as the framework writes it, with the window's place and these values. */
std::string SettingsFile (const std::string& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n" + Value ("mainWindowPos", "10 20 800 600") + values
           + "</PROPERTIES>\n";
}

class WindowSettingsTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    TempFolder temp;

    juce::PropertiesFile::Options options() const
    {
        auto o = window_settings::OptionsIn (temp.folder);
        o.millisecondsBeforeSaving = -1; // saved here, by hand
        return o;
    }

    juce::File file() const { return options().getDefaultFile(); }

    void write (const std::string& bytes) const { ASSERT_TRUE (file().replaceWithData (bytes.data(), bytes.size())); }

    /** What the framework reads from the file without the check. */
    juce::StringPairArray readByTheFrameworkAlone() const
    {
        auto o = options();
        o.doNotSave = true;
        return juce::PropertiesFile (file(), o).getAllProperties();
    }
};

// Each value comes in through the file; what the check keeps, the framework writes back
// and the next start reads whole, without a line.
TEST_F (WindowSettingsTest, WhatIsAdmittedReadsBackWholeAfterTheFrameworkSavesIt)
{
    struct Case
    {
        const char* what;
        std::string values;
        const char* key; // the value the case is about
        bool keptValue;
        bool keptFile = true;
    };
    const Case cases[] = {
        { "plain text", Value ("v", "a &amp; b &lt; c"), "v", true },
        { "400 characters beyond ASCII: 3,200 bytes of references once written", Value ("v", Cjk (400)), "v", true },
        { "600 of them: written longer than the cap on values with references", Value ("v", Cjk (600)), "v", false },
        { "U+10FFFF", Value ("v", "\xF4\x8F\xBF\xBF"), "v", true },
        { "a character above U+10FFFF, written as a reference no reader takes", Value ("v", "x\xF4\x90\x80\x80"), "v", false },
        { "a sequence led by F5", Value ("v", "\xF5\x80\x80\x80"), "v", false },
        { "a sequence led by FF", Value ("v", "\xFF\x80\x80\x80"), "v", false },
        { "a name holding a character above U+10FFFF", Value ("k\xF4\x90\x80\x80", "1"), "k\xF4\x90\x80\x80", false },
        { "a surrogate, written as a reference that reads back", Value ("v", "\xED\xA0\x80"), "v", true },
        { "1,100 tabs, written as &#9; each", Value ("v", std::string (1100, '\t')), "v", false },
        { "1,000 tabs", Value ("v", std::string (1000, '\t')), "v", true },
        { "900 quotation marks, written as &quot; each", "  <VALUE name=\"v\" val='" + std::string (900, '"') + "'/>\n", "v", false },
        { "markup held as text, which the save stores as an element with a long value",
          Value ("v", "&lt;a b=&quot;" + Cjk (600) + "&quot;/&gt;"),
          "v",
          false },
        { "markup held as text, within the caps as an element", Value ("v", "&lt;a b=&quot;" + Cjk (10) + "&quot;/&gt;"), "v", true },
        { "a plug-in list whose entry's name is written past the cap",
          "  <VALUE name=\"pluginList\">\n    <KNOWNPLUGINS><PLUGIN name=\"" + Cjk (600) + "\"/></KNOWNPLUGINS>\n  </VALUE>\n",
          "pluginList",
          false },
        { "a plug-in list within the caps",
          "  <VALUE name=\"pluginList\">\n    <KNOWNPLUGINS><PLUGIN name=\"" + Cjk (100) + "\"/></KNOWNPLUGINS>\n  </VALUE>\n",
          "pluginList",
          true },
        { "markup held as text with an element after text, which the save stores as an element",
          Value ("v", "&lt;a&gt;t&lt;b c=&quot;1&quot;/&gt;&lt;/a&gt;"),
          "v",
          false },
        { "text after an element", "  <VALUE name=\"v\"><a><b c=\"1\"/>t</a></VALUE>\n", "v", true },
        { "values admitted each, but together written past the byte bound",
          [] {
              std::string values;
              for (int i = 0; i < 12; ++i)
                  values += Value ("v" + std::to_string (i), Cjk (400));
              return values;
          }(),
          "v0",
          false,
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        write (SettingsFile (c.values));
        const auto key = juce::String::fromUTF8 (c.key);
        const auto plain = readByTheFrameworkAlone();
        ASSERT_TRUE (plain.containsKey (key)); // the framework alone reads it, to lose it later

        CapturedLog log;
        auto settings = window_settings::Open (options());
        EXPECT_EQ (settings->containsKey (key), c.keptValue);
        EXPECT_EQ (settings->containsKey ("mainWindowPos"), c.keptFile);
        EXPECT_EQ (file().existsAsFile(), c.keptFile);
        EXPECT_EQ (log.lines().size(), c.keptValue && c.keptFile ? 0 : 1) << log.lines().joinIntoString ("\n");
        if (c.keptValue)
        {
            EXPECT_EQ (settings->getValue (key), plain[key]);
        }

        // The next start reads back what the framework writes, whole.
        ASSERT_TRUE (settings->save());
        const auto held = settings->getAllProperties();
        settings.reset();
        CapturedLog next;
        settings = window_settings::Open (options());
        EXPECT_EQ (Normalised (settings->getAllProperties()), Normalised (held));
        EXPECT_TRUE (next.lines().isEmpty()) << next.lines().joinIntoString ("\n");
    }
}

// The framework reads the first 8 KiB for the root element's start tag, and no setting at
// all when they end inside it (here, inside an attribute's value).
TEST_F (WindowSettingsTest, ARootStartTagPastTheFrameworksFirstPieceIsRefused)
{
    for (const bool mark : { false, true })
    {
        for (const std::size_t end : { window_settings::kRootBytes, window_settings::kRootBytes + 1, window_settings::kRootBytes + 10 })
        {
            SCOPED_TRACE ((mark ? "with a byte order mark, ending at " : "ending at ") + std::to_string (end));
            const std::string head = std::string (mark ? "\xEF\xBB\xBF" : "") + "<PROPERTIES a=\"";
            const std::string rest = "\">" + Value ("k", "1") + "</PROPERTIES>";
            write (head + std::string (end - head.size() - 2, 'x') + rest);
            const bool whole = end <= window_settings::kRootBytes;
            if (end != window_settings::kRootBytes + 1) // the value's quote, the last byte read, closes it
            {
                EXPECT_EQ (readByTheFrameworkAlone().containsKey ("k"), whole);
            }

            CapturedLog log;
            const auto settings = window_settings::Open (options());
            EXPECT_EQ (settings->containsKey ("k"), whole);
            EXPECT_EQ (file().existsAsFile(), whole);
            EXPECT_EQ (log.lines().size(), whole ? 0 : 1) << log.lines().joinIntoString ("\n");
        }
    }
}

// The framework reads a value stored as an element through XmlElement::toString on one
// line. For an element after text it writes as if on lines of their own, and passes a
// null line break to the stream at the first one: a crash at every start (found by
// fuzzing). Such a file is refused before the framework reads it.
TEST_F (WindowSettingsTest, AnElementAfterTextIsRefusedBeforeTheFrameworkReadsIt)
{
    const std::string crashes[] = {
        // A line break after a long attribute, and before a child element.
        "<VALUE name=\"pluginList\"><KNOWNPLUGINS>R <PLUGIN name=\"" + std::string (60, 'x') + "\" format=\"LV2\"/></KNOWNPLUGINS></VALUE>",
        "<VALUE name=\"v\"><a>t<b><c/></b></a></VALUE>",
        "<VALUE name=\"v\"><a><![CDATA[ ]]><!-- --><b><c/></b></a></VALUE>",
    };
    for (const auto& value : crashes)
    {
        SCOPED_TRACE (value);
        write (SettingsFile (value));
        CapturedLog log;
        const auto settings = window_settings::Open (options());
        EXPECT_FALSE (settings->containsKey ("mainWindowPos"));
        EXPECT_FALSE (file().exists());
        EXPECT_EQ (log.lines().size(), 1) << log.lines().joinIntoString ("\n");
    }
}

TEST_F (WindowSettingsTest, AFileLargerThanTheBoundIsRefusedWithOneLine)
{
    for (const auto size : { window_settings::kMaxBytes, window_settings::kMaxBytes + 1 })
    {
        SCOPED_TRACE (size);
        const auto head = SettingsFile ("");
        write (head + std::string (size - head.size(), '\n'));
        CapturedLog log;
        const auto settings = window_settings::Open (options());
        const bool admitted = size <= window_settings::kMaxBytes;
        EXPECT_EQ (settings->containsKey ("mainWindowPos"), admitted);
        EXPECT_EQ (file().existsAsFile(), admitted);
        EXPECT_EQ (log.lines().size(), admitted ? 0 : 1) << log.lines().joinIntoString ("\n");
    }
}

// A save writes a temporary file beside the settings and renames it into place; killed
// before the rename, it leaves that file behind. The next start removes every such file,
// and nothing else.
TEST_F (WindowSettingsTest, LeftoversOfKilledSavesAreRemovedAndNothingElse)
{
    // The name the framework's save gives its temporary file, left as a kill leaves it.
    const auto leftover = juce::TemporaryFile (file()).getFile();
    const juce::StringArray removed { leftover.getFileName(),
                                      "olvanqPanel_temp1.settings",
                                      "olvanqPanel_tempffffffff.settings",
                                      "olvanqPanel_temp1a2b3c41_2.settings",
                                      "olvanqPanel_temp1a2b3c4e12.settings" };
    const juce::StringArray kept { "olvanqPanel.settings",
                                   "olvanqPanel_temp.settings",
                                   "olvanqPanel_tempXYZ.settings",
                                   "olvanqPanel_temp1A2B.settings",
                                   "olvanqPanel_temp123456789.settings",
                                   "olvanqPanel_temp12345678_.settings",
                                   "olvanqPanel_temp1a2b3c4d_2.settings",
                                   "olvanqPanel_temp1a2b.settings.bak",
                                   "olvanqPanel_temp1a2b.xml",
                                   "other_temp1a2b.settings",
                                   "set.ini" };
    ASSERT_TRUE (leftover.getFileName().startsWith ("olvanqPanel_temp"));
    write (SettingsFile (""));
    for (const auto& name : removed)
        if (name != leftover.getFileName())
        {
            ASSERT_TRUE (temp.file (name).replaceWithText ("<PROPERTIES>"));
        }
    ASSERT_TRUE (leftover.replaceWithText ("<PROPERTIES>"));
    for (const auto& name : kept)
        if (name != "olvanqPanel.settings")
        {
            ASSERT_TRUE (temp.file (name).replaceWithText ("x"));
        }
    // A folder and a link of such a name are no leftovers of a save.
    ASSERT_TRUE (temp.file ("olvanqPanel_temp99.settings").createDirectory());
    ASSERT_TRUE (temp.file ("set.ini").createSymbolicLink (temp.file ("olvanqPanel_temp98.settings"), true));

    CapturedLog log;
    const auto settings = window_settings::Open (options());
    for (const auto& name : removed)
        EXPECT_FALSE (temp.file (name).exists()) << name;
    for (const auto& name : kept)
        EXPECT_TRUE (temp.file (name).existsAsFile()) << name;
    EXPECT_TRUE (temp.file ("olvanqPanel_temp99.settings").isDirectory());
    EXPECT_TRUE (temp.file ("olvanqPanel_temp98.settings").isSymbolicLink());
    EXPECT_EQ (settings->getValue ("mainWindowPos"), "10 20 800 600");
    EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
}
} // namespace window_settings_test
