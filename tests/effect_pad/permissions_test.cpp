/*
 * Tests for the platform permission queries. While a provider is installed,
 * getMacMicrophonePermission and hasListenEventAccess return its answers directly. TearDown
 * removes it, so the remaining tests reach the real checks: the microphone counts as authorised
 * (0), and a Wayland session or an unreachable display means no key listening.
 */
#include "FixedPermissions.h"
#include "effect_pad/HotKeyManager.h"
#include "platform/Permissions.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class PermissionsTest : public ::testing::Test
{
protected:
    void TearDown() override { platform::SetPermissionProviderForTesting (nullptr); }
};

TEST_F (PermissionsTest, AnswersComeFromTheProviderInPlace)
{
    for (const int status : { 0, 1, 2 })
    {
        SCOPED_TRACE (status);
        // The first argument is the listening answer and the second the microphone status, so only
        // status 0 grants listening.
        platform::SetPermissionProviderForTesting (std::make_shared<FixedPermissions> (status == 0, status));
        EXPECT_EQ (getMacMicrophonePermission(), status);
        EXPECT_EQ (hasListenEventAccess(), status == 0);
    }
}

TEST_F (PermissionsTest, TheSystemAlwaysAuthorisesTheMicrophone) { EXPECT_EQ (getMacMicrophonePermission(), 0); }

// Under Wayland, RECORD on XWayland would hear only a few windows' keys: no access.
TEST_F (PermissionsTest, AWaylandSessionCannotListenToKeys)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_SESSION_TYPE", {});
    ::setenv ("XDG_SESSION_TYPE", "wayland", 1);
    EXPECT_FALSE (hasListenEventAccess());
    ::setenv ("XDG_SESSION_TYPE", saved.toRawUTF8(), 1);
}

TEST_F (PermissionsTest, NoDisplayMeansNoListening)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    ::setenv ("DISPLAY", ":999", 1);
    EXPECT_FALSE (hasListenEventAccess());
    ::setenv ("DISPLAY", saved.toRawUTF8(), 1);
}
} // namespace
