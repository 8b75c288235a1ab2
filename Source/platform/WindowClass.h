#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace platform
{
/** Names the top-level X window's class (WM_CLASS, instance and class alike) so that docks
    and task switchers match the window with the desktop entry of that name, and gives it
    its icons (_NET_WM_ICON, in the order given). JUCE names the class after the
    application, whose name is translated and also titles the window; its own icon setter
    reads the picture pixel by pixel, several times over, which costs a large icon many
    milliseconds before the window can show. Call it before the window is mapped: window
    managers read both when it maps. Does nothing when the display cannot be reached. */
void SetWindowClassAndIcons (unsigned long window, const char* name, const juce::Array<juce::Image>& icons);

/** While it lives, every window JUCE creates (alerts, dialogs, file choosers, menus) gets
    the class and icons above as it is created, before it can be mapped, and is made
    transient for (WM_TRANSIENT_FOR) the window that `owner` names when it names one other
    than the new window itself. Docks then group those windows with the panel's and keep
    them above it. JUCE names each new window's class after the application in one place,
    the XSetClassHint entry of its table of X functions; this puts a function of its own
    in that entry and puts the previous one back when it goes, so instances nest. Without
    a display it does nothing. */
class NewWindowIdentity
{
public:
    /** `owner` returns the X window new windows belong to, 0 for none. */
    NewWindowIdentity (const char* name, const juce::Array<juce::Image>& icons, std::function<unsigned long()> owner);
    ~NewWindowIdentity();

    struct State; // WindowClass.cpp's

private:
    std::unique_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE (NewWindowIdentity)
};
} // namespace platform
