#pragma once

#include <juce_core/juce_core.h>

/** "data" + month from 0, day, hour, minute and second of local time, unpadded: a take
    started on 3 March at 09:05:07 is "data23957". Two times can give the same name. */
juce::String TakeBaseName (juce::Time localTime);

/** Creates the wav folder if needed and deletes everything in it, hidden entries and
    sub-folders included, in the listed order (a sub-folder listed before its files stays
    behind, emptied). Links are deleted, never followed.

    The folder is emptied only when it is the data folder's own "wav" child and not a
    link; otherwise only the previous take's two files go, and the refusal is logged. */
void EmptyWavFolder (const juce::File& wavFolder, const juce::File& dataFolder, const juce::File& previousWav,
                     const juce::File& previousFlac);
