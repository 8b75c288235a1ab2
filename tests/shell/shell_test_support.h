/*
 * Test helper that writes text into a file, creating its folder first.
 */
#pragma once

#include "CapturedLog.h"
#include "TempFolder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

inline void writeText (const juce::File& file, const char* text)
{
    file.getParentDirectory().createDirectory();
    /* A failed ASSERT_TRUE here only returns from this helper, so the calling test keeps running. */
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}
