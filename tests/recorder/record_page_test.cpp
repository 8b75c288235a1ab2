/*
 * Drives the recording page through clicks and pumped blocks and checks what the user would see.
 * That covers which buttons are enabled and which pictures they show, the files a take leaves,
 * alerts in either language, the microphone permission and device checks, and the page's teardown.
 * Each test builds the page with buildPage, clicks with clickNow and advances audio with pump.
 * Every take length is therefore a whole number of 512-frame blocks.
 */
#include "MessageDrain.h"
#include "record_page_fixture.h"

using namespace recorder_test;

namespace
{
using Fixture = RecordPageFixture;

// A snapshot of the four buttons' enabled states and of the picture folders of record and pause,
// compared as one value so that a failure prints the whole state.
struct ButtonsSeen
{
    bool recordEnabled, pauseEnabled, playEnabled, saveEnabled;
    juce::String recordFolder, pauseFolder;

    bool operator== (const ButtonsSeen& o) const
    {
        return recordEnabled == o.recordEnabled && pauseEnabled == o.pauseEnabled && playEnabled == o.playEnabled
               && saveEnabled == o.saveEnabled && recordFolder == o.recordFolder && pauseFolder == o.pauseFolder;
    }
};

// Lets gtest print a ButtonsSeen when an EXPECT_EQ on it fails.
std::ostream& operator<< (std::ostream& os, const ButtonsSeen& b)
{
    return os << "rec " << b.recordEnabled << " pause " << b.pauseEnabled << " play " << b.playEnabled << " save " << b.saveEnabled << " "
              << b.recordFolder << " " << b.pauseFolder;
}

class RecordPage : public Fixture
{
protected:
    // Reads the page's live state on each call, so it reflects whatever the last click left.
    ButtonsSeen seen()
    {
        return { rec().record_btn().isEnabled(),
                 rec().pause_btn().isEnabled(),
                 rec().play_btn().isEnabled(),
                 rec().save_btn().isEnabled(),
                 rec().picture_folder (rec().record_btn()),
                 rec().picture_folder (rec().pause_btn()) };
    }
};

TEST_F (RecordPage, ButtonsAndFilesThroughStartPauseResumeStopAndPlay)
{
    buildPage();
    // Before any take only record can be pressed; play and save wait for a finished take.
    const auto untouched = ButtonsSeen { true, false, false, false, "record/rec/", "record/pause/" };
    EXPECT_EQ (seen(), untouched);
    EXPECT_TRUE (rec().get_live_view().isVisible());
    EXPECT_FALSE (rec().get_take_view().isVisible());

    clickNow (rec().record_btn());
    // Record now shows its stop picture and pause becomes available.
    EXPECT_EQ (seen(), (ButtonsSeen { true, true, false, false, "record/stop/", "record/pause/" }));
    EXPECT_EQ (rec().get_recording_state(), 1);
    pump (10);

    clickNow (rec().pause_btn());
    // While paused, the pause button shows its resume picture; the second click turns it back.
    EXPECT_EQ (seen(), (ButtonsSeen { true, true, false, false, "record/stop/", "record/Resume/" }));
    pump (7);

    clickNow (rec().pause_btn());
    EXPECT_EQ (seen(), (ButtonsSeen { true, true, false, false, "record/stop/", "record/pause/" }));
    pump (5);

    // Stopping enables play and save and swaps the live view for the take view.
    clickNow (rec().record_btn());
    EXPECT_EQ (seen(), (ButtonsSeen { true, false, true, true, "record/rec/", "record/pause/" }));
    EXPECT_EQ (rec().get_recording_state(), 0);
    EXPECT_FALSE (rec().get_live_view().isVisible());
    EXPECT_TRUE (rec().get_take_view().isVisible());

    // No button of the page is ever left showing its "on" picture.
    for (auto* b : { &rec().record_btn(), &rec().pause_btn(), &rec().play_btn(), &rec().save_btn() })
        EXPECT_FALSE (b->getToggleState());

    // The name comes from the fixture's fixed clock, so it is the same in every run.
    const auto wav = wavFolder.getChildFile ("data23957.wav");
    const auto flac = wavFolder.getChildFile ("data23957.flac");
    EXPECT_EQ (rec().get_wav_path(), wav.getFullPathName());
    EXPECT_EQ (Decode (wav).length, 15 * 512); // the paused blocks are not in the take
    EXPECT_EQ (Decode (flac).length, 15 * 512);
    // The take view's range ends at the take's duration: 15 × 512 = 7680 frames, and 7680 / 48000
    // = 0.16 s.
    EXPECT_NEAR (rec().get_take_view().getRangeEnd(), 15 * 512 / 48000.0, 1e-9);

    // Play starts from 0; play while playing stops.
    auto& transport = rec().get_transport();
    // Moved ahead of the start, so the check below shows that play rewinds to 0.
    transport.setPosition (0.1);
    clickNow (rec().play_btn());
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_LT (transport.getCurrentPosition(), 0.05);
    clickNow (rec().play_btn());
    EXPECT_FALSE (transport.isPlaying());
}

// The disk fills up during a take: the page stops it as the stop button would, says so in
// the user's language, and offers nothing of it to play or save; the take view shows its
// empty state. The next take works again.
TEST_F (RecordPage, ATakeCutShortByAFullDiskStopsWithAnAlertAndIsNotOffered)
{
    const struct
    {
        int language;
        const char* title;
        const char* message;
    } rows[] = {
        { 1,
          "Error",
          "Recording stopped: the recording could not be written to the disk, which may be full. The incomplete take cannot be "
          "played or saved." },
        { 0, "错误", "录音已停止：无法把录音写入磁盘，磁盘可能已满。这段不完整的录音无法播放或保存。" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.language);
        SetLanguage (row.language);
        buildPage();
        alerts.clear();

        {
            // Only files ending in .wav run out of space, after 20000 more bytes, so the failure
            // comes from the WAV writer alone.
            FullDisk disk (20000, ".wav");
            clickNow (rec().record_btn());
            ASSERT_TRUE (rec().get_recorder().isWriting());

            // Fed until the writer thread has met the full disk; the deadline only ends a
            // test whose writer never writes.
            const auto deadline = juce::Time::getMillisecondCounter() + 60000;
            // Pumping continues until the hooked write has refused at least once, however long the
            // writer thread takes.
            while (! disk.refused && juce::Time::getMillisecondCounter() < deadline)
            {
                pump (4);
                juce::Thread::sleep (5);
            }
            ASSERT_TRUE (disk.refused);

            // The alert reaches the recorder through the message loop, so messages are dispatched
            // until one has been recorded.
            ASSERT_TRUE (DispatchUntil ([this] { return ! alerts.empty(); }));
            ASSERT_TRUE (DrainMessages()); // a second alert would be posted by now
        }

        // Checked after FullDisk is gone, so writes are normal again; one failed take must give
        // exactly one alert.
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (alerts[0].title, juce::String::fromUTF8 (row.title));
        EXPECT_EQ (alerts[0].message, juce::String::fromUTF8 (row.message));

        // Back to the untouched state: play and save stay off because nothing of the cut take is
        // offered.
        EXPECT_EQ (seen(), (ButtonsSeen { true, false, false, false, "record/rec/", "record/pause/" }));
        EXPECT_EQ (rec().get_recording_state(), 0);
        EXPECT_FALSE (rec().get_recorder().isWriting());
        EXPECT_TRUE (rec().get_take_view().isVisible());
        EXPECT_EQ (rec().get_transport().getTotalLength(), 0.0) << "nothing loaded to play";
        // The cut take's FLAC file is not left on disk.
        EXPECT_FALSE (juce::File (rec().get_flac_path()).exists());

        // A take after the failure records three blocks normally and raises no further alert.
        clickNow (rec().record_btn());
        pump (3);
        clickNow (rec().record_btn());
        EXPECT_EQ (alerts.size(), 1u);
        EXPECT_TRUE (rec().play_btn().isEnabled());
        EXPECT_EQ (Decode (juce::File (rec().get_flac_path())).length, 3 * 512);
    }
}

TEST_F (RecordPage, StartingEmptiesTheWavFolderAndNamesTheTakeFromTheClock)
{
    // A subfolder with a file, an unrelated wav and a hidden file show what starting a take
    // removes.
    wavFolder.getChildFile ("sub").createDirectory();
    wavFolder.getChildFile ("sub/old.txt").replaceWithText ("x");
    wavFolder.getChildFile ("other.wav").replaceWithText ("x");
    wavFolder.getChildFile (".hidden").replaceWithText ("x");
    buildPage();

    clickNow (rec().record_btn());
    EXPECT_TRUE (rec().get_recorder().isWriting());
    pump (2);
    clickNow (rec().record_btn());

    juce::StringArray names;
    for (const auto& f : wavFolder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        names.add (f.getFileName());
    names.sort (false);
    // The folder's files, hidden and nested ones included, are gone while the subfolder itself
    // stays, next to the new take's two files.
    EXPECT_EQ (names, juce::StringArray ({ "data23957.flac", "data23957.wav", "sub" }));

    // The next take replaces this one, even under the same name.
    clickNow (rec().record_btn());
    pump (4);
    clickNow (rec().record_btn());
    // 4 × 512 frames: the second take replaced the first, two-block take under the same name.
    EXPECT_EQ (Decode (wavFolder.getChildFile ("data23957.wav")).length, 4 * 512);
    EXPECT_NEAR (rec().get_take_view().getRangeEnd(), 4 * 512 / 48000.0, 1e-9);
}

TEST_F (RecordPage, MicrophonePermissionBranches)
{
    struct Row
    {
        int status;
        bool takeStarts;
        size_t alertsShown;
    };

    // Status 0 lets the take start, 1 blocks it with no alert, and 2 blocks it and shows the
    // denial alert.
    for (const auto row : { Row { 0, true, 0 }, Row { 1, false, 0 }, Row { 2, false, 1 } })
    {
        SCOPED_TRACE ("status " + std::to_string (row.status));
        platform::SetPermissionProviderForTesting (std::make_shared<FixedPermissions> (true, row.status));
        SetLanguage (1);
        buildPage();
        alerts.clear();
        const auto opensBefore = deviceOpens;

        clickNow (rec().record_btn());

        EXPECT_EQ (rec().get_recorder().isWriting(), row.takeStarts);
        EXPECT_EQ (rec().pause_btn().isEnabled(), row.takeStarts);
        ASSERT_EQ (alerts.size(), row.alertsShown);

        if (! row.takeStarts)
        {
            EXPECT_EQ (deviceOpens, opensBefore); // the device is left alone
            EXPECT_EQ (rec().picture_folder (rec().record_btn()), "record/rec/");
        }

        if (row.status == 2)
        {
            EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (alerts[0].title, "Microphone Permission Denied");
            EXPECT_EQ (alerts[0].message,
                       "Recording requires microphone access. Please enable it in System Settings > "
                       "Privacy & Security > Microphone,Then restart the app");
            EXPECT_EQ (alerts[0].button, "Go to Settings");
        }

        // Dropped each round so that the next buildPage makes a fresh page under the next
        // permission provider.
        page.reset();
    }
}

TEST_F (RecordPage, ADeviceWithoutInputFailsTheCheckAndKeepsThePreviousTake)
{
    buildPage();
    clickNow (rec().record_btn());
    pump (3);
    clickNow (rec().record_btn());
    const auto previousWav = rec().get_wav_path();
    ASSERT_TRUE (juce::File (previousWav).existsAsFile());

    for (const auto language : { 0, 1 })
    {
        SetLanguage (language);
        // The fake device now opens with no input channels, which the check made on the record
        // click must refuse.
        audioOptions->numInputs = 0;
        alerts.clear();
        const auto opensBefore = deviceOpens;

        clickNow (rec().record_btn());

        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::InfoIcon);
        EXPECT_EQ (alerts[0].title, language == 1 ? juce::String ("Tip") : juce::String::fromUTF8 ("提示"));
        EXPECT_EQ (alerts[0].message,
                   language == 1 ? juce::String ("Failed to open audio device for recording module!")
                                 : juce::String::fromUTF8 ("录音模块打开声音设备失败!"));
        EXPECT_EQ (deviceOpens - opensBefore, 2); // reopened for the check, and once more after it
        EXPECT_FALSE (rec().record_btn().getToggleState());
        EXPECT_EQ (rec().get_recording_state(), 0);
        EXPECT_FALSE (rec().play_btn().isEnabled());
        // The previous take's path and file are kept when the new take cannot start.
        EXPECT_EQ (rec().get_wav_path(), previousWav);
        EXPECT_TRUE (juce::File (previousWav).existsAsFile());
    }
}

TEST_F (RecordPage, FilesThatCannotBeOpenedAreNotShownAsATake)
{
    buildPage();
    clickNow (rec().record_btn());
    pump (2);
    clickNow (rec().record_btn());

    // Replacing the folder with a plain file makes the new take's files impossible to create.
    wavFolder.deleteRecursively();
    wavFolder.replaceWithText ("a file where the wav folder should be");
    alerts.clear();
    clickNow (rec().record_btn());

    // One info alert, and the page returns to idle with nothing to pause, play or save, even
    // though a take existed before.
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (rec().get_recording_state(), 0);
    EXPECT_FALSE (rec().get_recorder().isWriting());
    EXPECT_EQ (rec().picture_folder (rec().record_btn()), "record/rec/");
    EXPECT_FALSE (rec().pause_btn().isEnabled());
    EXPECT_FALSE (rec().play_btn().isEnabled());
    EXPECT_FALSE (rec().save_btn().isEnabled());
}

// Whether the live view draws any waveform pixel (the background is translucent black).
bool DrawsAWaveform (juce::Component& view)
{
    // Snapshots the view and looks for any pixel whose blue channel exceeds 0xc0, which the
    // translucent black background never reaches.
    const auto image = view.createComponentSnapshot (view.getLocalBounds());

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBlue() > 0xc0)
                return true;

