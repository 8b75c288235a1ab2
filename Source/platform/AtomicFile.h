#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace platform
{
/** Replaces the target's content with the given bytes so that a reader (or the next
    start after a kill or a power cut) sees either the old file or the new one whole:
    the bytes go to a hidden temporary file beside the target, are flushed to disk, and
    the temporary file is renamed over the target. A symbolic link is written through:
    its final target is replaced and the link stays. On failure the target is untouched,
    no temporary file is left, and the result says why. */
juce::Result ReplaceFileContent (const juce::File& target, const void* data, size_t size);

/** The file a chain of symbolic links ends at (the file itself when it is no link). */
juce::File ResolveLinks (const juce::File& file);

/** Removes what interrupted replacements of the target left beside it. */
void RemoveStaleTemporaryFiles (const juce::File& target);

/** The same for several targets, reading the names of each folder they live in once. */
void RemoveStaleTemporaryFiles (const juce::Array<juce::File>& targets);
} // namespace platform
