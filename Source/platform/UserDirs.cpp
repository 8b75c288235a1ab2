#include "platform/UserDirs.h"

#include "platform/AppRoots.h"

#include <cstring>

namespace platform
{
namespace
{
/** The shell word at the start of `text`: double quotes removed, backslash escapes
    resolved inside them and outside; it ends at unquoted white space or a comment. */
juce::String FirstShellWord (juce::String::CharPointerType p)
{
    juce::String word;
    bool quoted = false;

    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == '\\' && ! (p + 1).isEmpty())
        {
            ++p;
            word += *p;
        }
        else if (c == '"')
        {
            quoted = ! quoted;
        }
        else if (! quoted && (juce::CharacterFunctions::isWhitespace (c) || c == '#' || c == ';'))
        {
            break;
        }
        else
        {
            word += c;
        }
    }

    return word;
}

juce::File ExpandHome (const juce::String& value, const juce::File& home)
{
    for (const auto* prefix : { "$HOME", "${HOME}" })
    {
        if (! value.startsWith (prefix))
            continue;

        const auto rest = value.substring ((int) std::strlen (prefix));

        // "$HOMEDIR" is another variable altogether.
        if (rest.isEmpty() || rest.startsWithChar ('/'))
            return home.getChildFile (rest.trimCharactersAtStart ("/"));
    }

    if (value.startsWithChar ('/'))
        return juce::File (value);

    return {};
}
} // namespace

juce::File UserDirFromText (const juce::String& userDirsText, const juce::String& key, const juce::File& home)
{
    juce::File found;
    const auto assignment = key + "=";

    for (const auto& rawLine : juce::StringArray::fromLines (userDirsText))
    {
        const auto line = rawLine.trimStart();

        if (! line.startsWith (assignment))
            continue;

        // A later assignment replaces an earlier one, even an unusable one.
        found = ExpandHome (FirstShellWord (line.substring (assignment.length()).getCharPointer()), home);
    }

    return found;
}

juce::File UserDesktopDir()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto text = UserConfigHome().getChildFile ("user-dirs.dirs").loadFileAsString();
    const auto desktop = UserDirFromText (text, "XDG_DESKTOP_DIR", home);
    return desktop != juce::File() ? desktop : home.getChildFile ("Desktop");
}
} // namespace platform
