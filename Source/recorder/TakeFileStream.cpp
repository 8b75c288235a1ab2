/*
 * Writes a take straight to a file descriptor. Open creates or empties the file, and write sends
 * each block through platform::WriteAllToDisk while tracking position and the furthest written
 * end. The destructor syncs and then closes the file. The shared flag's exchange lets only the
 * first failure, from a write or from the sync, call the callback.
 */
#include "recorder/TakeFileStream.h"
#include "platform/DiskWrite.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::unique_ptr<TakeFileStream> TakeFileStream::Open (const juce::File& file, std::atomic<bool>& failedFlag,
                                                      std::function<void()> onFailure)
{
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    if (fd < 0)
        return nullptr;

    return std::unique_ptr<TakeFileStream> (new TakeFileStream (fd, failedFlag, std::move (onFailure)));
}

TakeFileStream::TakeFileStream (int descriptor, std::atomic<bool>& failedFlag, std::function<void()> onFailure)
    : fd (descriptor), failed (failedFlag), failureCallback (std::move (onFailure))
{}

TakeFileStream::~TakeFileStream()
{
    // A sync failure at close counts as a write failure; EINVAL, where the file cannot be synced,
    // does not.
    if (::fsync (fd) != 0 && errno != EINVAL && ! failed.exchange (true) && failureCallback)
        failureCallback();

    ::close (fd);
}

bool TakeFileStream::setPosition (juce::int64 newPosition)
{
    if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
        return false;

    position = newPosition;
    return true;
}

bool TakeFileStream::write (const void* data, size_t numBytes)
{
    if (platform::WriteAllToDisk (fd, data, numBytes))
    {
        position += (juce::int64) numBytes;
        // A write after seeking back leaves size at the furthest end: writing 4 bytes at position
        // 0 of a 1000-byte file keeps size at 1000.
        size = std::max (size, position);
        return true;
    }

    // Whatever part of the write went in is taken out again: the file keeps only whole
    // writes, and the header the writer rewrites then matches the data.
    [[maybe_unused]] const auto cut = ::ftruncate (fd, (off_t) size);
    ::lseek (fd, (off_t) position, SEEK_SET);

    if (! failed.exchange (true) && failureCallback)
        failureCallback();

    return false;
}
