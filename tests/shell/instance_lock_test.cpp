#include "platform/InstanceLock.h"
#include "shell_test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The runtime folder is left out, so that the lock falls back to the given folder.
class InstanceLockTest : public ::testing::Test
{
protected:
    TempFolder temp;
    juce::String savedRuntimeDir = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});

    void SetUp() override { ::unsetenv ("XDG_RUNTIME_DIR"); }
    void TearDown() override
    {
        if (savedRuntimeDir.isNotEmpty())
            ::setenv ("XDG_RUNTIME_DIR", savedRuntimeDir.toRawUTF8(), 1);
    }
};

TEST_F (InstanceLockTest, TheSharedFallbackNameCarriesTheUserId)
{
    platform::InstanceLock lock ("olvanqPanel", temp.folder);

    EXPECT_TRUE (lock.isHeld());
    EXPECT_EQ (lock.getLockFile(), temp.file ("olvanqPanel").getSiblingFile ("olvanqPanel-" + juce::String (::getuid()) + ".lock"));
}

TEST_F (InstanceLockTest, ASecondHolderSeesTheFirstAndItsProcessId)
{
    platform::InstanceLock first ("olvanqPanel", temp.folder);
    platform::InstanceLock second ("olvanqPanel", temp.folder);

    EXPECT_TRUE (first.isHeld());
    EXPECT_FALSE (second.isHeld());
    EXPECT_TRUE (second.anotherInstanceHoldsIt());
    EXPECT_EQ (first.getLockFile().loadFileAsString(), juce::String ((int) ::getpid()) + "\n");
    EXPECT_EQ (second.getHolderPid(), (long) ::getpid());
}

// The holder's file as another program (or a holder still writing it) may leave it: only
// a whole positive decimal number names a process.
TEST_F (InstanceLockTest, TheHolderPidIsReadOnlyFromAWholeNumber)
{
    const auto lockFile = temp.folder.getChildFile ("olvanqPanel-" + juce::String (::getuid()) + ".lock");
    const struct
    {
        const char* text;
        long pid;
    } cases[] = { { "4242\n", 4242 }, { "4242", 4242 }, { "", 0 },    { "\n", 0 },
                  { "42x\n", 0 },     { "-7\n", 0 },    { "0\n", 0 }, { "99999999999999999999999\n", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        ASSERT_TRUE (lockFile.replaceWithText (c.text, false, false, nullptr));
        // Another open of the file holds the lock, as another process would.
        const int holder = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR);
        ASSERT_GE (holder, 0);
        ASSERT_EQ (::flock (holder, LOCK_EX | LOCK_NB), 0);

        platform::InstanceLock lock ("olvanqPanel", temp.folder);
        EXPECT_TRUE (lock.anotherInstanceHoldsIt());
        EXPECT_EQ (lock.getHolderPid(), c.pid);
        ::close (holder);
    }
}

// A lock file nobody can open says nothing about other instances: the panel starts.
TEST_F (InstanceLockTest, AnUnopenableLockFileIsNoOtherInstance)
{
    ASSERT_TRUE (temp.folder.getChildFile ("olvanqPanel-" + juce::String (::getuid()) + ".lock").createDirectory());
    platform::InstanceLock lock ("olvanqPanel", temp.folder);

    EXPECT_FALSE (lock.isHeld());
    EXPECT_FALSE (lock.anotherInstanceHoldsIt());
    EXPECT_TRUE (lock.getOpenError().isNotEmpty());
}

// Something planted under the lock's name in the shared folder: a link (to a file that
// does not exist yet, or to one that does) creates nothing and changes nothing where it
// points, and neither it nor a FIFO becomes the lock; the panel starts without one.
TEST_F (InstanceLockTest, APlantedLinkOrFifoIsRefusedAndNothingIsCreatedThroughIt)
{
    const auto lockName = "olvanqPanel-" + juce::String (::getuid()) + ".lock";
    const auto planted = temp.folder.getChildFile (lockName);
    const auto victim = temp.folder.getChildFile ("victim");
    const auto existingVictim = temp.folder.getChildFile ("existing");

    struct Row
    {
        const char* what;
        std::function<void()> plant;
    };
    const Row rows[] = {
        { "dangling link",
          [&] { ASSERT_EQ (::symlink (victim.getFullPathName().toRawUTF8(), planted.getFullPathName().toRawUTF8()), 0); } },
        { "link to a file",
          [&] {
              ASSERT_TRUE (existingVictim.replaceWithText ("keep"));
              ASSERT_EQ (::symlink (existingVictim.getFullPathName().toRawUTF8(), planted.getFullPathName().toRawUTF8()), 0);
          } },
        { "fifo", [&] { ASSERT_EQ (::mkfifo (planted.getFullPathName().toRawUTF8(), 0600), 0); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        planted.deleteFile();
        row.plant();

        platform::InstanceLock lock ("olvanqPanel", temp.folder);

        EXPECT_FALSE (lock.isHeld());
        EXPECT_FALSE (lock.anotherInstanceHoldsIt());
        EXPECT_TRUE (lock.getOpenError().isNotEmpty());
        EXPECT_FALSE (victim.exists());
        if (existingVictim.exists())
        {
            EXPECT_EQ (existingVictim.loadFileAsString(), "keep");
        }
    }
}
} // namespace
