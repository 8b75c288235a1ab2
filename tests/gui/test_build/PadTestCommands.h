#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class left_panel;

/** The test build's commands for the sound-effect pad, and its PLAYED reports:
      WIDE                 switches the window between narrow and wide (the title button)
      PAD                  prints "PAD tiles=<names> codes=<hex codes> volume=<v> label=<text>
                           hotkeys=<0|1> on=<0|1> off=<0|1>"
      TILE <name>          clicks the tile's name button
      SWITCH <ON|OFF>      clicks a button of the hot-key switch pair
      DISMISS              closes the modal box or dialog that is open, as its close button
      MENU <id>            the next tile menu answers this id (1 clear, 2-10 keypad 1-9)
      CAPTURE <code>       the next capture dialog returns this code (decimal)
      ANSWER <1|2|0>       the next Yes/No/Cancel box answers Yes, No or Cancel
      IMPORT <path>...     the next import dialog chooses these files
      ALERTS               prints "ALERTS <n>", the warnings shown so far; each prints
                           "ALERT <title>" when it opens, then "ALERT TEXT <message>|<button>"
                           (line breaks written as \n), and "ALERT CLOSED" when it closes
    Each effect played is reported as "PLAYED <name> <peak>", the peak of the fake audio
    device's output while it sounded (0.000 when it stayed silent or without --fake-audio,
    see FakeAudioOption.h). */
class PadTestCommands : private juce::Timer
{
public:
    using Emit = std::function<void (const juce::String&)>;
    using FindPanel = std::function<left_panel*()>;

    PadTestCommands (Emit emit, FindPanel findPanel);
    ~PadTestCommands() override;

    /** Runs the command when it is one of these; false otherwise. */
    bool handle (const juce::StringArray& words);

private:
    void timerCallback() override;
    void onLogLine (const juce::String& line);
    void reportPlayed();

    Emit emit;
    FindPanel findPanel;
    juce::String loading, sounding;
    juce::int64 soundingFrom = -1; // the fake device's frame when the sound started
    int menuAnswer = -1;
    juce::int64 captureAnswer = -1;
    int boxAnswer = -1;
    juce::Array<juce::File> importAnswer;
    bool importArmed = false;
    int alerts = 0;
};
