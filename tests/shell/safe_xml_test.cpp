#include "shell/SafeXml.h"

#include <gtest/gtest.h>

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
