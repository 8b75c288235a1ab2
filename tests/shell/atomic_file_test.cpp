/*
 * Tests for the file-replacing helpers. ReplaceFileContent writes bytes to a target in full or not
 * at all, following symbolic links and keeping the target's permissions. ReplaceFileWithCopy does
 * the same from a source file. RemoveStaleTemporaryFiles clears the hidden leftovers named after
 * one or several targets. Failures are told apart by the prefix of the error text.
 * SetDiskWriteForTesting swaps the write call for the whole process so a full disk can be
 * simulated, and the test that sets it clears it again. Each test works in its own TempFolder and
 * ends by checking that no hidden file stays there.
 */
#include "platform/AtomicFile.h"
#include "platform/DiskWrite.h"
#include "shell_test_support.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Reads the target back through JUCE, so comparisons are on the text it holds after the call.
std::string contentOf (const juce::File& file) { return file.loadFileAsString().toStdString(); }

// Counts only regular files whose names start with a dot, without descending. The temporary files
// these tests expect are hidden names in the target's folder, so zero means none was left behind.
int hiddenFilesIn (const juce::File& folder) { return folder.findChildFiles (juce::File::findFiles, false, ".*").size(); }

TEST (ReplaceFileContent, ReplacesWholeAndKeepsPermissions)
{
    TempFolder temp;
    const auto file = temp.file ("set.ini");
    writeText (file, "old");
    // Sets a mode that differs from a freshly created file's, so finding it again after the
    // replace shows it was carried over to the new content.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0640), 0);

    ASSERT_TRUE (platform::ReplaceFileContent (file, "new", 3).wasOk());

    EXPECT_EQ (contentOf (file), "new");
    struct stat info
    {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // Masking with 07777 drops the file-type bits of st_mode, leaving only the permission, setuid,
    // setgid and sticky bits to compare.
    EXPECT_EQ (info.st_mode & 07777, 0640u);
    EXPECT_EQ (hiddenFilesIn (temp.folder), 0);
}

TEST (ReplaceFileContent, FollowsAChainOfLinksAndKeepsThem)
{
    TempFolder temp;
    const auto real = temp.file ("real.ini");
    writeText (real, "old");
    const auto middle = temp.file ("middle.ini");
    const auto link = temp.file ("link.ini");
    // The chain is link -> middle -> real, two hops deep. Both links must still be links
    // afterwards, so the new content went into real rather than a regular file replacing a link.
    ASSERT_TRUE (real.createSymbolicLink (middle, false));
    ASSERT_TRUE (middle.createSymbolicLink (link, false));

    ASSERT_TRUE (platform::ReplaceFileContent (link, "new", 3).wasOk());

    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (middle.isSymbolicLink());
    EXPECT_EQ (contentOf (real), "new");
}

TEST (ReplaceFileContent, AFailureSaysWhyAndLeavesNothingBehind)
{
    TempFolder temp;
    // A folder in the target's place makes the replacing step fail. The prefix names that step,
    // and the hidden-file count shows the temporary file written before it was removed.
    const auto folderInTheWay = temp.file ("set.ini");
    ASSERT_TRUE (folderInTheWay.createDirectory());

    const auto result = platform::ReplaceFileContent (folderInTheWay, "new", 3);

    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().startsWith ("cannot replace the file: "));
    EXPECT_TRUE (folderInTheWay.isDirectory());
    EXPECT_EQ (hiddenFilesIn (temp.folder), 0);

    // A missing parent folder fails earlier, at creating the temporary file, and gives a different
    // prefix.
    EXPECT_TRUE (platform::ReplaceFileContent (temp.file ("missing/set.ini"), "x", 1)
                     .getErrorMessage()
                     .startsWith ("cannot create a temporary file: "));
}

TEST (ReplaceFileContent, StaleTemporaryFilesOfOneTargetOnly)
{
    TempFolder temp;
    const auto file = temp.file ("set.ini");
    // For set.ini two name forms count as leftovers: ".set.ini.tmp-" plus a suffix, and
    // ".set_temp" plus a suffix plus the target's ".ini" extension. A leftover of another target
    // and an unrelated hidden file stay.
    for (auto* name : { ".set.ini.tmp-ab12", ".set_temp0F.ini", ".hotkey_cn.xml.tmp-1", ".other" })
        writeText (temp.file (name), "x");

    platform::RemoveStaleTemporaryFiles (file);

    EXPECT_FALSE (temp.file (".set.ini.tmp-ab12").exists());
    EXPECT_FALSE (temp.file (".set_temp0F.ini").exists());
    EXPECT_TRUE (temp.file (".hotkey_cn.xml.tmp-1").exists());
    EXPECT_TRUE (temp.file (".other").exists());
}

