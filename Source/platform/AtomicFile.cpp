#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// Temporary files are named after their target so that stale ones can be found again.
juce::String temporaryPrefix (const juce::File& target) { return "." + target.getFileName() + ".tmp-"; }

// Ours, and those of earlier versions, which wrote through JUCE's hidden temporary files
// (".<stem>_temp<hex><ext>").
bool isTemporaryFileOf (const juce::String& name, const juce::File& target)
{
    if (name.startsWith (temporaryPrefix (target)))
        return true;

    const auto earlierStart = "." + target.getFileNameWithoutExtension() + "_temp";
    const auto earlierEnd = target.getFileExtension();
    return name.length() >= earlierStart.length() + earlierEnd.length() && name.startsWith (earlierStart) && name.endsWith (earlierEnd);
}

juce::Result failure (const char* step, int error)
{
    return juce::Result::fail (juce::String (step) + ": " + juce::String (std::strerror (error)));
}

bool writeAll (int fd, const char* bytes, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, bytes, size);

        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }

        bytes += written;
        size -= static_cast<size_t> (written);
    }

    return true;
}
} // namespace

juce::File ResolveLinks (const juce::File& file)
{
    auto resolved = file;

    // Bounded like the kernel's own limit, so that a loop of links ends.
    for (int hops = 0; hops < 40 && resolved.isSymbolicLink(); ++hops)
        resolved = resolved.getLinkedTarget();

    return resolved;
}

juce::Result ReplaceFileContent (const juce::File& requestedTarget, const void* data, size_t size)
{
    const auto target = ResolveLinks (requestedTarget);
    const auto targetPath = target.getFullPathName().toStdString();

    struct stat existing
    {};
    const bool replacing = ::stat (targetPath.c_str(), &existing) == 0;

    std::string temporary;
    int fd = -1;

    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        temporary = target.getParentDirectory()
                        .getChildFile (temporaryPrefix (target) + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()))
                        .getFullPathName()
                        .toStdString();
        // New files get the usual permissions less the umask, as any other file the panel creates.
        fd = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (fd < 0 && errno != EEXIST)
            break;
    }

    if (fd < 0)
        return failure ("cannot create a temporary file", errno);

    const auto discard = [&temporary, fd] (const char* step) {
        const int error = errno;
        ::close (fd);
        ::unlink (temporary.c_str());
        return failure (step, error);
    };

    // A replaced file keeps its permissions.
    if (replacing && ::fchmod (fd, existing.st_mode & 07777) != 0)
        return discard ("cannot set the temporary file's permissions");

    if (! writeAll (fd, static_cast<const char*> (data), size))
        return discard ("cannot write");

    if (::fsync (fd) != 0)
        return discard ("cannot flush");

    if (::close (fd) != 0)
    {
        const int error = errno;
        ::unlink (temporary.c_str());
        return failure ("cannot close", error);
    }

    if (::rename (temporary.c_str(), target.getFullPathName().toRawUTF8()) != 0)
    {
        const int error = errno;
        ::unlink (temporary.c_str());
        return failure ("cannot replace the file", error);
    }

    // The rename itself lives in the folder: flush it too, so that it survives a power cut.
    const int folder = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }

    return juce::Result::ok();
}

void RemoveStaleTemporaryFiles (const juce::File& target) { RemoveStaleTemporaryFiles (juce::Array<juce::File> { target }); }

void RemoveStaleTemporaryFiles (const juce::Array<juce::File>& requestedTargets)
{
    std::map<juce::String, juce::Array<juce::File>> targetsByFolder;
    for (const auto& requested : requestedTargets)
    {
        const auto target = ResolveLinks (requested);
        targetsByFolder[target.getParentDirectory().getFullPathName()].add (target);
    }

    // Every start looks and almost never finds anything, so the folder is read by name
    // only: a framework directory walk would ask the file system about every entry.
    for (const auto& [folderPath, targets] : targetsByFolder)
    {
        DIR* folder = ::opendir (folderPath.toRawUTF8());
        if (folder == nullptr)
            continue;

        juce::StringArray stale;
        while (const auto* entry = ::readdir (folder))
        {
            const auto name = juce::String::fromUTF8 (entry->d_name);
            for (const auto& target : targets)
                if (isTemporaryFileOf (name, target))
                {
                    stale.add (name);
                    break;
                }
        }
        ::closedir (folder);

        for (const auto& name : stale)
            if (const auto file = juce::File (folderPath).getChildFile (name); ! file.isDirectory())
                file.deleteFile();
    }
}
} // namespace platform
