/*
 * Looks for a sound settings program on PATH and starts it detached. findOnPath returns the first
 * executable match. launchDetached double-forks and reports whether the intermediate child exited
 * cleanly. OpenSoundSettings tries pavucontrol before gnome-control-center.
 */
#include "platform/SettingsLauncher.h"

#include <juce_core/juce_core.h>

#include <sys/wait.h>
#include <unistd.h>

namespace platform
{
namespace
{
juce::File findOnPath (const juce::String& program)
{
    // With PATH unset, /usr/bin and then /bin are searched.
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");

    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
    {
        // Relative entries are skipped, so a program is never picked up from the current folder.
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile (program);
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}

// Double fork: the intermediate child exits at once and is reaped here, so the
// settings program belongs to init and never lingers as our zombie.
bool launchDetached (const juce::File& program, const std::vector<const char*>& arguments)
{
    // argv is built before forking, with the full path as argv[0]; its pointers refer into
    // executable, which must outlive the execv in the grandchild.
    const auto executable = program.getFullPathName().toStdString();
    std::vector<char*> argv;
    argv.push_back (const_cast<char*> (executable.c_str()));
    for (auto* argument : arguments)
        argv.push_back (const_cast<char*> (argument));
    argv.push_back (nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        return false;

    if (child == 0)
    {
        ::setsid();
        if (::fork() == 0)
        {
            ::execv (executable.c_str(), argv.data());
            ::_exit (127);
        }
        ::_exit (0);
    }

    int status = 0;
    ::waitpid (child, &status, 0);
    // True means only that the intermediate child exited with 0; an execv failure in the
    // grandchild, which exits with 127, is not seen here.
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace

bool OpenSoundSettings()
{
    if (const auto pavucontrol = findOnPath ("pavucontrol"); pavucontrol != juce::File())
        return launchDetached (pavucontrol, {});

    if (const auto gnome = findOnPath ("gnome-control-center"); gnome != juce::File())
        return launchDetached (gnome, { "sound" });

    juce::Logger::writeToLog ("No sound settings program found (pavucontrol or gnome-control-center)");
    return false;
}
} // namespace platform
