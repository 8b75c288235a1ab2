// A microphone whose node the user may not open (no udev rule): the library says so
// through its status and its entry point, and stops saying so once the microphone
// opens or goes away.
#include "hid_library_fixture.h"

#include "device_link/HardApi.h"

#include <algorithm>

namespace
{
using Statuses = std::vector<std::pair<int, int>>;

const std::pair<int, int> kRefused { HID_STATUS_NO_PERMISSION, 1 };
const std::pair<int, int> kNoLongerRefused { HID_STATUS_NO_PERMISSION, 0 };

int noPermissionThroughTable()
{
    HardApi api;
    hid_FillHardApi (api);
    return api.hid_GetNoPermission();
}
} // namespace

TEST_F (HidLibraryTest, ARefusedMicrophoneIsReportedUntilItIsPluggedInAgainWithTheRule)
{
    ScriptedMic mic (*manager, 0x12E5);
    const auto refused = mic.plugIn (hid::kHidErrorNotPermitted);
    hid_Init();
    loop.advance (1000);

    EXPECT_EQ (statuses, Statuses { kRefused });
    EXPECT_EQ (hid_GetNoPermission(), 1);
    EXPECT_EQ (noPermissionThroughTable(), 1);
    EXPECT_FALSE (hid_GetReader()->isConnected());
    EXPECT_EQ (manager->timesOpened (refused), 0);

    // The same node announced again is no news.
    hid_GetReader()->transport().HidDeviceAdded (refused);
    EXPECT_EQ (statuses, Statuses { kRefused });

    // The rule installed, the microphone is unplugged and plugged in again.
    mic.unplug();
    loop.drain();
    EXPECT_EQ (statuses, (Statuses { kRefused, kNoLongerRefused }));
    EXPECT_EQ (hid_GetNoPermission(), 0);

    statuses.clear();
    mic.plugIn();
    loop.advance (1000);
    ASSERT_FALSE (statuses.empty());
    EXPECT_EQ (statuses.front(), (std::pair<int, int> { HID_STATUS_CONNECTED, 0 }));
    EXPECT_EQ (std::count (statuses.begin(), statuses.end(), kNoLongerRefused), 0);
    EXPECT_TRUE (hid_GetReader()->engine().IsLinked());
    EXPECT_EQ (noPermissionThroughTable(), 0);
}

TEST_F (HidLibraryTest, OnlyAMissingPermissionIsReportedAsOne)
{
    hid_Init();
    loop.drain();

    for (const auto failure : { hid::kHidErrorNoDevice, hid::kHidErrorIo, hid::kHidErrorUnavailable })
    {
        ScriptedHidManager::DeviceSpec spec;
        spec.openResult = failure;
        manager->plugIn (spec);
        loop.drain();
        EXPECT_TRUE (statuses.empty()) << std::hex << failure;
        EXPECT_EQ (hid_GetNoPermission(), 0) << std::hex << failure;
    }
}

TEST_F (HidLibraryTest, AClosedLibraryForgetsARefusalAndANewStartFindsItAgain)
{
    ScriptedMic mic (*manager, 0x12E5);
    mic.plugIn (hid::kHidErrorNotPermitted);
    hid_Init();
    loop.advance (1000);
    ASSERT_EQ (hid_GetNoPermission(), 1);

    hid_Close();
    loop.drain();
    EXPECT_EQ (hid_GetNoPermission(), 0);

    statuses.clear();
    hid_Init();
    loop.drain();
    EXPECT_EQ (statuses, Statuses { kRefused });
    EXPECT_EQ (hid_GetNoPermission(), 1);
}
