#pragma once

#include <juce_core/juce_core.h>

/** Option --fake-audio [--fake-audio-inputs <n>]: the sound-card-free device "Fake QD4 Audio"
    (48 kHz, 512-frame blocks at real-time pace, a sine on each of its inputs, two unless
    n says otherwise, its output peak measured) in place of any other. Call before the
    shared audio device is created. */
void InstallFakeAudioIfAsked (const juce::StringArray& args);

/** The largest output sample of the fake device since the last call, which restarts the
    measure; -1 when the option was not given or the device is not open. The pad's PLAYED
    lines and the recorder's REC line both read it, so a script uses one or the other. */
float TakeFakeOutputPeak();

/** The frames the fake devices have run so far (their own clock, which goes on across a
    reopened device), or -1 when the option was not given or no device is running. */
juce::int64 FakeFramesRun();
