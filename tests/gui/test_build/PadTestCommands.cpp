/*
 * Answers the pad commands of a test script and reports each effect played. The constructor
 * installs a log sink and a dialog presenter whose hooks use a one-shot answer armed by handle,
 * else the native dialog. The destructor removes both and stops the timer. A load line names the
 * sound, the play-started line makes it the sounding one and starts a 50 ms timer, and the timer
 * emits PLAYED once the fake device has run the listening window.
 */
#include "PadTestCommands.h"

#include "FakeAudioOption.h"
#include "MainWindowLookup.h"
#include "effect_pad/EffectLog.h"
#include "effect_pad/EnumPanel.h"
#include "effect_pad/PadDialogs.h"
#include "effect_pad/SoundButton.h"
#include "effect_pad/SpecialVoicePanel.h"
#include "pages/LeftPanel.h"

#include <algorithm>

namespace
{
// How long a sound is listened to before its PLAYED line: 600 ms of the fake device's own
// time, so a loaded machine delays the line but never shortens what is heard.
constexpr juce::int64 playedWindowFrames = 48000 * 6 / 10;
} // namespace

PadTestCommands::PadTestCommands (Emit emitToUse, FindPanel findPanelToUse)
    : emit (std::move (emitToUse)), findPanel (std::move (findPanelToUse))
{
    effect_log::SetSinkForTesting ([this] (const juce::String& line) { onLogLine (line); });

    // Each dialog answers from the script when it has armed an answer, else as usual.
    const auto native = pad_dialogs::Native();
    pad_dialogs::Presenter p;
    p.showMenu = [this, native] (juce::PopupMenu menu, juce::Rectangle<int> area) {
        // std::exchange reads the armed answer and disarms it to -1 in one step, so each armed
        // answer serves exactly one menu.
        const auto answer = std::exchange (menuAnswer, -1);
        return answer >= 0 ? answer : native.showMenu (menu, area);
    };
    p.captureHotKey = [this, native] (juce::Point<int> corner) {
        const auto answer = std::exchange (captureAnswer, -1);
        return answer >= 0 ? (HotKeyCode) answer : native.captureHotKey (corner);
    };
    p.askYesNoCancel = [this, native] (const juce::String& title, const juce::String& text) {
        const auto answer = std::exchange (boxAnswer, -1);
        return answer >= 0 ? answer : native.askYesNoCancel (title, text);
    };
    // Warnings are never answered from the script. The native box is still shown, and the ALERT
    // lines let a script see it open. ALERT CLOSED is written once native.warn returns.
    p.warn = [this, native] (const juce::String& title, const juce::String& text, const juce::String& button) {
        ++alerts;
        emit ("ALERT " + title);
        emit ("ALERT TEXT " + text.replace ("\n", "\\n") + "|" + button);
        native.warn (title, text, button);
        emit ("ALERT CLOSED");
    };
    p.chooseMp3Files = [this, native] (const juce::String& title) {
        // importArmed is kept apart from importAnswer, so an armed empty list (IMPORT with no
        // paths) still replaces the native chooser.
        if (! std::exchange (importArmed, false))
            return native.chooseMp3Files (title);
        return importAnswer;
    };
    pad_dialogs::SetForTesting (p);
}

PadTestCommands::~PadTestCommands()
{
    stopTimer();
    effect_log::SetSinkForTesting (nullptr);
    pad_dialogs::Reset();
}

void PadTestCommands::onLogLine (const juce::String& line)
{
    // The name drops folder and extension, e.g. a path ending in ding.mp3 gives ding, which the
    // next play-started line makes the sounding name.
    if (line.startsWith ("CLibMP3DLL: Trying to load: "))
        loading = juce::File (line.fromFirstOccurrenceOf (": Trying to load: ", false, false)).getFileNameWithoutExtension();
    else if (line == "CLibMP3DLL::Play started")
    {
        // A new sound cuts the previous one's window short: it is reported at once, with the peak
        // measured so far.
        if (sounding.isNotEmpty())
            reportPlayed();
        sounding = loading;
        soundingFrom = FakeFramesRun();
        TakeFakeOutputPeak(); // the measure starts with this sound
        startTimer (50);      // only while a sound is out, so the idle panel is not woken
    }
}

void PadTestCommands::reportPlayed()
{
    // Silence, or no fake device, reads as 0.
    emit ("PLAYED " + sounding + " " + juce::String (std::max (0.0f, TakeFakeOutputPeak()), 3));
    sounding = {};
    stopTimer();
}

void PadTestCommands::timerCallback()
{
    if (sounding.isEmpty())
        return;

    // Without a running fake device there is nothing to listen to: reported at once.
    const auto now = FakeFramesRun();
    if (now < 0)
        reportPlayed();
    else if (soundingFrom < 0)
        soundingFrom = now; // the device came up after the sound started
    else if (now - soundingFrom >= playedWindowFrames)
        reportPlayed();
}

bool PadTestCommands::handle (const juce::StringArray& words)
{
    const auto command = words[0];
    auto* panel = findPanel();
    auto* pad = panel != nullptr ? panel->pad_column() : nullptr;

    if (command == "WIDE")
    {
        if (auto* window = FindMainHostWindow())
            window->minimiseButtonPressed();
    }
    else if (command == "PAD" && pad != nullptr)
    {
        auto& grid = pad->getGrid();
        juce::StringArray names, codes;
        for (int i = 0; i < grid.getTileCount(); ++i)
        {
            names.add (grid.getTile (i)->getName());
            codes.add (juce::String::toHexString ((int) grid.getTile (i)->hotKeyCode));
        }
        emit ("PAD tiles=" + names.joinIntoString (",") + " codes=" + codes.joinIntoString (",")
              + " volume=" + juce::String (grid.getVolume()) + " label=" + pad->getVolumeLabel().getText() + " hotkeys="
              + juce::String (grid.hotKeysEnabled ? 1 : 0) + " on=" + juce::String (pad->getOnButton().getToggleState() ? 1 : 0)
              + " off=" + juce::String (pad->getOffButton().getToggleState() ? 1 : 0));
    }
    else if (command == "TILE" && pad != nullptr)
    {
        auto& grid = pad->getGrid();
        // Every tile with that name is clicked, and none when no name matches.
        for (int i = 0; i < grid.getTileCount(); ++i)
            if (grid.getTile (i)->getName() == words[1])
                grid.getTile (i)->getNameButton().triggerClick();
    }
    else if (command == "SWITCH" && pad != nullptr)
        (words[1] == "ON" ? pad->getOnButton() : pad->getOffButton()).triggerClick();
    else if (command == "DISMISS")
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
    }
    else if (command == "MENU")
        menuAnswer = words[1].getIntValue();
    else if (command == "CAPTURE")
        captureAnswer = words[1].getLargeIntValue();
    else if (command == "ANSWER")
        boxAnswer = words[1].getIntValue();
    else if (command == "IMPORT")
    {
        importAnswer.clear();
        for (int i = 1; i < words.size(); ++i)
            importAnswer.add (juce::File (words[i]));
        importArmed = true;
    }
    else if (command == "ALERTS")
        emit ("ALERTS " + juce::String (alerts));
    else
        return false;

    return true;
}
