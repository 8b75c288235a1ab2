#include "platform/InstanceLock.h"
#include "shell_test_support.h"

#include <cstdlib>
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

TEST_F (InstanceLockTest, ASecondHolderSeesTheFirst)
{
    platform::InstanceLock first ("olvanqPanel", temp.folder);
    platform::InstanceLock second ("olvanqPanel", temp.folder);

    EXPECT_TRUE (first.isHeld());
    EXPECT_FALSE (second.isHeld());
    EXPECT_TRUE (second.anotherInstanceHoldsIt());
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
} // namespace
