#pragma once

#include "CapturedLog.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

/** A fresh folder that goes away with the test. */
struct TempFolder
{
    juce::TemporaryFile holder;
    juce::File folder { holder.getFile() };

    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File file (const char* relativePath) const { return folder.getChildFile (relativePath); }
};

inline void writeText (const juce::File& file, const char* text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}
