#include "effect_pad/EffectFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FileKinds.h"

#include <algorithm>

namespace effect_files
{
namespace
{
bool HasMp3Extension (const juce::String& fileName) { return fileName.endsWithIgnoreCase (".mp3"); }
} // namespace

std::vector<juce::File> List (const juce::File& folder)
{
    std::vector<juce::File> files;

    // Hidden names are left out: they are the desktop's and our own temporary files (an
    // import in progress, or one a kill cut short), never effects the user added. Only
    // regular files make tiles: a FIFO would block whoever opens it.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
        if (const auto& file = entry.getFile(); IsEffectFileName (file.getFileName()) && platform::IsRegularFile (file))
            files.push_back (file);

    std::sort (files.begin(), files.end(), ComesBefore);
    return files;
}

bool IsEffectFileName (const juce::String& fileName) { return HasMp3Extension (fileName) && ! fileName.startsWithChar ('.'); }

bool ComesBefore (const juce::File& a, const juce::File& b)
{
    const auto byName = NameOf (a).compareIgnoreCase (NameOf (b));
    return byName != 0 ? byName < 0 : a.getFileName() < b.getFileName();
}

juce::String NameOf (const juce::File& file)
{
    const auto fileName = file.getFileName();
    const auto dot = fileName.lastIndexOfChar ('.');
    return dot < 0 ? fileName : fileName.substring (0, dot);
}

bool IsPlainName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/') && ! name.containsChar (0);
}

juce::File Resolve (const juce::File& folder, const juce::String& name)
{
    const auto exact = folder.getChildFile (name + ".mp3");

    if (platform::IsRegularFile (exact))
        return exact;

    for (const auto& file : List (folder))
        if (NameOf (file) == name)
            return file;

    return exact;
}

int Import (const juce::Array<juce::File>& chosen, const juce::File& folder)
{
    int copied = 0;
    folder.createDirectory();

    for (const auto& source : chosen)
    {
        if (! HasMp3Extension (source.getFileName()) || ! platform::IsRegularFile (source))
            continue;

        const auto target = folder.getChildFile (source.getFileName());

        if (platform::RealPath (source) == platform::RealPath (target))
            continue;

        // The temporary name is hidden and does not end in ".mp3", so neither the grid nor a
        // file manager shows a copy in progress; one a kill leaves behind goes at the next start.
        if (platform::ReplaceFileWithCopy (target, source, platform::TemporaryPrefixFor (target)).wasOk())
            ++copied;
    }

    return copied;
}
} // namespace effect_files
