/*
 * Takes the first set, non-empty value among LC_ALL, LC_MESSAGES and LANG, in that order, and cuts
 * off its codeset and modifier; when none is set the result is an empty string.
 */
#include "platform/LanguageCode.h"

#include <cstdlib>

namespace platform
{
std::string LanguageCodeFromLocaleVariables (const char* lcAll, const char* lcMessages, const char* lang)
{
    const char* chosen = nullptr;

    for (const char* candidate : { lcAll, lcMessages, lang })
    {
        if (candidate != nullptr && *candidate != '\0')
        {
            chosen = candidate;
            break;
        }
    }

    if (chosen == nullptr)
        return {};

    std::string code (chosen);
    // The value is cut at whichever of "." or "@" comes first, so "de_DE.UTF-8@euro" becomes
    // "de_DE".
    const auto cut = code.find_first_of (".@");

    if (cut != std::string::npos)
        code.erase (cut);

    return code;
}

std::string UserLanguageCode()
{
    return LanguageCodeFromLocaleVariables (std::getenv ("LC_ALL"), std::getenv ("LC_MESSAGES"), std::getenv ("LANG"));
}
} // namespace platform