    return false;
}

// A start deletes the previous take; from then on the live view must not show it, whether
// or not the new take's files could be opened.
TEST_F (RecordPage, TheLiveViewForgetsTheDeletedTake)
{
    // Runs once where the new take's files open and once where they cannot.
    for (const bool newTakeOpens : { true, false })
    {
        SCOPED_TRACE (newTakeOpens ? "the new take opens" : "the new take cannot be opened");
        buildPage();
        auto& live = rec().get_live_view();
        clickNow (rec().record_btn());
        pump (20);
        clickNow (rec().record_btn());
        // Twenty blocks give the first take enough length to draw, so the later check that nothing
        // is drawn has something to lose.
        ASSERT_GT (live.getAudioThumbnail().getTotalLength(), 0.0);
        ASSERT_TRUE (DrawsAWaveform (live));

        if (! newTakeOpens)
        {
            wavFolder.deleteRecursively();
            wavFolder.replaceWithText ("a file where the wav folder should be");
        }

        clickNow (rec().record_btn());

        EXPECT_EQ (rec().get_recorder().isWriting(), newTakeOpens);
        EXPECT_TRUE (live.isVisible());
        // The live thumbnail is emptied even when the new take fails to open.
        EXPECT_EQ (live.getAudioThumbnail().getTotalLength(), 0.0);
        EXPECT_FALSE (DrawsAWaveform (live));
        page.reset();
    }
}

