/*
 * Builds the recording page: four picture buttons, a live waveform fed by the recorder, a take
 * view, and a playback chain that all run on the shared audio device. The constructor defers
 * joining the device until after the first frame. The record button alternates startRecording and
 * stopRecording. A start clears the previous take's files and opens new WAV and FLAC files. A stop
 * loads the FLAC file into the transport and take view for playback, and saving hands both files
 * to SaveTake. record_panel wraps the page and registers it in s_recPanel, so its static functions
 * can reach the live page from elsewhere.
 */
#include "recorder/RecordPanel.h"

#include "effect_pad/HotKeyManager.h"
#include "looks/PictureLoader.h"
#include "platform/UserDirs.h"
#include "recorder/SaveRoute.h"
#include "recorder/TakeFolder.h"
#include "recorder/TakeSaver.h"
#include "shell/AfterFirstFrame.h"
#include "shell/AppAlert.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"

namespace
{
// Set by record_panel's constructor and cleared by its destructor; null while no page exists, and
// then the static queries report no take.
recPanel* s_recPanel = nullptr;

// The order matches the layout table in the constructor and the indices of looks and folders.
enum ButtonIndex
{
    recordIndex,
    pauseIndex,
    playIndex,
    saveIndex
};

// An empty result means the dialog was cancelled, and saveRecording then does nothing. The true
// argument asks the chooser to warn before an existing file is overwritten.
juce::String DefaultSaveDialog()
{
    juce::FileChooser chooser (InLanguage ("Please enter the file name and format to save, e.g. xx.aac ; xx.flac",
                                           "请输入要保存的文件名和格式，如xx.aac ; xx.flac"),
                               SaveDialogStart (platform::UserDesktopDir(), juce::File::getSpecialLocation (juce::File::userHomeDirectory)),
                               "*.aac;*.flac");

    if (! chooser.browseForFileToSave (true))
        return {};

    return chooser.getResult().getFullPathName();
}
} // namespace

// The alert, dialog, clock and encoder are held as replaceable functions so tests can swap in
// their own.
recPanel::recPanel (int width, int height)
    : showAlert (ShowAppAlert), chooseSaveFile (DefaultSaveDialog), clock (juce::Time::getCurrentTime),
      encoderFactory (platform::CreateFfmpegAacEncoder)
{
    setSize (width, height);

    addAndMakeVisible (takeView);
    // Both views share the same bounds; only one is visible at a time. The live view shows while
    // recording and the take view after a stop.
    takeView.setVisible (false);
    takeView.addChangeListener (this);
    takeView.setBounds (80, 40, 662, 120);
    addAndMakeVisible (liveView);
    liveView.setBounds (80, 40, 662, 120);

    // Readers for loadTake come from formatManager, and the transport's read-ahead buffering runs
    // on readAheadThread, so both are ready before any take is loaded.
    formatManager.registerBasicFormats();
    readAheadThread.startThread();

    // A disk that fills up (or any failed write) ends the take as the stop button would,
    // and stopRecording tells the user.
    recorder.onWriteFailure = [this] { stopIfRecording(); };

    // Scanning and opening the sound devices takes longer than building every page, and
    // nothing needs them before the window is up, so they are opened right after its
    // first frame.
    RunAfterFirstFrame ([page = juce::Component::SafePointer<recPanel> (this)] {
        if (page != nullptr)
            page->connectAudioDevice();
    });

    const struct
    {
        juce::ToggleButton& button;
        const char* folder;
        int x;
        bool enabled;
    } layout[] = { { recordButton, "record/rec/", 80, true },
                   { pauseButton, "record/pause/", 200, false },
                   { playButton, "record/play/", 320, false },
                   { saveButton, "record/save/", 440, false } };

    for (int i = 0; i < 4; ++i)
    {
        auto& b = layout[i].button;
        b.setButtonText ({});
        b.setLookAndFeel (&looks[(size_t) i]);
        setPictures (i, layout[i].folder);
        b.addListener (this);
        b.setBounds (layout[i].x, 180, 82, 26);
        b.setEnabled (layout[i].enabled);
        addAndMakeVisible (b);
    }
}

void recPanel::connectAudioDevice()
{
    // The flag is set even when no manager is returned, so a later call does not retry.
    if (audioConnected)
        return;

    audioConnected = true;
    deviceManager = GetAudioDeviceManager();
    SetRecorderDeviceManager (deviceManager);

    if (deviceManager != nullptr)
    {
        // Called for its effect of building the manager's list of device types; the returned list
        // is not used.
        deviceManager->getAvailableDeviceTypes();
        deviceManager->addAudioCallback (&sourcePlayer);
        // Playback runs as sourcePlayer pulling from transportSource, which holds whichever take
        // loadTake last set.
        sourcePlayer.setSource (&transportSource);
        deviceManager->addAudioCallback (&recorder);
    }
}

