#include "platform/InstanceLock.h"
#include "platform/AppRoots.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// The file holds the holder's process id in decimal and a line end.
long ReadPid (int fd)
{
    char text[24] {};
    const auto length = ::pread (fd, text, sizeof (text) - 1, 0);

    if (length <= 0)
        return 0;

    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol (text, &end, 10);
    return errno == 0 && end != text && (*end == '\n' || *end == '\0') && pid > 0 ? pid : 0;
}

bool WritePid (int fd)
{
    const auto text = std::to_string (static_cast<long> (::getpid())) + "\n";
    return ::ftruncate (fd, 0) == 0 && ::pwrite (fd, text.data(), text.size(), 0) == static_cast<ssize_t> (text.size());
}
} // namespace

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
        else
            holderPid = ReadPid (fd);
        ::close (fd);
        fd = -1;
        return;
    }

    // Without it the lock still works; a second start only cannot bring this window forward.
    if (! WritePid (fd))
        juce::Logger::writeToLog ("Cannot write the process id into the instance lock " + lockFile.getFullPathName() + " ("
                                  + juce::String (std::strerror (errno)) + ").");
    holderPid = static_cast<long> (::getpid());
}

InstanceLock::~InstanceLock()
{
    if (fd >= 0)
        ::close (fd);
}
} // namespace platform
