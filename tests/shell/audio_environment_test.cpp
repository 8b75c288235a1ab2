/*
 * Tests for the shared audio device manager. The manager is created on the first
 * GetAudioDeviceManager call through a factory, which the fixture replaces with a fake. The
 * fixture controls the fake's device names, the device that fails to open and an open counter. The
 * name filter chooses the device that opens, but only at a reopen. Close, reopen and the recorder
 * close do nothing before first use and after ReleaseAudioDeviceManager. TearDown resets the
 * environment so each test starts with no manager.
 */
#include "FakeAudioDevice.h"
#include "shell/AppEnvironment.h"

#include <gtest/gtest.h>

namespace
{
class AudioEnvironmentTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    // Shared with every fake manager the factory makes, so settings changed after useDevices, such
    // as failingDevice, still reach the manager created on first use.
    std::shared_ptr<fake_audio::FakeAudioOptions> devices = std::make_shared<fake_audio::FakeAudioOptions>();
    int opens = 0;

    void SetUp() override
    {
        devices->realTime = false;
        devices->onOpen = [this] { ++opens; };
    }

    void useDevices (juce::StringArray names)
    {
        devices->deviceNames = std::move (names);
        // The factory only captures this; the manager is built at the first GetAudioDeviceManager
        // call, not here.
        SetAudioDeviceManagerFactoryForTesting ([this] { return std::make_unique<fake_audio::FakeAudioDeviceManager> (devices); });
    }

    static juce::String currentDeviceName()
    {
        auto* device = GetAudioDeviceManager()->getCurrentAudioDevice();
        return device != nullptr ? device->getName() : juce::String();
    }

    void TearDown() override { ResetEnvironmentForTesting(); }
};

TEST_F (AudioEnvironmentTest, FirstUseOpensTheDeviceThatMatchesTheFilterInAnyCase)
{
    useDevices ({ "Built-in Audio", "USB qd4 Microphone" });

    auto* first = GetAudioDeviceManager();
    ASSERT_NE (first, nullptr);
    // The filter in force before any SetDeviceNameFilter matches the lower-case "qd4", while the
    // other tests use "QD4", so matching ignores letter case.
    EXPECT_EQ (currentDeviceName(), "USB qd4 Microphone");

    // Recording the count after the first call lets the second call prove that the same manager
    // comes back without another device open.
    const int opensAfterFirst = opens;
    EXPECT_EQ (GetAudioDeviceManager(), first);
    EXPECT_EQ (opens, opensAfterFirst);
}

TEST_F (AudioEnvironmentTest, FilterTakesEffectOnlyAtTheNextReopen)
{
    useDevices ({ "Built-in Audio", "USB QD4 Microphone", "USB RL7 Receiver" });
    GetAudioDeviceManager();
    ASSERT_EQ (currentDeviceName(), "USB QD4 Microphone");

    SetDeviceNameFilter ("RL7");
    // Setting the filter leaves the open device as it is.
    EXPECT_EQ (currentDeviceName(), "USB QD4 Microphone");

    CloseAudioDevice();
    // After a close the manager still exists but has no current device.
    EXPECT_EQ (GetAudioDeviceManager()->getCurrentAudioDevice(), nullptr);

    ReopenAudioDevice();
    EXPECT_EQ (currentDeviceName(), "USB RL7 Receiver");

    SetDeviceNameFilter ("nothing like it");
    // With no name matching, the reopen falls back to the default device rather than leaving none
    // open.
    ReopenAudioDevice();
    EXPECT_EQ (currentDeviceName(), "Built-in Audio");
}

TEST_F (AudioEnvironmentTest, CloseAndReopenBeforeFirstUseCreateNothing)
{
    int created = 0;
    devices->deviceNames = { "A" };
    SetAudioDeviceManagerFactoryForTesting ([&] {
        ++created;
        return std::make_unique<fake_audio::FakeAudioDeviceManager> (devices);
    });

    CloseAudioDevice();
    ReopenAudioDevice();
    CloseRecorderAudioDevice();
    // Neither the factory ran nor a device opened, so these calls never create the manager
    // themselves.
    EXPECT_EQ (created, 0);
    EXPECT_EQ (opens, 0);
}

TEST_F (AudioEnvironmentTest, MatchingDeviceThatCannotOpenFallsBackToTheDefault)
{
    useDevices ({ "Built-in Audio", "USB QD4 Microphone" });
    devices->failingDevice = "USB QD4 Microphone";

    GetAudioDeviceManager();
    EXPECT_EQ (currentDeviceName(), "Built-in Audio");
}

TEST_F (AudioEnvironmentTest, RecorderCloseActsOnTheRegisteredManager)
{
    useDevices ({ "USB QD4 Microphone" });
    // The recorder is registered with the same manager, so its close shows on the shared one.
    SetRecorderDeviceManager (GetAudioDeviceManager());

    CloseRecorderAudioDevice();
    EXPECT_EQ (GetAudioDeviceManager()->getCurrentAudioDevice(), nullptr);
}

TEST_F (AudioEnvironmentTest, ReleaseClosesTheDeviceAndNothingComesBack)
{
    useDevices ({ "USB QD4 Microphone" });
    SetRecorderDeviceManager (GetAudioDeviceManager());

    // After release the getter returns null instead of building a new manager through the factory.
    ReleaseAudioDeviceManager();
    EXPECT_EQ (GetAudioDeviceManager(), nullptr);

    // Late callers during shutdown find nothing to act on.
    CloseAudioDevice();
    ReopenAudioDevice();
    CloseRecorderAudioDevice();
    EXPECT_EQ (GetAudioDeviceManager(), nullptr);
}
} // namespace
