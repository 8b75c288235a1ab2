#pragma once

#include <juce_core/juce_core.h>

/** What a name chosen in the save dialog asks for. */
struct SaveRoute
{
    enum class Kind
    {
        convertToAac,
        copyFlac
    };

    Kind kind;
    juce::String destination;
    bool aacAppended; // the name had neither extension, so ".aac" was added
};

/** ".aac" in any letter case converts, ".flac" in any case copies, anything else
    converts to the name with ".aac" added. */
SaveRoute RouteSave (const juce::String& chosenPath);

/** Where the save dialog opens: the desktop folder when it is one, else the home folder.
    Either is a folder, so the dialog offers no file name of its own. */
juce::File SaveDialogStart (const juce::File& desktop, const juce::File& home);
