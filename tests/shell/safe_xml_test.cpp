#include "CapturedLog.h"
#include "TempFolder.h"
#include "shell/SafeXml.h"
#include "shell/WindowSettings.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstring>
#include <string>

namespace
{
struct SafeXmlCase
{
    const char* name;
    const char* text;
    bool parsed;
};

// JUCE 7.0.5's parser never returns on the refused ones (an instruction followed by text
// inside an element), so a broken guard shows as a hung test.
TEST (SafeXml, InstructionsInsideElementsAreRefusedBeforeParsing)
{
    const SafeXmlCase cases[] = {
        { "declaration and root", "<?xml version=\"1.0\"?><a><b x=\"1\"/></a>", true },
        { "instruction and comment before the root", "<?xml version=\"1.0\"?><?style x?><!-- <? --><a/>", true },
        { "instruction then text inside an element", "<a><?x?>text</a>", false },
        { "instruction deeper down", "<a><b><?p q?>;</b></a>", false },
        { "found by fuzzing", "<0><?\x01\x01?>;\x01<?\x01", false },
        { "not well formed", "<a><b></a>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ParseXmlSafely (juce::String::fromUTF8 (c.text)) != nullptr, c.parsed);
    }
}
} // namespace

namespace
{
std::string Repeat (const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// JUCE's parser reads these names and then asserts on them; XML allows none of them.
TEST (SafeXml, NamesBeginAsXmlAllows)
{
    const SafeXmlCase cases[] = {
        { "names with digits, '-', '.', '_' and ':' after the first character", "<r1-x.y_z:w a2-b.c_d:e=\"1\"/>", true },
        { "names beginning with '_' and ':'", "<_r :a=\"1\" _b=\"2\"/>", true },
        { "an element beginning with a digit", "<r><1a/></r>", false },
        { "a root beginning with '-'", "<-r/>", false },
        { "an element beginning with '.'", "<r><.a></.a></r>", false },
        { "an attribute beginning with a digit", "<r 1a=\"1\"/>", false },
        { "an attribute beginning with '-'", "<r -a=\"1\"/>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (safe_xml::WhyRefused (c.text, std::strlen (c.text)) == nullptr, c.parsed);
    }
}

// The nesting JUCE's parser recurses into, counted whatever markup surrounds it.
TEST (SafeXml, NestingCountedAsTheParserRecurses)
{
    const int limit = safe_xml::kMaxDepth;
    struct Case
    {
        const char* what;
        std::string text;
        bool refused;
    };
    const Case cases[] = {
        { "at the limit", Repeat ("<a>", limit) + Repeat ("</a>", limit), false },
        { "one deeper", Repeat ("<a>", limit + 1) + Repeat ("</a>", limit + 1), true },
        { "self-closing elements add no level", "<r>" + Repeat ("<a/>", 1000) + "</r>", false },
        { "close tags in a comment close nothing", "<r><!--" + Repeat ("</a>", 100) + "-->" + Repeat ("<a>", limit) + "</r>", true },
        { "close tags in CDATA close nothing", "<r><![CDATA[" + Repeat ("</a>", 100) + "]]>" + Repeat ("<a>", limit) + "</r>", true },
        { "close tags in attribute values close nothing",
          "<r a=\"" + Repeat ("</a>", 100) + "\" b='>'>" + Repeat ("<a>", limit) + "</r>",
          true },
        { "open tags in comments, CDATA and values open nothing",
          "<r a='<a><a>'><!--" + Repeat ("<a>", 100) + "--><![CDATA[" + Repeat ("<a>", 100) + "]]></r>",
          false },
        { "any close tag ends the innermost element, as in the parser", Repeat ("<a>", limit) + Repeat ("</zz>", limit), false },
        { "a gap after '<' is refused rather than read as the parser would", "<r>< a></a></r>", true },
        { "a comment inside a tag", "<r <!-- > -->></r>", true },
        { "a declaration inside an element", "<r><!ELEMENT x></r>", true },
        { "lower-case doctype in a comment", "<!-- <!doctype r> --><r/>", true },
        { "nothing after the root is looked at", "<r/>" + Repeat ("<a>", 1000), false },
        // JUCE steps over a cut-off sequence's announced bytes: here the closing quotation
        // mark, so the parser would read the tags after it as markup (found by fuzzing).
        { "a cut-off UTF-8 sequence hiding a quotation mark", "<r><x a=\"\xDE\"b=\"" + Repeat ("<a>", 100) + "\"/></r>", true },
        { "whole sequences", "<r a=\"\xE4\xB8\xAD\">\xC3\xA9\xF0\x9F\x8E\xA4</r>", false },
        // The parser reads 0xBC as '<' and 0xBF as '?': an instruction inside an element it
        // never returns from, found by fuzzing.
        { "stray continuation bytes read as markup", "<r>\xBC?p?>\xBFx</r>", true },
        { "a stray continuation byte", "<r a=\"\x80\"/>", true },
        { "an overlong '<'", "<r>\xC0\xBC?p?>x</r>", true },
        { "an overlong '\"' in three bytes", "<r a=\"\xE0\x80\xA2/>", true },
        { "a two-byte character above 0x7F", "<r>\xC2\x80</r>", false },
        // JUCE reads these as one character each, beyond U+10FFFF, and writes that back as
        // a reference no reader takes.
        { "U+10FFFF", "<r a=\"\xF4\x8F\xBF\xBF\">\xF4\x8F\xBF\xBF</r>", false },
        { "F4 90 80 80 in text", "<r>\xF4\x90\x80\x80</r>", true },
        { "F4 90 80 80 in a value", "<r a=\"\xF4\x90\x80\x80\"/>", true },
        { "a sequence led by F5", "<r>\xF5\x80\x80\x80</r>", true },
        { "a sequence led by FF", "<r>\xFF\xBF\xBF\xBF</r>", true },
        { "beyond U+10FFFF in a comment", "<r><!-- \xF7\xBF\xBF\xBF --></r>", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (safe_xml::WhyRefused (c.text.data(), c.text.size()) != nullptr, c.refused);
    }
}

// JUCE 7.0.5 reads a hexadecimal reference up to its ';', past the end of the text when
// none comes, and a named one up to the next ';' wherever it is.
TEST (SafeXml, ReferencesMustBeWhole)
{
    struct Case
    {
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        { "<r>&amp;&lt;&gt;&quot;&apos;&#65;&#x4e2d;&#X4E2D;</r>", false },
        { "<r a=\"&quot;&#x41;&apos;&amp;&lt;&gt;\"/>", false },
        // Nothing declares any other entity, and JUCE would look each up as an external one.
        { "<r>&nbsp;</r>", true },
        { "<r a=\"&a;\"/>", true },
        { "<r>&AMP;</r>", true },
        { "<r>&Lt;</r>", true },
        { "<r>&amp2;</r>", true },
        { "<r>&ampx;</r>", true },
        { "<r>&a:b;</r>", true },
        { "<r>&#x", true },
        { "<r>&#x41", true },
        { "<r>&#65", true },
        { "<r>&amp", true },
        { "<r>&", true },
        { "<r a=\"&#x1F", true },
        { "<r>&#x;</r>", true },
        { "<r>&#0;</r>", true },
        { "<r>&#x110000;</r>", true },
        { "<r>& </r>", true },
        { "<r>&1a;</r>", true },
        { "<r>&a<b>;</r>", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (safe_xml::WhyRefused (c.text, std::strlen (c.text)) != nullptr, c.refused) << c.text;
}

TEST (SafeXml, SizeAndPartsCapped)
{
    std::string text = "<r>" + std::string (safe_xml::kMaxBytes - 7, ' ') + "</r>";
    EXPECT_EQ (safe_xml::WhyRefused (text.data(), text.size()), nullptr);
    text.insert (3, " ");
    EXPECT_NE (safe_xml::WhyRefused (text.data(), text.size()), nullptr);

    // The text JUCE sees ends at a zero byte; what follows is not looked at.
    const std::string withZero = std::string ("<r/>\0", 5) + Repeat ("<a>", 100);
    EXPECT_EQ (safe_xml::WhyRefused (withZero.data(), withZero.size()), nullptr);

    const auto parts = "<r>" + Repeat ("<a b='1'/>", (int) safe_xml::kMaxParts / 2) + "</r>";
    EXPECT_NE (safe_xml::WhyRefused (parts.data(), parts.size()), nullptr);
}
} // namespace

namespace
{
std::string Attribute (const std::string& name, const std::string& value) { return " " + name + "=\"" + value + "\""; }

// JUCE's parser copies an attribute's value so far at every reference in it and pools
// every attribute name in a sorted array: what makes it slow is refused, what the
// panel's documents hold stays far inside.
TEST (SafeXml, WorkBoundedAtTheCaps)
{
    const auto cap = safe_xml::kMaxReferencedValueBytes;
    const auto references = [] (std::size_t bytes) { return Repeat ("&amp;", (int) bytes / 5) + std::string (bytes % 5, 'x'); };
    std::string names;
    for (std::size_t i = 0; i < safe_xml::kMaxNames - 1; ++i)
        names += Attribute ("n" + std::to_string (i), "1");
    // Different element names, each sorting before the last, as the parser's pool likes least.
    const auto tags = [] (std::size_t count) {
        std::string text = "<r>";
        for (auto i = count; i > 0; --i)
            text += "<t" + std::to_string (1000000 + i) + "/>";
        return text + "</r>";
    };

    struct Case
    {
        const char* what;
        std::string text;
        bool refused;
    };
    const Case cases[] = {
        { "a value with references at the cap", "<r" + Attribute ("a", references (cap)) + "/>", false },
        { "one byte more", "<r" + Attribute ("a", references (cap + 1)) + "/>", true },
        { "a reference at the far end of a long value", "<r" + Attribute ("a", std::string (cap, 'x') + "&lt;") + "/>", true },
        { "3,000,000 references in one value", "<r" + Attribute ("a", Repeat ("&amp;", 3000000)) + "/>", true },
        { "many values at the cap", "<r>" + Repeat ("<a" + Attribute ("a", references (cap)) + "/>", 1000) + "</r>", false },
        { "a long value without references is read in one piece", "<r" + Attribute ("a", std::string (1 << 20, 'x')) + "/>", false },
        { "references in text are read linearly", "<r>" + Repeat ("&amp;x", 1 << 18) + "</r>", false },
        { "a name at the cap",
          "<" + std::string (safe_xml::kMaxNameBytes, 'r') + Attribute (std::string (safe_xml::kMaxNameBytes, 'a'), "") + "/>",
          false },
        { "a longer element name", "<" + std::string (safe_xml::kMaxNameBytes + 1, 'r') + "/>", true },
        { "a longer attribute name", "<r" + Attribute (std::string (safe_xml::kMaxNameBytes + 1, 'a'), "") + "/>", true },
        { "different names at the cap, each used many times", "<r>" + Repeat ("<r" + names + "/>", 20) + "</r>", false },
        { "one name more", "<r" + names + Attribute ("other", "1") + "/>", true },
        { "one element name more", "<r>" + Repeat ("<r" + names + "/>", 2) + "<other/></r>", true },
        { "an element and an attribute of the same name count once", "<r" + names + "><n1/><n2 r=''/></r>", false },
        { "different element names at the cap", tags (safe_xml::kMaxNames - 1), false },
        { "one more", tags (safe_xml::kMaxNames), true },
        { "105,000 different element names", tags (105000), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (safe_xml::WhyRefused (c.text.data(), c.text.size()) != nullptr, c.refused);
    }
}
} // namespace

namespace
{
std::string Cjk (int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "\xE4\xB8\xAD"; // U+4E2D
    return out;
}

// Whatever the panel stores, JUCE's writer puts out something the guard admits: a
// character beyond ASCII becomes a reference, markup in a value becomes references or,
// when it is XML, a child element. The window settings keep every such value.
TEST (SafeXml, WhatJucesWriterWritesIsAdmitted)
{
    const std::string values[] = {
        "10 20 800 600",
        "",
        "3",
        "\xE4\xB8\xAD\xE6\x96\x87", // begins with a character beyond ASCII: "&#20013;&#25991;"
        "\xC3\xA9t\xC3\xA9",
        "\xF0\x9F\x8E\xA4 mic",
        "\xE3\x80\x80<a/>", // an ideographic space, a blank in some locales, then markup
        " \xE4\xB8\xAD<a>",
        "a & b; &amp; &#20013;",
        "a < b > c",
        "<",
        "<a>",
        "</a>",
        "<not xml",
        "<> <= 3",
        "\"double\" and 'single'",
        "line\nbreak\r\nand\ttab",
        "<b>bold &amp; \xE4\xB8\xAD</b>",
        "<KNOWNPLUGINS><PLUGIN name=\"Gain\" file=\"/\xE4\xB8\xAD/x\"/></KNOWNPLUGINS>",
        "<!-- a comment -->",
        Cjk (400),
        "<p a=\"" + Cjk (400) + "\"/>",
    };
    TempFolder folder;
    auto options = window_settings::OptionsIn (folder.folder);
    options.millisecondsBeforeSaving = -1; // saved here, by hand
    const auto file = options.getDefaultFile();
    for (const auto& bytes : values)
    {
        const auto value = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
        SCOPED_TRACE (bytes);

        // As an attribute and as text of an element, written by XmlElement::writeTo.
        juce::XmlElement element ("e");
        element.setAttribute ("v", value);
        element.addTextElement (value);
        const auto written = element.toString();
        EXPECT_EQ (safe_xml::WhyRefused (written.toRawUTF8(), written.getNumBytesAsUTF8()), nullptr) << written;
        const auto read = ParseXmlSafely (written);
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->getStringAttribute ("v"), value);

        // As a value of the window settings, written by the framework.
        file.deleteFile();
        {
            juce::PropertiesFile settings (file, options);
            settings.setValue ("mainWindowPos", "10 20 800 600");
            settings.setValue ("value", value);
            ASSERT_TRUE (settings.save());
        }
        // What the framework reads back without the check, compared with what it reads after.
        auto plainOptions = options;
        plainOptions.doNotSave = true;
        const auto plain = juce::PropertiesFile (file, plainOptions).getValue ("value");
        CapturedLog log;
        const auto settings = window_settings::Open (plainOptions);
        EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (settings->getValue ("value"), plain);
    }
}
} // namespace
