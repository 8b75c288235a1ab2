#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's menus and commands, kept from the plug-in host the window grew out
    of. Apart from the application's quit command, nothing here acts on anything. */
namespace host_menus
{
/** The window's six commands. */
enum CommandIDs
{
    open = 0x30000,
    save = 0x30001,
    saveAs = 0x30002,
    showPluginListEditor = 0x30100,
    showAudioSettings = 0x30200,
    aboutBox = 0x30300,
};

/** Plain menu items that are not commands. Items 1 to 3 are the internal plug-in types. */
enum MenuItemIDs
{
    sortDefaultOrder = 200,
    sortAlphabetically = 201,
    sortByCategory = 202,
    sortByManufacturer = 203,
    sortByDirectory = 204,
    deleteAllPlugins = 250,
    showRunState = 701,
};

/** "File", "Plugins", "Options", "实用功能". */
juce::StringArray MenuBarNames();

/** What the menus show besides the commands. */
struct MenuState
{
    const juce::OwnedArray<juce::PluginDescription>& internalTypes;
    const juce::KnownPluginList& knownPlugins;
    int sortMethod; // as stored, possibly outside the framework's range
};

/** The menu at this index of MenuBarNames; any other index gives an empty menu. */
juce::PopupMenu MenuForIndex (int index, juce::ApplicationCommandManager& commands, const MenuState& state);

/** The window's commands in their order. */
juce::Array<juce::CommandID> WindowCommands();

/** Name, description, category and default key of one of the window's commands. */
void FillCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info);

/** The stored sort value as the framework's sort method; a value outside its range
    means the default order (it is never cast into the enum). */
juce::KnownPluginList::SortMethod SortMethodFor (int storedValue);
} // namespace host_menus
