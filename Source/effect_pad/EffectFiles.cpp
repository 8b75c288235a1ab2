#include "effect_pad/EffectFiles.h"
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

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
        if (HasMp3Extension (entry.getFile().getFileName()))
            files.push_back (entry.getFile());

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const auto order = a.getFileName().compareIgnoreCase (b.getFileName());
        return order != 0 ? order < 0 : a.getFileName() < b.getFileName();
    });
    return files;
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

    if (exact.existsAsFile())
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

        juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

        if (source.copyFileTo (temporary.getFile()) && temporary.overwriteTargetFileWithTemporary())
            ++copied;
    }

    return copied;
}
} // namespace effect_files
