/*
 * Resolves every folder the panel reads or writes from two roots, each either a test override or
 * the platform default, and builds the sub-folder paths from them. The overrides live in
 * function-local statics, and a default File means no override. The UI and sound paths are rebuilt
 * from the language flag on every call, so a change of flag shows in them at once.
 */
#include "shell/AppPaths.h"
#include "looks/PictureFolder.h"
#include "platform/AppRoots.h"
#include "shell/AppEnvironment.h"

namespace
{
juce::File& dataOverride()
{
    static juce::File folder;
    return folder;
}

juce::File& resourcesOverride()
{
    static juce::File folder;
    return folder;
}

// Flag 0 picks the first folder; any other value, not only 1, picks the second.
juce::String languageFolder() { return GetLanguage() == 0 ? "qdcn/" : "qden/"; }
} // namespace

juce::File GetAppDataDir()
{
    if (dataOverride() != juce::File())
        return dataOverride();

    return platform::UserDataHome().getChildFile ("com.olvanq.panel");
}

juce::String GetAppDataPath() { return GetAppDataDir().getFullPathName(); }

juce::File GetResourcesDir()
{
    if (resourcesOverride() != juce::File())
        return resourcesOverride();

    return platform::ResourcesRoot();
}

juce::String GetResourcesPath() { return GetResourcesDir().getFullPathName(); }

juce::String GetUiDir() { return GetResourcesPath() + "/ui/" + languageFolder(); }
juce::String GetSettingDir() { return GetAppDataPath() + "/setting/"; }
juce::String GetSoundDir() { return GetAppDataPath() + "/sound/" + languageFolder(); }
juce::String GetWavDir() { return GetAppDataPath() + "/wav/"; }

juce::File GetWindowIconFile (int size)
{
    // getSiblingFile climbs out of the resources folder, so for size 48 the path is the resources
    // folder's parent, then icons/hicolor/48x48/apps/ and the icon file.
    return GetResourcesDir().getSiblingFile ("icons").getChildFile ("hicolor/" + juce::String (size) + "x" + juce::String (size)
                                                                    + "/apps/olvanq-panel.png");
}

juce::File GetPreferencesDir() { return platform::UserConfigHome().getChildFile ("olvanqPanel"); }

void UseUiDirForPictures() { SetPictureFolder (&GetUiDir); }

void SetAppRootsForTesting (const juce::File& dataDir, const juce::File& resourcesDir)
{
    dataOverride() = dataDir;
    resourcesOverride() = resourcesDir;
    UseUiDirForPictures();
}
