/*
 * Stores the folder callback in a function-local static, so it exists before its first use, and
 * calls it afresh for every PictureFolder request.
 */
#include "looks/PictureFolder.h"

namespace
{
std::function<juce::String()>& folderSource()
{
    static std::function<juce::String()> source;
    return source;
}
} // namespace

void SetPictureFolder (std::function<juce::String()> languageUiFolder) { folderSource() = std::move (languageUiFolder); }

juce::String PictureFolder() { return folderSource() ? folderSource()() : juce::String(); }
