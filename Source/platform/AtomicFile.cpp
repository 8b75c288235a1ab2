#include "platform/AtomicFile.h"
#include "platform/DiskWrite.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

bool isHex (const juce::String& text) { return text.isNotEmpty() && text.containsOnly ("0123456789abcdefABCDEF"); }

// Any target's: ".<name>.tmp-<hex>", or ".<stem>_temp<hex><ext>" of earlier versions.
bool isAnyTemporaryFile (const juce::String& name)
{
    if (! name.startsWithChar ('.'))
        return false;

    if (const auto at = name.lastIndexOf (".tmp-"); at >= 1 && isHex (name.substring (at + 5)))
        return true;

    const auto at = name.lastIndexOf ("_temp");
    if (at < 1)
        return false;

    const auto rest = name.substring (at + 5);
    const auto dot = rest.indexOfChar ('.');
    return isHex (dot < 0 ? rest : rest.substring (0, dot));
}

// Every start looks and almost never finds anything, so the folder is read by name only:
// a framework directory walk would ask the file system about every entry.
void removeMatching (const juce::File& folder, const std::function<bool (const juce::String&)>& isStale)
{
    DIR* entries = ::opendir (folder.getFullPathName().toRawUTF8());
    if (entries == nullptr)
        return;

    juce::StringArray stale;
    while (const auto* entry = ::readdir (entries))
        if (const auto name = juce::String::fromUTF8 (entry->d_name); isStale (name))
            stale.add (name);
    ::closedir (entries);

    // A folder is never a leftover, whatever its name.
    for (const auto& name : stale)
        if (const auto file = folder.getChildFile (name); ! file.isDirectory())
            file.deleteFile();
}

juce::Result failure (const char* step, int error)
{
    return juce::Result::fail (juce::String (step) + ": " + juce::String (std::strerror (error)));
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

TemporaryBeside::~TemporaryBeside() { discard(); }

void TemporaryBeside::discard()
{
    if (fd >= 0)
        ::close (fd);
    if (! path.empty())
        ::unlink (path.c_str());
    fd = -1;
    path.clear();
}

juce::Result TemporaryBeside::create (const juce::File& targetToReplace, const juce::String& prefix)
{
    discard();
    target = targetToReplace;
    lastError = 0;

    struct stat existing
    {};
    const bool replacing = ::stat (target.getFullPathName().toRawUTF8(), &existing) == 0;

    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        path = target.getParentDirectory()
                   .getChildFile (prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()))
                   .getFullPathName()
                   .toStdString();
        // New files get the usual permissions less the umask, as any other file the panel creates.
        fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (fd < 0 && errno != EEXIST)
            break;
    }

    if (fd < 0)
    {
        lastError = errno;
        path.clear();
        return failure ("cannot create a temporary file", lastError);
    }

    // A replaced file keeps its permissions.
    if (replacing && ::fchmod (fd, existing.st_mode & 07777) != 0)
    {
        lastError = errno;
        discard();
        return failure ("cannot set the temporary file's permissions", lastError);
    }

    return juce::Result::ok();
}

juce::File TemporaryBeside::file() const { return path.empty() ? juce::File() : juce::File (juce::String::fromUTF8 (path.c_str())); }

juce::Result TemporaryBeside::commit()
{
    if (fd < 0)
        return juce::Result::fail ("no temporary file");

    // Only what fsync confirms has reached the disk: a write the kernel accepted can still
    // fail on its way there.
    if (::fsync (fd) != 0)
    {
        lastError = errno;
        discard();
        return failure ("cannot flush", lastError);
    }

    const int closed = ::close (fd);
    fd = -1;

    if (closed != 0)
    {
        lastError = errno;
        discard();
        return failure ("cannot close", lastError);
    }

    if (::rename (path.c_str(), target.getFullPathName().toRawUTF8()) != 0)
    {
        lastError = errno;
        discard();
        return failure ("cannot replace the file", lastError);
    }

    path.clear();

    // The rename itself lives in the folder: flush it too, so that it survives a power cut.
    const int folder = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }

    return juce::Result::ok();
}

juce::Result ReplaceThroughTemporary (const juce::File& target, const juce::String& prefix, const TemporaryFiller& fill)
{
    TemporaryBeside temporary;

    if (const auto created = temporary.create (target, prefix); created.failed())
        return created;

    if (const auto filled = fill (temporary.descriptor(), temporary.file()); filled.failed())
        return filled;

    return temporary.commit();
}

juce::Result ReplaceFileContent (const juce::File& requestedTarget, const void* data, size_t size)
{
    const auto target = ResolveLinks (requestedTarget);

    return ReplaceThroughTemporary (target, temporaryPrefix (target), [data, size] (int fd, const juce::File&) {
        return WriteAllToDisk (fd, data, size) ? juce::Result::ok() : failure ("cannot write", errno);
    });
}

juce::Result ReplaceFileWithCopy (const juce::File& target, const juce::File& source, const juce::String& prefix)
{
    // Non-blocking, so that a FIFO put in the file's place cannot hold the caller; only a
    // regular file is copied.
    const int in = ::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (in < 0)
        return failure ("cannot open the source", errno);

    struct stat info
    {};
    if (::fstat (in, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (in);
        return juce::Result::fail ("the source is not a regular file");
    }

    const auto result = ReplaceThroughTemporary (target, prefix, [in, &info] (int fd, const juce::File&) {
        std::vector<char> buffer (1 << 16);
        juce::int64 copied = 0;

        for (;;)
        {
            const auto got = ::read (in, buffer.data(), buffer.size());

            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return failure ("cannot read the source", errno);
            if (got == 0)
                break;
            if (! WriteAllToDisk (fd, buffer.data(), (size_t) got))
                return failure ("cannot write", errno);

            copied += got;
        }

        // Every byte of the source, and the file holds exactly those: a source that changed
        // under the copy, or a write that went astray, fails the copy.
        struct stat written
        {};
        if (copied != (juce::int64) info.st_size || ::fstat (fd, &written) != 0 || written.st_size != (off_t) copied)
            return juce::Result::fail ("the copy's size differs from the source's");

        return juce::Result::ok();
    });

    ::close (in);
    return result;
}

juce::String TemporaryPrefixFor (const juce::File& target) { return temporaryPrefix (target); }

void RemoveStaleTemporaryFiles (const juce::File& target) { RemoveStaleTemporaryFiles (juce::Array<juce::File> { target }); }

void RemoveStaleTemporaryFiles (const juce::Array<juce::File>& requestedTargets)
{
    std::map<juce::String, juce::Array<juce::File>> targetsByFolder;
    for (const auto& requested : requestedTargets)
    {
        const auto target = ResolveLinks (requested);
        targetsByFolder[target.getParentDirectory().getFullPathName()].add (target);
    }

    for (const auto& [folderPath, targets] : targetsByFolder)
        removeMatching (juce::File (folderPath), [&targets = targets] (const juce::String& name) {
            for (const auto& target : targets)
                if (isTemporaryFileOf (name, target))
                    return true;
            return false;
        });
}

void RemoveStaleTemporaryFilesIn (const juce::File& folder) { removeMatching (folder, isAnyTemporaryFile); }

} // namespace platform
