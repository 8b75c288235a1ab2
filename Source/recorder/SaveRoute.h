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
