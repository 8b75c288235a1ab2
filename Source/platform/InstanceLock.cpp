#include "platform/InstanceLock.h"
#include "platform/AppRoots.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{
InstanceLock::InstanceLock (const juce::String& name, const juce::File& fallbackFolder)
{
    auto folder = UserRuntimeDir();
    auto fileName = name + ".lock";

    if (folder == juce::File() || ! folder.isDirectory())
    {
        // A shared folder such as /tmp: one lock file per user.
        folder = fallbackFolder;
        fileName = name + "-" + juce::String (static_cast<juce::uint64> (::getuid())) + ".lock";
    }

    folder.createDirectory();
    lockFile = folder.getChildFile (fileName);

    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (fd < 0)
    {
        openError = juce::String (std::strerror (errno));
        return;
    }

    if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        heldElsewhere = errno == EWOULDBLOCK;
        if (! heldElsewhere)
            openError = juce::String (std::strerror (errno));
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
