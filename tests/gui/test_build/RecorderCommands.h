#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class left_panel;

// The recording page's part of the test build: the commands
//   REC            prints "REC state=<0|1> writing=<0|1> paused=<0|1> buttons=<record,pause,play,save
//                  enabled> pictures=<record folder>,<pause folder> views=<live,take visible>
//                  playing=<0|1> position=<s> length=<take view's end, s> peak=<output peak
//                  since the last REC, -1 without --fake-audio (FakeAudioOption.h)> wav=<path> flac=<path>"
//   SAVEAS <path>  the next save dialog answers this path (an empty answer cancels)
//   FRAMES         prints "FRAMES <n>", the frames the fake audio device has run so far: the
//                  device's own clock, for timing a take (-1 without --fake-audio)
// From the first REC or SAVEAS on, every alert of the page is also printed as
// "ALERT <title>|<message>" before it shows; earlier alerts only show.

/** Runs a recorder command; false when the words are no recorder command. */
bool RunRecorderCommand (const juce::StringArray& words, left_panel* panel, const std::function<void (const juce::String&)>& emit);