TEST_F (RecordPage, StopIfRecordingCompletesTheTakeAndIsHarmlessOtherwise)
{
    // The static calls act on the page that exists and must do nothing when there is none or no
    // take is running.
    record_panel::stopIfRecording(); // no page at all
    buildPage();
    record_panel::stopIfRecording(); // no take
    EXPECT_FALSE (rec().play_btn().isEnabled());

    clickNow (rec().record_btn());
    pump (6);
    EXPECT_TRUE (record_panel::isRecording());
    record_panel::stopIfRecording();

    EXPECT_FALSE (record_panel::isRecording());
    EXPECT_TRUE (rec().play_btn().isEnabled());
    // Six pumped blocks are in the FLAC file, so the static stop finishes the take as the stop
    // button does.
    EXPECT_EQ (Decode (juce::File (rec().get_flac_path())).length, 6 * 512);
}

TEST_F (RecordPage, TeardownLeavesNoCallbackOnTheSharedDevice)
{
    buildPage();
    clickNow (rec().record_btn());
    pump (3);
    const auto flac = juce::File (rec().get_flac_path());
    // Destroying the page in the middle of a take ends the take and takes the recorder off the
    // shared device.
    page.reset();

    EXPECT_FALSE (record_panel::isRecording());
    pump (3); // would reach the freed page if a callback were left
    // Only the three blocks pumped before teardown are in the file.
    EXPECT_EQ (Decode (flac).length, 3 * 512);
}

