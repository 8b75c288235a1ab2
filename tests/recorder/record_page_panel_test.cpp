// The recording page inside the main panel: its place, and the device life cycle around a take.
#include "FakeAudioDevice.h"
#include "main_panel_fixture.h"
#include "recorder/RecordPanel.h"
#include "recorder_test_support.h"

namespace
{
// Puts the recording page inside the main panel, on the same pumped fake device, with opens
// counted and alerts only counted.
class RecordPageInPanel : public MainPanelTest
{
protected:
    void SetUp() override
    {
        MainPanelTest::SetUp();
        audioOptions->realTime = false;
        audioOptions->onOpen = [this] { ++deviceOpens; };
        // The factory must be in place before build, which creates the page that opens the shared
        // device.
        SetAudioDeviceManagerFactoryForTesting ([this] { return std::make_unique<fake_audio::FakeAudioDeviceManager> (audioOptions); });
    }

    void buildPanel()
    {
        build();
        rec().showAlert = [this] (auto, const auto&, const auto&, const auto&) { ++alerts; };
    }

    // Dereferenced without a check, so it relies on page one being a record_panel, which
    // IsPageOneAndStartsDisabled confirms.
    record_panel& page() { return *dynamic_cast<record_panel*> (panel->page_component (1)); }
    recPanel& rec() { return page().get_rec_panel(); }

    void pump (int blocks)
    {
        if (auto* audio = dynamic_cast<fake_audio::FakeAudioDeviceManager*> (GetAudioDeviceManager()))
            if (auto* d = audio->fakeDevice())
                d->pump (blocks);
    }

    // Flips the toggle and then calls the handler, as a framework click does, and fails the test
    // unless a take is being written.
    void startTake()
    {
        auto& b = rec().record_btn();
        b.setToggleState (true, juce::dontSendNotification);
        rec().buttonClicked (&b);
        ASSERT_TRUE (rec().get_recorder().isWriting());
    }

    std::shared_ptr<fake_audio::FakeAudioOptions> audioOptions = std::make_shared<fake_audio::FakeAudioOptions>();
    int deviceOpens = 0;
    int alerts = 0;
};

TEST_F (RecordPageInPanel, IsPageOneAndStartsDisabled)
{
    buildPanel();
    EXPECT_NE (dynamic_cast<record_panel*> (panel->page_component (1)), nullptr);
    EXPECT_FALSE (page().isEnabled());
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (186, 328, 822, 238));
    ASSERT_TRUE (DrainMessages());
    EXPECT_GE (deviceOpens, 1); // the page opens the shared device once the loop runs

    click (panel->nav_btn (1));
    EXPECT_EQ (panel->get_current_page(), 1);
    EXPECT_TRUE (page().isVisible());
}

TEST_F (RecordPageInPanel, TheDeviceIsNotReopenedUnderATake)
{
    buildPanel();
    connect ("QD4", blockWith ({}));
    ASSERT_TRUE (page().isEnabled());
    startTake();
    pump (4);
    const auto opens = deviceOpens;

    // Asked to open the device while a take runs, the panel must leave the device and the take
    // alone.
    panel->open_when_device_on();

    EXPECT_EQ (deviceOpens, opens);
    EXPECT_TRUE (rec().get_recorder().isWriting());
    pump (2);
    rec().stopIfRecording();
    // Four blocks before the reopen request and two after make 6 × 512 frames, which shows the
    // take was never interrupted.
    EXPECT_EQ (recorder_test::Decode (juce::File (rec().get_wav_path())).length, 6 * 512);

    panel->open_when_device_on(); // and reopened once no take runs
    EXPECT_EQ (deviceOpens, opens + 1);
}

// Once the page is disabled its stop button cannot be clicked: the take must end with it.
TEST_F (RecordPageInPanel, TakesEndCompleteWhenTheDeviceOrItsWirelessLinkGoes)
{
    struct Row
    {
        const char* model;
        int finalStatus;
    };

    buildPanel();

    // Each row ends its take a different way, by a disconnect or by the link-state status, and
    // both must leave the page disabled with the take closed.
    for (const auto row : { Row { "QD4", HID_STATUS_DISCONNECTED }, Row { "RL7", HID_STATUS_LINK_STATE } })
    {
        SCOPED_TRACE (row.model);
        connect (row.model, blockWith ({ { 26, 1 } }));
        ASSERT_TRUE (page().isEnabled());
        startTake();
        pump (5);

        DeviceDouble::block = blockWith ({ { 26, 0 } });
        status (row.finalStatus);

        EXPECT_FALSE (page().isEnabled());
        EXPECT_FALSE (rec().get_recorder().isWriting());
        EXPECT_EQ (rec().get_recording_state(), 0);
        // Five pumped blocks of 512 frames: every block delivered before the status change is in
        // the finished FLAC file.
        EXPECT_EQ (recorder_test::Decode (juce::File (rec().get_flac_path())).length, 5 * 512);
        // Disconnects before the next row, so that row's connect starts from a disconnected
        // device.
        status (HID_STATUS_DISCONNECTED);
    }
}
} // namespace