recPanel::~recPanel()
{
    // The audio thread must be out of this page before any of it goes, and all of it
    // before the shell releases the shared manager.
    recorder.onWriteFailure = nullptr;
    recorder.stop();
    transportSource.stop();

    if (deviceManager != nullptr)
    {
        deviceManager->removeAudioCallback (&recorder);
        deviceManager->removeAudioCallback (&sourcePlayer);
    }

    sourcePlayer.setSource (nullptr);
    transportSource.setSource (nullptr);
    readerSource.reset();
    takeView.removeChangeListener (this);

    for (auto* b : { &recordButton, &pauseButton, &playButton, &saveButton })
    {
        b->removeListener (this);
        b->setLookAndFeel (nullptr);
    }

    readAheadThread.stopThread (2000);
}

void recPanel::setPictures (int index, const juce::String& folder)
{
    // The folder is stored so that picture_folder can report what each button shows.
    folders[(size_t) index] = folder;
    looks[(size_t) index].set_images_from_folder (folder);
    juce::ToggleButton* buttons[] = { &recordButton, &pauseButton, &playButton, &saveButton };
    buttons[index]->repaint();
}

juce::String recPanel::picture_folder (const juce::Button& button) const
{
    const juce::Button* buttons[] = { &recordButton, &pauseButton, &playButton, &saveButton };

    for (int i = 0; i < 4; ++i)
        if (buttons[i] == &button)
            return folders[(size_t) i];

    return {};
}

void recPanel::buttonClicked (juce::Button* button)
{
    // The framework flips a toggle before telling us; no button of this page stays on.
    button->setToggleState (false, juce::dontSendNotification);

    if (button == &recordButton)
    {
        if (isRecording())
            stopRecording();
        else
            startRecording();
    }
    else if (button == &pauseButton)
    {
        // Resuming needs both a paused flag and a take in progress; any other click pauses. The
        // flag changes only while files are open, but the pictures change either way.
        if (recorder.paused.load() == 1 && isRecording())
        {
            if (recorder.isWriting())
                recorder.paused = 0;

            setPictures (pauseIndex, "record/pause/");
        }
        else
        {
            if (recorder.isWriting())
                recorder.paused = 1;

            setPictures (pauseIndex, "record/Resume/");
        }
    }
    else if (button == &playButton)
    {
        if (transportSource.isPlaying())
        {
            transportSource.stop();
        }
        else
        {
            // Play always restarts from the start of the take; clicking while playing stops it.
            transportSource.setPosition (0.0);
            transportSource.start();
        }
    }
    else if (button == &saveButton)
    {
        saveRecording();
    }
}

bool recPanel::deviceReadyForRecording() const
{
    if (deviceManager == nullptr)
        return false;

    const auto setup = deviceManager->getAudioDeviceSetup();
    const auto* device = deviceManager->getCurrentAudioDevice();

    // Names alone are not enough: a device can be set up with no input channel running.
    return setup.inputDeviceName.isNotEmpty() && setup.outputDeviceName.isNotEmpty() && device != nullptr
           && device->getActiveInputChannels().countNumberOfSetBits() > 0;
}

void recPanel::showDeviceAlert()
{
    showAlert (juce::MessageBoxIconType::InfoIcon,
               InLanguage ("Tip", "提示"),
               InLanguage ("Failed to open audio device for recording module!", "录音模块打开声音设备失败!"),
               {});
}

void recPanel::showWriteFailureAlert()
{
    showAlert (juce::MessageBoxIconType::WarningIcon,
               InLanguage ("Error", "错误"),
               InLanguage ("Recording stopped: the recording could not be written to the disk, which may be full. The "
                           "incomplete take cannot be played or saved.",
                           "录音已停止：无法把录音写入磁盘，磁盘可能已满。这段不完整的录音无法播放或保存。"),
               {});
}

