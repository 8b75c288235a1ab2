/*
 * Checks, as tables of cases, how a locale code becomes a language flag and how locale variables
 * become a code, then the application name for each flag.
 */
#include "platform/LanguageCode.h"
#include "shell/PluginHostApp.h"

#include <gtest/gtest.h>

namespace
{
// Only a code whose first two letters are zh, in any case, gives 0; all else gives 1, including an
// empty code, C, POSIX and a lone z.
TEST (LanguageFlag, ChineseOnlyForCodesStartingWithZh)
{
    const struct
    {
        const char* code;
        int flag;
    } cases[] = {
        { "zh", 0 },    { "ZH", 0 }, { "zh-Hans", 0 }, { "zh_CN", 0 }, { "Zh_TW", 0 }, { "en", 1 },
        { "en_US", 1 }, { "ja", 1 }, { "", 1 },        { "C", 1 },     { "POSIX", 1 }, { "z", 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PluginHostApp::LanguageFlagForCode (c.code), c.flag) << c.code;
}

// The first non-empty argument in the order all, messages, lang wins, and everything from a dot or
// an at sign on is cut. So a null all and messages with en_GB.UTF-8@euro gives en_GB, and all null
// or empty gives an empty code.
TEST (LanguageCode, FirstNonEmptyLocaleVariableWithoutCodesetOrModifier)
{
    const struct
    {
        const char* all;
        const char* messages;
        const char* lang;
        const char* code;
    } cases[] = {
        { "zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "zh_CN" },
        { "", "zh_TW.UTF-8", "en_US.UTF-8", "zh_TW" },
        { nullptr, nullptr, "en_GB.UTF-8@euro", "en_GB" },
        { nullptr, "", "sr_RS@latin", "sr_RS" },
        { nullptr, nullptr, "C", "C" },
        { nullptr, nullptr, nullptr, "" },
        { "", "", "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (platform::LanguageCodeFromLocaleVariables (c.all, c.messages, c.lang), c.code) << c.code;
}

TEST (ApplicationName, FollowsTheLanguageFlag)
{
    EXPECT_EQ (PluginHostApp::ApplicationNameFor (1), "olvanqPanel");
    // Flag 0 names the application in Chinese, and flag 1 keeps the Latin name.
    EXPECT_EQ (PluginHostApp::ApplicationNameFor (0), juce::String::fromUTF8 ("欧梵克控制面板"));
}
} // namespace
