#pragma once

#include <string>

namespace platform
{
/** The user's language code as the POSIX locale names it ("zh_CN", "en_US", "C"):
    the first non-empty of LC_ALL, LC_MESSAGES and LANG, cut at "." and "@".
    Reads the environment only; never touches the process locale. */
std::string UserLanguageCode();

/** The same rule applied to given values, so it can be tested without an environment. */
std::string LanguageCodeFromLocaleVariables (const char* lcAll, const char* lcMessages, const char* lang);
} // namespace platform
