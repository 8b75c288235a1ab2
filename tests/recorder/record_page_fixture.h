/*
 * Builds one recording page for a test on a fake shared audio device that plays only when pumped.
 * The page's alerts, clock and save dialog are replaced by fixture members that tests read and
 * set. The constructor installs the data root and the device factory before buildPage creates the
 * page. The destructor drops the page before undoing those hooks, so the page never outlives the
 * environment it was built on.
 */
#pragma once

#include "FakeAudioDevice.h"
#include "FixedPermissions.h"
#include "platform/Permissions.h"
#include "recorder/RecordPanel.h"
#include "recorder_test_support.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"

namespace recorder_test
{
// One alert the page asked to show, kept in place of a real message box so tests can compare its
// icon and texts.
struct ShownAlert
{
    juce::MessageBoxIconType icon;
    juce::String title, message, button;
};

/** The shared device is a pumped fake; alerts, the clock and the save dialog are recorders. */
class RecordPageFixture : public ::testing::Test
{
protected:
    RecordPageFixture()
    {
        data.createDirectory();
        SetAppRootsForTesting (data, temp.file ("resources"));
        // The fake runs only when pump is called, so each test decides exactly how many blocks
        // reach the recorder; onOpen counts every device open.
        audioOptions->realTime = false;
        audioOptions->onOpen = [this] { ++deviceOpens; };
        SetAudioDeviceManagerFactoryForTesting ([this] { return std::make_unique<fake_audio::FakeAudioDeviceManager> (audioOptions); });
    }

    ~RecordPageFixture() override
    {
        // The page goes first so its callbacks leave the shared device before the factory and
        // roots it was built on are reset.
        page.reset();
        ResetEnvironmentForTesting();
        SetAudioDeviceManagerFactoryForTesting ({});
        SetAppRootsForTesting ({}, {});
        platform::SetPermissionProviderForTesting (nullptr);
    }

    void buildPage()
    {
        page = std::make_unique<record_panel> (822, 238);
        auto& p = rec();
        p.connectAudioDevice(); // what the page's posted call does once the loop runs
        p.showAlert =
            [this] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message, const juce::String& button) {
                alerts.push_back ({ icon, title, message, button });
            };
        p.clock = [this] { return now; };
        p.chooseSaveFile = [this] { return chosenSavePath; };
    }

    recPanel& rec() { return page->get_rec_panel(); }

    // Null when the shared manager is not the fake or has no fake device yet; pump then does
    // nothing.
    fake_audio::FakeAudioDevice* device() const
    {
        auto* manager = dynamic_cast<fake_audio::FakeAudioDeviceManager*> (GetAudioDeviceManager());
        return manager != nullptr ? manager->fakeDevice() : nullptr;
    }

    void pump (int blocks)
    {
        if (auto* d = device())
            d->pump (blocks);
    }

    /** A click as the framework delivers it (the toggle flips first), handled at once. */
    void clickNow (juce::Button& b)
    {
        b.setToggleState (! b.getToggleState(), juce::dontSendNotification);
        rec().buttonClicked (&b);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TempFolder temp;
    juce::File data = temp.file ("data");
    juce::File wavFolder = data.getChildFile ("wav");
    // Shared with every fake manager the factory makes, so a test that changes it, numInputs for
    // one, affects the next device open.
    std::shared_ptr<fake_audio::FakeAudioOptions> audioOptions = std::make_shared<fake_audio::FakeAudioOptions>();
    int deviceOpens = 0;
    std::vector<ShownAlert> alerts;
    // A fixed time handed to the page as its clock, so take names come out the same in every run.
    juce::Time now { 2026, 2, 3, 9, 5, 7, 0, true };
    juce::String chosenSavePath;
    std::unique_ptr<record_panel> page;
};
} // namespace recorder_test
