/*
 * Flattens menu bars, popup menus and a command manager's commands into text lines, one per item
 * or command, so tests can compare them as strings. A submenu's items follow its own line, under a
 * path that grows by one name per level.
 */
#include "MenuModelDump.h"

namespace
{
void AddMenuLines (juce::StringArray& lines, const juce::String& path, const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Lines read like "MENU File | item | 3 | ticked=0 | enabled=1 | Open", and a submenu
        // extends the path, as in "File > Recent".
        const auto prefix = "MENU " + path + " | ";

        if (item.isSeparator)
            lines.add (prefix + "separator");
        else if (item.subMenu != nullptr)
        {
            lines.add (prefix + "submenu | enabled=" + juce::String (item.isEnabled ? 1 : 0) + " | " + item.text);
            AddMenuLines (lines, path + " > " + item.text, *item.subMenu);
        }
        else
            lines.add (prefix + "item | " + juce::String (item.itemID) + " | ticked=" + juce::String (item.isTicked ? 1 : 0)
                       + " | enabled=" + juce::String (item.isEnabled ? 1 : 0) + " | " + item.text);
    }
}
} // namespace

juce::StringArray MenuLines (juce::MenuBarModel& model)
{
    juce::StringArray lines;
    const auto names = model.getMenuBarNames();

    // Each menu bar name becomes the root path of its menu's lines, in bar order.
    for (int i = 0; i < names.size(); ++i)
        AddMenuLines (lines, names[i], model.getMenuForIndex (i, names[i]));

    return lines;
}

juce::StringArray MenuLines (const juce::String& name, const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    AddMenuLines (lines, name, menu);
    return lines;
}

juce::StringArray CommandLines (juce::ApplicationCommandManager& commands)
{
    juce::StringArray lines;

    for (int i = 0; i < commands.getNumCommands(); ++i)
    {
        const auto* info = commands.getCommandForIndex (i);
        juce::StringArray keys;
        // Collects the text description of every key press assigned to the command, joined with
        // commas, or nothing when none is assigned.
        for (const auto& key : commands.getKeyMappings()->getKeyPressesAssignedToCommand (info->commandID))
            keys.add (key.getTextDescription());

        lines.add ("COMMAND 0x" + juce::String::toHexString (info->commandID) + " | " + info->shortName + " | " + info->description + " | "
                   + info->categoryName + " | " + keys.joinIntoString (", "));
    }

    return lines;
}
