#include "platform/InstanceLock.h"
#include "platform/AppRoots.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

    // In a shared folder anyone can plant a link or a FIFO under our name: a link is never
    // followed (no file gets created where it points), and only a regular file of this user
    // serves as the lock. Non-blocking, so that a FIFO cannot hold the start up.
    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);

    if (fd < 0)
    {
        openError = juce::String (std::strerror (errno));
        return;
    }

    struct stat info
    {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_uid != ::getuid())
    {
        openError = "the lock file is not a regular file of this user";
        ::close (fd);
        fd = -1;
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