TEST_F (RecordPage, SaveOutcomesReachTheUserInTheirLanguage)
{
    SetLanguage (1);
    buildPage();
    clickNow (rec().record_btn());
    pump (20);
    clickNow (rec().record_btn());

    struct Row
    {
        juce::String chosen;
        juce::String expectedFile;
        juce::String title;
    };

    // A path without an extension gets .aac added, one ending in .Flac is kept as given, and the
    // same bare path again fails because take.aac already exists.
    const Row rows[] = {
        { "", "", "" }, // cancelled: nothing happens
        { temp.file ("out/take").getFullPathName(), "out/take.aac", "Tip" },
        { temp.file ("out/take.Flac").getFullPathName(), "out/take.Flac", "Tip" },
        { temp.file ("out/take").getFullPathName(), "", "Error" }, // take.aac exists now
    };
    temp.file ("out").createDirectory();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.chosen);
        alerts.clear();
        chosenSavePath = row.chosen;
        clickNow (rec().save_btn());

        // An empty title marks the cancelled row, which must show no alert at all.
        if (row.title.isEmpty())
        {
            EXPECT_TRUE (alerts.empty());
            continue;
        }

        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts[0].title, row.title);

        // The error row names no file, since its save must not report a new one.
        if (row.expectedFile.isNotEmpty())
        {
            EXPECT_TRUE (temp.file (row.expectedFile).existsAsFile());
        }
    }
}
} // namespace
