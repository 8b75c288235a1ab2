#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{
/** Whether the path names a regular file, following symbolic links (a FIFO, a device
    node, a socket or a folder is not one). */
bool IsRegularFile (const juce::File& file);

/** A stream over the file when it is a regular file, else null. Opening never blocks,
    even when a FIFO has taken the file's place since it was last looked at; the check is
    made on what was opened, so nothing can be swapped in between. */
std::unique_ptr<juce::InputStream> OpenRegularFileForReading (const juce::File& file);

/** The path with every symbolic link, "." and ".." resolved; empty when it does not exist. */
juce::String RealPath (const juce::File& file);
} // namespace platform
