#pragma once

#include "recorder/EncodeToMp3.h"
#include "recorder/SaveRoute.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** How a save ended; each outcome has its own alert. */
enum class SaveOutcome
{
    saved,
    aacFailedNamed,    // the chosen name ended with ".aac"
    aacFailedAppended, // ".aac" was added to the chosen name
    flacCopyFailed
};

/** The files of the last take and the folder the next record empties. */
struct TakeFiles
{
    juce::File wav;
    juce::File flac;
    juce::File wavFolder;
};

/** Saves the take under the name chosen in the dialog: converts the WAV to AAC or copies
    the FLAC, by the name's extension. Nothing that existed before the save is deleted:
    a name with ".aac" added that already exists fails and stays as it was, because the
    dialog never asked whether it may be replaced. */
SaveOutcome SaveTake (const juce::String& chosenPath, const TakeFiles& take, const encodeToMp3::EncoderFactory& encoderFactory);

/** Copies the FLAC file through a temporary file beside the target, so a failed copy
    leaves the target as it was. A copy onto itself succeeds. */
bool CopyTakeFlac (const juce::File& flac, const juce::File& target);

/** Icon, title and message of an outcome's alert in the language (0 Chinese, 1 English). */
struct AlertText
{
    juce::MessageBoxIconType icon;
    juce::String title;
    juce::String message;
};

AlertText SaveAlertText (SaveOutcome outcome, int language);
