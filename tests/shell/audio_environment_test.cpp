#include "shell/AppEnvironment.h"

#include <gtest/gtest.h>

namespace
{
/** What the fake devices did, shared by all of them. */
struct DeviceLog
{
    int opens = 0;
    juce::StringArray opened;
    juce::String failingDevice; // opening this one fails
};

class FakeDevice : public juce::AudioIODevice
{
public:
    FakeDevice (const juce::String& deviceName, DeviceLog& logToUse) : AudioIODevice (deviceName, "Fake"), log (logToUse) {}

    juce::StringArray getOutputChannelNames() override { return { "L", "R" }; }
    juce::StringArray getInputChannelNames() override { return { "L", "R" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 512 }; }
    int getDefaultBufferSize() override { return 512; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override
    {
        ++log.opens;
        if (getName() == log.failingDevice)
            return "device busy";
        log.opened.add (getName());
        isOpenNow = true;
        return {};
    }

    void close() override { isOpenNow = false; }
    bool isOpen() override { return isOpenNow; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return false; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 512; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 16; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 3; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    DeviceLog& log;
    bool isOpenNow = false;
};

class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    FakeDeviceType (juce::StringArray namesToUse, DeviceLog& logToUse)
        : AudioIODeviceType ("Fake"), names (std::move (namesToUse)), log (logToUse)
    {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return names; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override
    {
        return device == nullptr ? -1 : names.indexOf (device->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        const auto name = outputName.isNotEmpty() ? outputName : inputName;
        return names.contains (name) ? new FakeDevice (name, log) : nullptr;
    }

private:
    juce::StringArray names;
    DeviceLog& log;
};

class FakeManager : public juce::AudioDeviceManager
{
public:
    FakeManager (juce::StringArray namesToUse, DeviceLog& logToUse) : names (std::move (namesToUse)), log (logToUse) {}

    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override { types.add (new FakeDeviceType (names, log)); }

private:
    juce::StringArray names;
    DeviceLog& log;
};

class AudioEnvironmentTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    DeviceLog log;

    void useDevices (juce::StringArray names)
    {
        SetAudioDeviceManagerFactoryForTesting ([this, names] { return std::make_unique<FakeManager> (names, log); });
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
    EXPECT_EQ (currentDeviceName(), "USB qd4 Microphone");

    const int opensAfterFirst = log.opens;
    EXPECT_EQ (GetAudioDeviceManager(), first);
    EXPECT_EQ (log.opens, opensAfterFirst);
}

TEST_F (AudioEnvironmentTest, FilterTakesEffectOnlyAtTheNextReopen)
{
    useDevices ({ "Built-in Audio", "USB QD4 Microphone", "USB RL7 Receiver" });
    GetAudioDeviceManager();
    ASSERT_EQ (currentDeviceName(), "USB QD4 Microphone");

    SetDeviceNameFilter ("RL7");
    EXPECT_EQ (currentDeviceName(), "USB QD4 Microphone");

    CloseAudioDevice();
    EXPECT_EQ (GetAudioDeviceManager()->getCurrentAudioDevice(), nullptr);

    ReopenAudioDevice();
    EXPECT_EQ (currentDeviceName(), "USB RL7 Receiver");

    SetDeviceNameFilter ("nothing like it");
    ReopenAudioDevice();
    EXPECT_EQ (currentDeviceName(), "Built-in Audio");
}

TEST_F (AudioEnvironmentTest, CloseAndReopenBeforeFirstUseCreateNothing)
{
    int created = 0;
    SetAudioDeviceManagerFactoryForTesting ([&] {
        ++created;
        return std::make_unique<FakeManager> (juce::StringArray { "A" }, log);
    });

    CloseAudioDevice();
    ReopenAudioDevice();
    CloseRecorderAudioDevice();
    EXPECT_EQ (created, 0);
    EXPECT_EQ (log.opens, 0);
}

TEST_F (AudioEnvironmentTest, MatchingDeviceThatCannotOpenFallsBackToTheDefault)
{
    useDevices ({ "Built-in Audio", "USB QD4 Microphone" });
    log.failingDevice = "USB QD4 Microphone";

    GetAudioDeviceManager();
    EXPECT_EQ (currentDeviceName(), "Built-in Audio");
}

TEST_F (AudioEnvironmentTest, RecorderCloseActsOnTheRegisteredManager)
{
    useDevices ({ "USB QD4 Microphone" });
    SetRecorderDeviceManager (GetAudioDeviceManager());

    CloseRecorderAudioDevice();
    EXPECT_EQ (GetAudioDeviceManager()->getCurrentAudioDevice(), nullptr);
}

TEST_F (AudioEnvironmentTest, ReleaseClosesTheDeviceAndNothingComesBack)
{
    useDevices ({ "USB QD4 Microphone" });
    SetRecorderDeviceManager (GetAudioDeviceManager());

    ReleaseAudioDeviceManager();
    EXPECT_EQ (GetAudioDeviceManager(), nullptr);

    // Late callers during shutdown find nothing to act on.
    CloseAudioDevice();
    ReopenAudioDevice();
    CloseRecorderAudioDevice();
    EXPECT_EQ (GetAudioDeviceManager(), nullptr);
}
} // namespace
