/*
 * Builds the main window's menu bar and describes its commands. MenuBarNames gives four titles.
 * MenuForIndex builds the menu at the same position each time the framework asks, using a
 * MenuState that holds the internal plug-in types, the known plug-in list and the stored sort
 * value. Command items take their names and keys from the command manager, which asks
 * FillCommandInfo about the six IDs that WindowCommands lists. Plain items use the IDs of
 * MenuItemIDs. SortMethodFor turns the stored sort value into the framework's enum for the Plugins
 * menu.
 */
#include "shell/HostMenus.h"

namespace host_menus
{
namespace
{
juce::PopupMenu FileMenu (juce::ApplicationCommandManager& commands)
{
    juce::PopupMenu menu;
    menu.addCommandItem (&commands, open);
    // Recent files are never kept, so the framework shows this submenu disabled.
    menu.addSubMenu ("Open recent file", juce::PopupMenu());
    menu.addCommandItem (&commands, save);
    menu.addCommandItem (&commands, saveAs);
    menu.addSeparator();
    menu.addCommandItem (&commands, juce::StandardApplicationCommandIDs::quit);
    return menu;
}

juce::PopupMenu PluginsMenu (const MenuState& state)
{
    juce::PopupMenu createPlugin;
    // Internal types are numbered from 1 in list order. With the three I/O types this gives IDs 1
    // to 3, well below the sort items at 200.
    int id = 1;
    for (const auto* type : state.internalTypes)
        createPlugin.addItem (id++, type->name);
    createPlugin.addSeparator();
    // The stored value goes through SortMethodFor, so a value outside the framework's range lists
    // plug-ins in default order instead of being cast.
    juce::KnownPluginList::addToMenu (createPlugin, state.knownPlugins.getTypes(), SortMethodFor (state.sortMethod));

    juce::PopupMenu menu;
    menu.addSubMenu ("Create plugin", createPlugin);
    menu.addSeparator();
    menu.addItem (deleteAllPlugins, "Delete all plugins");
    return menu;
}

juce::PopupMenu OptionsMenu (juce::ApplicationCommandManager& commands, int sortMethod)
{
    // The raw stored value decides the tick: 4, 6 or anything else ticks nothing.
    juce::PopupMenu sortMenu;
    sortMenu.addItem (sortDefaultOrder, "List plugins in default order", true, sortMethod == 0);
    sortMenu.addItem (sortAlphabetically, "List plugins in alphabetical order", true, sortMethod == 1);
    sortMenu.addItem (sortByCategory, "List plugins by category", true, sortMethod == 2);
    sortMenu.addItem (sortByManufacturer, "List plugins by manufacturer", true, sortMethod == 3);
    // Item IDs and stored values differ here: the directory item has ID 204 but is ticked by the
    // stored value 5.
    sortMenu.addItem (sortByDirectory, "List plugins based on the directory structure", true, sortMethod == 5);

    juce::PopupMenu menu;
    menu.addCommandItem (&commands, showPluginListEditor);
    menu.addSubMenu ("Plugin menu type", sortMenu);
    menu.addSeparator();
    menu.addCommandItem (&commands, showAudioSettings);
    menu.addSeparator();
    menu.addCommandItem (&commands, aboutBox);
    return menu;
}

juce::PopupMenu UtilitiesMenu()
{
    juce::PopupMenu menu;
    menu.addItem (showRunState, juce::String::fromUTF8 ("显示运行状态..."));
    return menu;
}
} // namespace

// The titles must stay in the order of MenuForIndex's cases, with index 3 being the utilities
// menu.
juce::StringArray MenuBarNames() { return { "File", "Plugins", "Options", juce::String::fromUTF8 ("实用功能") }; }

juce::PopupMenu MenuForIndex (int index, juce::ApplicationCommandManager& commands, const MenuState& state)
{
    switch (index)
    {
        case 0:
            return FileMenu (commands);
        case 1:
            return PluginsMenu (state);
        case 2:
            return OptionsMenu (commands, state.sortMethod);
        case 3:
            return UtilitiesMenu();
        default:
            return {};
    }
}

juce::Array<juce::CommandID> WindowCommands() { return { open, save, saveAs, showPluginListEditor, showAudioSettings, aboutBox }; }

// Command IDs outside the window's six leave info untouched. Save As takes Shift plus the command
// key with S, so it does not clash with Save's plain command-key S. About gets no default key.
void FillCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const juce::String category ("General");
    // commandModifier is Ctrl on Linux and Windows, Cmd on macOS.
    const auto command = juce::ModifierKeys::commandModifier;

    switch (id)
    {
        case open:
            info.setInfo ("Open...", "Opens a filter graph file", category, 0);
            info.addDefaultKeypress ('o', command);
            break;
        case save:
            info.setInfo ("Save", "Saves the current graph to a file", category, 0);
            info.addDefaultKeypress ('s', command);
            break;
        case saveAs:
            info.setInfo ("Save As...", "Saves a copy of the current graph to a file", category, 0);
            info.addDefaultKeypress ('s', juce::ModifierKeys::shiftModifier | command);
            break;
        case showPluginListEditor:
            info.setInfo ("Edit the list of available plug-Ins...", {}, category, 0);
            info.addDefaultKeypress ('p', command);
            break;
        case showAudioSettings:
            info.setInfo ("Change the audio device settings", {}, category, 0);
            info.addDefaultKeypress ('a', command);
            break;
        case aboutBox:
            info.setInfo ("About...", {}, category, 0);
            break;
        default:
            break;
    }
}

// The range is checked before the cast, so no enum value outside the framework's list is ever
// made: 7 or -1 give the default order, while 5 gives sortByFileSystemLocation.
juce::KnownPluginList::SortMethod SortMethodFor (int storedValue)
{
    if (storedValue < juce::KnownPluginList::defaultOrder || storedValue > juce::KnownPluginList::sortByInfoUpdateTime)
        return juce::KnownPluginList::defaultOrder;

    return static_cast<juce::KnownPluginList::SortMethod> (storedValue);
}
} // namespace host_menus
