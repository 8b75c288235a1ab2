#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The effects are the MP3 files directly in the language's sound folder; an effect's
// name is its file name without the extension.
namespace effect_files
{
/** The regular files at the top of the folder whose names end in ".mp3" in any case and
    are not hidden, in tile order (ComesBefore). Sub-folders are not searched: a tile must
    play and delete exactly the file it was made from. */
std::vector<juce::File> List (const juce::File& folder);

/** Whether a file of this name is an effect: ".mp3" in any case, not hidden. */
bool IsEffectFileName (const juce::String& fileName);

/** Tile order: by effect name ignoring letter case, then by file name, so that "a.mp3"
    comes before "a.b.mp3" and "A.mp3" before "a.mp3". */
bool ComesBefore (const juce::File& a, const juce::File& b);

/** The text before the last full stop of the file name. */
juce::String NameOf (const juce::File& file);

/** Whether a name can stand for a file in the folder: one path component, not empty,
    not "." or "..", without '/'. Names from the hand-editable map file must pass. */
bool IsPlainName (const juce::String& name);

/** The effect's file: name + ".mp3" when it is a regular file, else a file at the top of the folder
    whose name without extension is the name and whose extension is ".mp3" in any case,
    else name + ".mp3" (which does not exist). */
juce::File Resolve (const juce::File& folder, const juce::String& name);

/** Copies each chosen ".mp3" file (in any case) into the folder under its own name,
    through a temporary file and a rename, so a failed copy keeps the effect it would
    replace. Skips anything that is not a regular file and a file that is already its
    own target. Returns the number copied. */
int Import (const juce::Array<juce::File>& chosen, const juce::File& folder);
} // namespace effect_files
