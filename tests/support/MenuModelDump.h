#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The menu model as text, one line per item, each menu and submenu depth first:
      "MENU <path> | item | <id> | ticked=<0|1> | enabled=<0|1> | <text>"
      "MENU <path> | submenu | enabled=<0|1> | <text>"
      "MENU <path> | separator"
    where <path> is the menu's name and the names of the submenus above the item,
    joined by " > ". */
juce::StringArray MenuLines (juce::MenuBarModel& model);

/** The same lines for one menu of the given name. */
juce::StringArray MenuLines (const juce::String& name, const juce::PopupMenu& menu);

/** Every command the manager knows, in the order they were registered:
      "COMMAND <hex id> | <name> | <description> | <category> | <keys>"
    with the default keys as the framework describes them, joined by ", ". */
juce::StringArray CommandLines (juce::ApplicationCommandManager& commands);
