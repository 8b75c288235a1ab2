/*
 * Every write of a file goes through one function that calls write(2) unless a test has stored its
 * own write in a function-local static. A loop built on that function writes whole buffers.
 */
#include "platform/DiskWrite.h"

#include <cerrno>
#include <unistd.h>

namespace platform
{
namespace
{
std::function<ssize_t (int, const void*, size_t)>& testWrite()
{
    static std::function<ssize_t (int, const void*, size_t)> write;
    return write;
}
} // namespace

ssize_t WriteToDisk (int fd, const void* data, size_t size)
{
    if (auto& write = testWrite())
        return write (fd, data, size);

    return ::write (fd, data, size);
}

bool WriteAllToDisk (int fd, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = WriteToDisk (fd, bytes, size);

        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }

        // A zero-byte write with no error would make the loop spin forever, so it is reported as a
        // full disk and callers can still build their message from errno.
        if (written == 0)
        {
            errno = ENOSPC;
            return false;
        }

        bytes += written;
        size -= static_cast<size_t> (written);
    }

    return true;
}

void SetDiskWriteForTesting (std::function<ssize_t (int, const void*, size_t)> write) { testWrite() = std::move (write); }
} // namespace platform