TEST (ReplaceFileContent, StaleTemporaryFilesOfSeveralTargetsInOneLook)
{
    TempFolder temp;
    for (auto* name : { ".set.ini.tmp-1", ".hotkey_cn.xml.tmp-2", ".hotkey_cn_temp3.xml", ".hotkey_en.xml.tmp-4", "set.ini", ".set_temp" })
        writeText (temp.file (name), "x");
    // A folder is never a leftover, whatever its name.
    ASSERT_TRUE (temp.file (".set.ini.tmp-folder").createDirectory());

    // One call with two targets clears each one's leftovers. hotkey_en.xml is not passed, so its
    // leftover stays, and ".set_temp" stays because it lacks the ".ini" ending.
    platform::RemoveStaleTemporaryFiles (juce::Array<juce::File> { temp.file ("set.ini"), temp.file ("hotkey_cn.xml") });

    EXPECT_FALSE (temp.file (".set.ini.tmp-1").exists());
    EXPECT_FALSE (temp.file (".hotkey_cn.xml.tmp-2").exists());
    EXPECT_FALSE (temp.file (".hotkey_cn_temp3.xml").exists());
    EXPECT_TRUE (temp.file (".hotkey_en.xml.tmp-4").exists()) << "not one of the targets";
    EXPECT_TRUE (temp.file ("set.ini").exists());
    EXPECT_TRUE (temp.file (".set_temp").exists()) << "lacks the target's extension";
    EXPECT_TRUE (temp.file (".set.ini.tmp-folder").isDirectory());
}

// The disk refuses a write (a full disk) part-way: neither a replacement nor a copy takes
// the target's place, the target keeps its content, and no temporary file stays. A copy
// of something that is not a regular file (a FIFO) is refused at once rather than waited on.
TEST (ReplaceFileContent, AFullDiskOrAFifoSourceLeavesTheTargetAsItWas)
{
    TempFolder temp;
    const auto target = temp.file ("effect.mp3");
    const auto source = temp.file ("source.bin");
    writeText (source, juce::String::repeatedString ("0123456789", 1000).toRawUTF8());
    ASSERT_EQ (::mkfifo (temp.file ("pipe.mp3").getFullPathName().toRawUTF8(), 0600), 0);

    int writes = 0;
    // The first write call writes at most 100 bytes and every later one fails with ENOSPC. Each
    // replace therefore gets a short write and then a failure part-way. `writes` is reset on each
    // pass so both passes see the same pattern.
    platform::SetDiskWriteForTesting ([&writes] (int fd, const void* data, size_t size) -> ssize_t {
        if (writes++ == 0)
            return ::write (fd, data, std::min<size_t> (size, 100));
        errno = ENOSPC;
        return -1;
    });

    for (const bool copy : { false, true })
    {
        SCOPED_TRACE (copy ? "copy" : "content");
        writes = 0;
        writeText (target, "old");
        // Both the 5000 bytes and the 10000-byte source exceed the 100 bytes the first call lets
        // through, so each replace needs a second write, and that write fails.
        const std::string bytes (5000, 'x');
        // ReplaceFileWithCopy takes its temporary-name prefix from the caller. TemporaryPrefixFor
        // supplies the one tied to this target.
        const auto result = copy ? platform::ReplaceFileWithCopy (target, source, platform::TemporaryPrefixFor (target))
                                 : platform::ReplaceFileContent (target, bytes.data(), bytes.size());

        EXPECT_TRUE (result.getErrorMessage().startsWith ("cannot write: ")) << result.getErrorMessage();
        EXPECT_EQ (contentOf (target), "old");
        EXPECT_EQ (hiddenFilesIn (temp.folder), 0);
    }

    // Restores the real write before the FIFO and success checks below.
    platform::SetDiskWriteForTesting ({});

    // Nothing writes to this FIFO, so reading from it would block the test. A failed result shows
    // the non-regular source was refused.
    EXPECT_TRUE (platform::ReplaceFileWithCopy (target, temp.file ("pipe.mp3"), ".x.tmp-").failed());
    EXPECT_EQ (contentOf (target), "old");
    // After the simulated failures an ordinary copy still succeeds and replaces the whole target.
    EXPECT_TRUE (platform::ReplaceFileWithCopy (target, source, platform::TemporaryPrefixFor (target)).wasOk());
    EXPECT_EQ (contentOf (target), contentOf (source));
    EXPECT_EQ (hiddenFilesIn (temp.folder), 0);
}
} // namespace
