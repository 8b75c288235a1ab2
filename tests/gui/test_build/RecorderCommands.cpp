#include "RecorderCommands.h"

#include "FakeAudioDevice.h"
#include "pages/LeftPanel.h"
#include "recorder/RecordPanel.h"
#include "shell/AppAlert.h"
#include "shell/AppEnvironment.h"

namespace
{
bool usingFakeAudio = false;

recPanel* recorderPage (left_panel* panel)
{
    auto* page = panel != nullptr ? dynamic_cast<record_panel*> (panel->page_component (1)) : nullptr;
    return page != nullptr ? &page->get_rec_panel() : nullptr;
}

// The page's alerts show as usual and are announced first, so scripts know what to dismiss.
void AnnounceAlerts (recPanel& rec, const std::function<void (const juce::String&)>& emit)
{
    rec.showAlert =
        [emit] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message, const juce::String& button) {
            emit ("ALERT " + title + "|" + message);
            ShowAppAlert (icon, title, message, button);
        };
}

juce::String Flag (bool b) { return b ? "1" : "0"; }
} // namespace

void InstallFakeAudioIfAsked (const juce::StringArray& args)
{
    const auto i = args.indexOf ("--fake-audio-inputs");

    if (i < 0)
        return;

    auto options = std::make_shared<fake_audio::FakeAudioOptions>();
    options->numInputs = args[i + 1].getIntValue();

    usingFakeAudio = true;
    SetAudioDeviceManagerFactoryForTesting ([options] { return std::make_unique<fake_audio::FakeAudioDeviceManager> (options); });
}

bool RunRecorderCommand (const juce::StringArray& words, left_panel* panel, const std::function<void (const juce::String&)>& emit)
{
    const auto& command = words[0];

    if (command != "REC" && command != "SAVEAS")
        return false;

    auto* rec = recorderPage (panel);

    if (rec == nullptr)
        return true;

    AnnounceAlerts (*rec, emit);

    if (command == "SAVEAS")
    {
        const auto path = words.size() > 1 ? words[1] : juce::String();
        rec->chooseSaveFile = [path] { return path; };
        return true;
    }

    float peak = -1.0f; // reported only for the device --fake-audio-inputs put in place

    if (auto* manager = dynamic_cast<fake_audio::FakeAudioDeviceManager*> (GetAudioDeviceManager()); usingFakeAudio && manager)
        if (auto* device = manager->fakeDevice())
            peak = device->takeOutputPeak();

    auto& transport = rec->get_transport();
    emit ("REC state=" + juce::String (rec->get_recording_state()) + " writing=" + Flag (rec->get_recorder().isWriting())
          + " paused=" + juce::String (rec->get_recorder().paused.load()) + " buttons=" + Flag (rec->record_btn().isEnabled()) + ","
          + Flag (rec->pause_btn().isEnabled()) + "," + Flag (rec->play_btn().isEnabled()) + "," + Flag (rec->save_btn().isEnabled())
          + " pictures=" + rec->picture_folder (rec->record_btn()) + "," + rec->picture_folder (rec->pause_btn())
          + " views=" + Flag (rec->get_live_view().isVisible()) + "," + Flag (rec->get_take_view().isVisible())
          + " playing=" + Flag (transport.isPlaying()) + " position=" + juce::String (transport.getCurrentPosition(), 3)
          + " length=" + juce::String (rec->get_take_view().getRangeEnd(), 3) + " peak=" + juce::String (peak, 3)
          + " wav=" + rec->get_wav_path() + " flac=" + rec->get_flac_path());
    return true;
}
