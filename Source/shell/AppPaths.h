#pragma once

#include <juce_core/juce_core.h>

// The two roots every file of the panel lives under: the read-only resources folder
// (pictures and templates) and the user's writable data folder. The text paths of the
// sub-folders end with a separator so callers append a file name directly.

juce::File GetAppDataDir();
juce::String GetAppDataPath();
juce::File GetResourcesDir();
juce::String GetResourcesPath();

/** Resources + "/ui/" + "qdcn/" or "qden/" by the language flag. */
juce::String GetUiDir();
/** Data folder + "/setting/". */
juce::String GetSettingDir();
/** Data folder + "/sound/" + "qdcn/" or "qden/" by the language flag. */
juce::String GetSoundDir();
/** Data folder + "/wav/". */
juce::String GetWavDir();

/** The panel's icon of this size (48 or 256 pixels) in the hicolor icon theme that lies
    beside the resources folder, installed (<prefix>/share/icons/...) or built. */
juce::File GetWindowIconFile (int size);

/** The folder of the properties file. */
juce::File GetPreferencesDir();

/** Points the picture loader at GetUiDir, so the pictures follow the resources folder and
    the language. The application does it as it starts, SetAppRootsForTesting for tests. */
void UseUiDirForPictures();

/** Tests point both roots at folders of their own; an invalid File restores the default. */
void SetAppRootsForTesting (const juce::File& dataDir, const juce::File& resourcesDir);
