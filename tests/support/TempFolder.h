#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder under the system's temporary folder that goes away, with everything in
    it, when the test is done. Its name is unique across processes, since test programs
    run in parallel. */
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("panel-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    /** A file or folder inside, which need not exist yet. */
    juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

    const juce::File folder;
};
