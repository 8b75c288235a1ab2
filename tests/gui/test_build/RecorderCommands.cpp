/*
 * Handles the recorder's test commands against the recording page reached through the left panel.
 * FRAMES needs no page, while REC and SAVEAS first look the page up and, when it exists, route its
 * alerts through emit. SAVEAS swaps the page's save-file chooser for one that returns a fixed
 * path. REC reports a one-line snapshot of the page's state, buttons, views, transport and file
 * paths. A missing page still counts as handled, so the caller never treats REC or SAVEAS as
 * unknown.
 */
#include "RecorderCommands.h"

#include "FakeAudioOption.h"
#include "pages/LeftPanel.h"
#include "recorder/RecordPanel.h"
#include "shell/AppAlert.h"
#include "shell/AppEnvironment.h"

namespace
{
// Page 1 of the left panel, cast to the recording page; null when the panel is null or page 1 is
// some other component.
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

bool RunRecorderCommand (const juce::StringArray& words, left_panel* panel, const std::function<void (const juce::String&)>& emit)
{
    const auto& command = words[0];

    if (command == "FRAMES")
    {
        emit ("FRAMES " + juce::String (FakeFramesRun()));
        return true;
    }

    // Any other word returns false and is left to other command handlers.
    if (command != "REC" && command != "SAVEAS")
        return false;

    auto* rec = recorderPage (panel);

    // Handled but silent: without the recording page no REC line is printed and no alert hook is
    // set.
    if (rec == nullptr)
        return true;

    // Installed again on every REC or SAVEAS, replacing the page's showAlert, so alerts raised
    // before the first such command only show.
    AnnounceAlerts (*rec, emit);

    if (command == "SAVEAS")
    {
        const auto path = words.size() > 1 ? words[1] : juce::String();
        // The path is captured by value; with no word after SAVEAS it is empty.
        rec->chooseSaveFile = [path] { return path; };
        return true;
    }

    // Taken before the line is built; the REC line reports this peak, and the header describes it
    // as the output peak since the previous REC.
    const auto peak = TakeFakeOutputPeak();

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
