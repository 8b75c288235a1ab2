#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** Whether the path names a regular file, following symbolic links (a FIFO, a device
    node, a socket or a folder is not one). */
bool IsRegularFile (const juce::File& file);

/** The path with every symbolic link, "." and ".." resolved; empty when it does not exist. */
juce::String RealPath (const juce::File& file);
} // namespace platform
