/*
 * Opens a path for reading only when fstat on the opened descriptor shows a regular file, and
 * wraps that descriptor in an input stream that owns it and reads by absolute offset. Two small
 * helpers stat or resolve a path.
 */
#include "platform/FileKinds.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
/** Reads an open descriptor of a regular file, which it owns. */
class RegularFileStream : public juce::InputStream
{
public:
    RegularFileStream (int descriptor, juce::int64 size) : fd (descriptor), length (size) {}
    ~RegularFileStream() override { ::close (fd); }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        // Clamps instead of failing: seeking to 500 in a 100-byte file lands at 100, where
        // isExhausted is true and read returns 0.
        position = juce::jlimit ((juce::int64) 0, length, newPosition);
        return true;
    }

    int read (void* destination, int maxBytes) override
    {
        if (maxBytes <= 0)
            return 0;

        for (;;)
        {
            // pread reads at the stream's own position, so the descriptor's offset is neither used
            // nor moved.
            const auto got = ::pread (fd, destination, (size_t) maxBytes, (off_t) position);

            if (got < 0 && errno == EINTR)
                continue;
            // End of file and a read error both come back as 0 bytes read.
            if (got <= 0)
                return 0;

            position += got;
            return (int) got;
        }
    }

private:
    int fd;
    juce::int64 length;
    juce::int64 position = 0;
};
} // namespace

std::unique_ptr<juce::InputStream> OpenRegularFileForReading (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return nullptr;

    struct stat info
    {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (fd);
        return nullptr;
    }

    // The size is taken once, here, and getTotalLength keeps reporting it even if the file changes
    // later.
    return std::make_unique<RegularFileStream> (fd, (juce::int64) info.st_size);
}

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
