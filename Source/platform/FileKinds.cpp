#include "platform/FileKinds.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace platform
{
bool IsRegularFile (const juce::File& file)
{
    struct stat info
    {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

juce::String RealPath (const juce::File& file)
{
    char resolved[PATH_MAX];

    if (::realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};

    return juce::String::fromUTF8 (resolved);
}
} // namespace platform
