#include "platform/InstanceLock.h"
#include "platform/AppRoots.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{
InstanceLock::InstanceLock (const juce::String& name, const juce::File& fallbackFolder)
{
    auto folder = UserRuntimeDir();

    if (folder == juce::File() || ! folder.isDirectory())
        folder = fallbackFolder;

    folder.createDirectory();
    lockFile = folder.getChildFile (name + ".lock");

    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (fd >= 0 && ::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (fd);
        fd = -1;
    }
}

InstanceLock::~InstanceLock()
{
    if (fd >= 0)
        ::close (fd);
}
} // namespace platform
