#pragma once

#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace platform
{
/** One write(2) to a file descriptor. Every write of a file the panel must not lose goes
    through here, so that tests can make the disk fill up at a chosen byte. */
ssize_t WriteToDisk (int fd, const void* data, size_t size);

/** Writes all bytes, resuming after a short write or a signal; false with errno set when
    the disk refuses any of them. */
bool WriteAllToDisk (int fd, const void* data, size_t size);

/** Puts a write of the test's own in place of write(2); an empty function restores it. Set
    it only while no file is being written. */
void SetDiskWriteForTesting (std::function<ssize_t (int fd, const void* data, size_t size)> write);
} // namespace platform
