#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Where LoadPicture finds the pictures. The shell owns the folders and the language, and
// the looks sit below it, so the shell hands the folder in before anything loads a picture.

/** Gives the language's UI folder, ending with a separator. It is asked at every load, so
    the pictures follow the language and the resources folder. */
void SetPictureFolder (std::function<juce::String()> languageUiFolder);

/** The folder as the function given last says it now; empty when none was given. */
juce::String PictureFolder();
