#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <string>

namespace platform
{
/** Replaces the target's content with the given bytes so that a reader (or the next
    start after a kill or a power cut) sees either the old file or the new one whole:
    the bytes go to a hidden temporary file beside the target, are flushed to disk, and
    the temporary file is renamed over the target. A symbolic link is written through:
    its final target is replaced and the link stays. On failure the target is untouched,
    no temporary file is left, and the result says why. */
juce::Result ReplaceFileContent (const juce::File& target, const void* data, size_t size);

/** A temporary file beside a target that takes the target's place only when committed:
    created exclusively under a prefix followed by random hex digits, removed when it goes
    uncommitted. */
class TemporaryBeside
{
public:
    TemporaryBeside() = default;
    ~TemporaryBeside();

    /** Creates it (a replaced target's permissions carried over). */
    juce::Result create (const juce::File& target, const juce::String& temporaryPrefix);

    /** The errno value of the last failed create or commit, 0 after a successful create. */
    int getError() const noexcept { return lastError; }

    int descriptor() const noexcept { return fd; }
    juce::File file() const;

    /** Flushes it to the disk and renames it over the target; on failure it is removed
        and the target is untouched. */
    juce::Result commit();

private:
    void discard();

    juce::File target;
    std::string path;
    int fd = -1;
    int lastError = 0;

    JUCE_DECLARE_NON_COPYABLE (TemporaryBeside)
};

/** Writes a temporary file beside the target through fill, then flushes it to disk and
    renames it over the target, so that the target is either as it was or replaced whole.
    The temporary file is created exclusively under the prefix followed by random hex
    digits; fill gets its descriptor and its name (for writers that open it by name) and
    says whether every byte went in. On any failure the temporary file is removed, the
    target is untouched, and the result says why. The target is replaced as it is: a
    link there is replaced, not followed. */
using TemporaryFiller = std::function<juce::Result (int fd, const juce::File& temporary)>;
juce::Result ReplaceThroughTemporary (const juce::File& target, const juce::String& temporaryPrefix, const TemporaryFiller& fill);

/** Replaces the target with a copy of the source the same way; only a regular source is
    copied (opening it never blocks), and the copy must hold exactly the source's size. */
juce::Result ReplaceFileWithCopy (const juce::File& target, const juce::File& source, const juce::String& temporaryPrefix);

/** The hidden prefix of the target's temporary files: "." + its name + ".tmp-". Such a name
    never ends like the target, so no listing by extension takes it for one. */
juce::String TemporaryPrefixFor (const juce::File& target);

/** The file a chain of symbolic links ends at (the file itself when it is no link). */
juce::File ResolveLinks (const juce::File& file);

/** Removes what interrupted replacements of the target left beside it. */
void RemoveStaleTemporaryFiles (const juce::File& target);

/** The same for several targets, reading the names of each folder they live in once. */
void RemoveStaleTemporaryFiles (const juce::Array<juce::File>& targets);

/** Removes every leftover temporary file of any target in a folder the panel owns
    (".<name>.tmp-<hex>", and ".<stem>_temp<hex><ext>" of earlier versions), reading the
    folder's names once. */
void RemoveStaleTemporaryFilesIn (const juce::File& folder);
} // namespace platform
