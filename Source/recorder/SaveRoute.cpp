/*
 * Chooses, from the last part of the chosen path only, how a take is saved and where the save
 * dialog starts.
 */
#include "recorder/SaveRoute.h"

SaveRoute RouteSave (const juce::String& chosenPath)
{
    const auto name = juce::File (chosenPath).getFileName();

    if (name.endsWithIgnoreCase (".aac"))
        return { SaveRoute::Kind::convertToAac, chosenPath, false };

    if (name.endsWithIgnoreCase (".flac"))
        return { SaveRoute::Kind::copyFlac, chosenPath, false };

    // A name like "take.wav" becomes "take.wav.aac", and aacAppended records that.
    return { SaveRoute::Kind::convertToAac, chosenPath + ".aac", true };
}

juce::File SaveDialogStart (const juce::File& desktop, const juce::File& home) { return desktop.isDirectory() ? desktop : home; }
