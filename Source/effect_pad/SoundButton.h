#pragma once

#include "effect_pad/HotKeyCode.h"
#include "looks/FlatBtnLook2.h"

#include <juce_gui_basics/juce_gui_basics.h>

class enum_panel;

/** One effect of the pad: the name button plays it, the small buttons delete it and open
    the hot-key menu, and the hot-key button (shown only with a hot key) plays it too. */
class sound_button : public juce::Component, public juce::Button::Listener
{
public:
    sound_button (const juce::String& name, HotKeyCode code);
    ~sound_button() override;

    void buttonClicked (juce::Button*) override;

    /** Lays the buttons out for the tile's code and shows the code's text. */
    void updateHotKeyButton();

    HotKeyCode hotKeyCode = 0;

    const juce::String& getName() const noexcept { return name; }
    juce::TextButton& getNameButton() { return *nameButton; }
    juce::TextButton& getDeleteButton() { return *deleteButton; }
    juce::TextButton& getMenuButton() { return *menuButton; }
    juce::TextButton& getHotKeyButton() { return *hotKeyButton; }

    /** The menu's ids: 1 clear, 2 to 10 keypad 1 to 9, 11 custom. */
    static juce::PopupMenu BuildMenu (int language);

private:
    enum_panel* grid() const;
    void layOutWithoutHotKey();
    void layOutWithHotKey();
    void deleteEffect();
    void runMenu();

    flat_btn_look2 nameLook, deleteLook, menuLook, hotKeyLook;
    juce::String name;
    std::unique_ptr<juce::TextButton> menuButton, nameButton, hotKeyButton, deleteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (sound_button)
};
