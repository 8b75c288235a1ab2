#pragma once

#include "effect_pad/HotKeyCode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Whether Alt is held for a key press, given JUCE's Alt flag and a test of whether the
    key with a JUCE key code is down. JUCE takes Alt only from the Alt keysyms, but the
    usual layouts give the Alt key the keysym Meta_L (Meta_R) while Shift is down, so with
    Shift pressed first JUCE never sees Alt. The keys bearing Alt or Meta are asked instead;
    JUCE keeps their state by hardware key, in the order the events came. */
bool IsAltHeld (bool juceAltFlag, const std::function<bool (int keyCode)>& isKeyDown);

/** The capture dialog's content: the prompt and the confirm button. */
class GetHotKeyPanel : public juce::Component, public juce::Button::Listener
{
public:
    GetHotKeyPanel();
    ~GetHotKeyPanel() override;

    void buttonClicked (juce::Button*) override;

    juce::Label& getPrompt() { return *prompt; }

    /** The font the prompt is set in: the largest from 15 pixels down to 12 at which each
        of the text's lines fits across the area, and all of them down it. */
    static juce::Font PromptFont (const juce::String& text, juce::Rectangle<int> textArea);
    juce::TextButton& getConfirmButton() { return *confirm; }

private:
    std::unique_ptr<juce::Label> prompt;
    std::unique_ptr<juce::TextButton> confirm;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GetHotKeyPanel)
};

/** The modal window that captures one hot key: its modal loop ends with the last key
    captured when confirmed, with 0 when closed. */
class HotKeyDialog : public juce::DocumentWindow, public juce::KeyListener
{
public:
    HotKeyDialog();
    ~HotKeyDialog() override;

    void handleCommandMessage (int commandId) override;
    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::DocumentWindow::keyPressed;

    HotKeyCode getCapturedCode() const noexcept { return captured; }
    GetHotKeyPanel& getPanel() { return *panel; }

private:
    HotKeyCode captured = 0;
    GetHotKeyPanel* panel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HotKeyDialog)
};
