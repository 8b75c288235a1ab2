#pragma once

#include "effect_pad/HotKeyCode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The modal dialogs of the pad (menus, boxes, the capture dialog, the file chooser) in
// one replaceable place, so tests can answer them without a modal loop.
namespace pad_dialogs
{
struct Presenter
{
    /** A Yes/No/Cancel box with the information icon: 1 Yes, 2 No, 0 Cancel or closed. */
    std::function<int (const juce::String& title, const juce::String& text)> askYesNoCancel;
    /** A message box with the warning icon and one button; returns when it closes. */
    std::function<void (const juce::String& title, const juce::String& text, const juce::String& button)> warn;
    /** Runs the menu at a screen area; the chosen id, 0 when dismissed. */
    std::function<int (juce::PopupMenu menu, juce::Rectangle<int> screenArea)> showMenu;
    /** Runs the hot-key capture dialog with its top-left corner at a screen point. */
    std::function<HotKeyCode (juce::Point<int> topLeft)> captureHotKey;
    /** The files chosen in an open dialog for "*.mp3"; empty when cancelled. */
    std::function<juce::Array<juce::File> (const juce::String& title)> chooseMp3Files;
};

/** The real dialogs. */
Presenter Native();

Presenter& Current();
/** A presenter whose empty members fall back to the real dialogs. */
void SetForTesting (Presenter presenter);
void Reset();
} // namespace pad_dialogs
