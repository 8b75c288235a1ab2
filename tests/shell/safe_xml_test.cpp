#include "shell/SafeXml.h"

#include <gtest/gtest.h>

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
        { "whole sequences and stray continuation bytes", "<r a=\"\xE4\xB8\xAD\x80\">\xC3\xA9\xBF</r>", false },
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
        { "<r>&amp;&lt;&#65;&#x4e2d;&#X4E2D;&nbsp;</r>", false },
        { "<r a=\"&quot;&#x41;\"/>", false },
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