void recPanel::startRecording()
{
    const auto permission = getMacMicrophonePermission();

    // The permission result is acted on only for 1, which requests permission, and 2, which shows
    // an alert and opens the settings page; in both cases no take starts.
    if (permission == 1)
    {
        HotKeyManager::requestMacMicrophonePermission();
        return;
    }

    if (permission == 2)
    {
        showAlert (juce::MessageBoxIconType::WarningIcon,
                   InLanguage ("Microphone Permission Denied", "麦克风权限被拒绝"),
                   InLanguage ("Recording requires microphone access. Please enable it in System Settings > Privacy & "
                               "Security > Microphone,Then restart the app",
                               "录音功能需要麦克风权限。请前往系统设置 > 隐私与安全性 > 麦克风开启权限，完成后重启应用"),
                   InLanguage ("Go to Settings", "去设置"));
        openMicrophoneSettings();
        return;
    }

    // The shared device is closed and reopened before readiness is checked. The same reopen is
    // repeated on failure, before the toggle is reset.
    connectAudioDevice();
    GetAudioDeviceManager();
    CloseAudioDevice();
    ReopenAudioDevice();
    playButton.setEnabled (false);

    if (! deviceReadyForRecording())
    {
        showDeviceAlert();
        GetAudioDeviceManager();
        CloseAudioDevice();
        ReopenAudioDevice();
        recordButton.setToggleState (false, juce::dontSendNotification);
        return;
    }

    recording = 1;
    // The transport drops its reader on the previous FLAC file before both previous files are
    // deleted.
    loadTake (juce::File());
    juce::File (wavPath).deleteFile();
    juce::File (flacPath).deleteFile();
    liveView.clear(); // its waveform was the take just deleted
    takeView.setVisible (false);
    liveView.setVisible (true);

    // The take's base name comes from clock(), so a test that fixes the time gets known file
    // names.
    const auto name = TakeBaseName (clock());
    const juce::File wavFolder (GetWavDir());
    EmptyWavFolder (wavFolder, GetAppDataDir(), juce::File (wavPath), juce::File (flacPath));
    const auto wav = wavFolder.getChildFile (name + ".wav");
    const auto flac = wavFolder.getChildFile (name + ".flac");
    recorder.startRecording (wav, flac);

    // A take whose files could not be opened must not look like one: the previous take
    // is gone already, so nothing is left to play or save.
    if (! recorder.isWriting())
    {
        recording = 0;

        if (recorder.takeWasCutShort())
            showWriteFailureAlert();
        else
            showDeviceAlert();

        pauseButton.setEnabled (false);
        saveButton.setEnabled (false);
        return;
    }

    // The paths are stored only once the recorder is writing.
    wavPath = wav.getFullPathName();
    flacPath = flac.getFullPathName();
    setPictures (recordIndex, "record/stop/");
    saveButton.setEnabled (false);
    pauseButton.setEnabled (true);
}

void recPanel::stopRecording()
{
    // recording is cleared before the recorder closes its files, and takeWasCutShort is read only
    // after stop, once both files are complete and the FLAC of a failed take has been removed.
    recording = 0;
    recorder.stop();
    liveView.setVisible (false);
    takeView.setVisible (true);

    // A take cut short by a failed write has lost its FLAC file, so the take view shows
    // its empty state, and nothing of it is offered to play or save.
    const bool cutShort = recorder.takeWasCutShort();
    // Loading the now-absent FLAC file of a cut-short take leaves no transport source and shows
    // the take view's empty state.
    loadTake (juce::File (flacPath));

    setPictures (recordIndex, "record/rec/");
    playButton.setEnabled (! cutShort);
    saveButton.setEnabled (! cutShort);
    pauseButton.setEnabled (false);
    setPictures (pauseIndex, "record/pause/");
    recordButton.setToggleState (false, juce::dontSendNotification);
    pauseButton.setToggleState (false, juce::dontSendNotification);

    if (cutShort)
        showWriteFailureAlert();
}

// Reached from the recorder's write-failure callback and from the static
// record_panel::stopIfRecording.
void recPanel::stopIfRecording()
{
    if (isRecording())
        stopRecording();
}

void recPanel::loadTake (const juce::File& file)
{
    // The transport is stopped and unhooked before readerSource is reset, because it reads from
    // that source. An empty path leaves the page with nothing to play.
    transportSource.stop();
    transportSource.setSource (nullptr);
    readerSource.reset();

    if (file.getFullPathName().isNotEmpty())
    {
        if (auto* reader = formatManager.createReaderFor (file))
        {
            // The reader source takes ownership of the reader. The transport buffers 32768 samples
            // ahead on readAheadThread, is told the file's own rate so it can resample to the
            // device's rate, and uses up to 2 channels.
            readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
            transportSource.setSource (readerSource.get(), 32768, &readAheadThread, reader->sampleRate, 2);
        }
    }

    takeView.setFile (file);
}

void recPanel::saveRecording()
{
    const auto chosen = chooseSaveFile();

    if (chosen.isEmpty())
        return;

    // SaveTake receives the current take's WAV and FLAC files and the WAV folder; its outcome is
    // turned into an alert in the current language.
    const auto outcome = SaveTake (chosen, { juce::File (wavPath), juce::File (flacPath), juce::File (GetWavDir()) }, encoderFactory);
    const auto alert = SaveAlertText (outcome, GetLanguage());
    showAlert (alert.icon, alert.title, alert.message, {});
}

record_panel::record_panel (int width, int height)
{
    setSize (width, height);
    panel = std::make_unique<recPanel> (width, height);
    panel->setTopLeftPosition (0, 0);
    // The panel is registered in s_recPanel before it is shown, so the static queries see it from
    // then on.
    s_recPanel = panel.get();
    addAndMakeVisible (*panel);
}

record_panel::~record_panel()
{
    // The pointer is cleared only if it still names this panel, so another record_panel's
    // registration is left in place.
    if (s_recPanel == panel.get())
        s_recPanel = nullptr;

    panel.reset();
}

void record_panel::paint (juce::Graphics& g)
{
    // The picture is loaded on each paint; if it is invalid, nothing is drawn and the child panel
    // covers the area.
    const auto background = LoadPicture ("PANEL/rec.jpg");

    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void record_panel::stopIfRecording()
{
    if (s_recPanel != nullptr)
        s_recPanel->stopIfRecording();
}

bool record_panel::isRecording() { return s_recPanel != nullptr && s_recPanel->isRecording(); }
