/*
 * Captures one global hot key in a small modal window. The dialog listens to every key press,
 * works out whether Alt and a keypad digit are held, and lets CaptureKey turn the press into a
 * code and a label. The confirm button posts command 1 to the dialog, which ends the modal loop
 * with the captured code; the close button ends it with 0.
 */
#include "effect_pad/HotKeyDialog.h"
#include "effect_pad/HotKeyText.h"
#include "shell/AppEnvironment.h"

bool IsAltHeld (bool juceAltFlag, const std::function<bool (int keyCode)>& isKeyDown)
{
    if (juceAltFlag)
        return true;

    // JUCE codes keys outside Latin-1 as the low byte of their 0xffXX keysym plus a flag
    // of its own, the one its function keys carry.
    constexpr int altL = 0xe9, altR = 0xea, metaL = 0xe7, metaR = 0xe8;
    // Only the bits of F1Key above its low byte remain: the flag JUCE puts on such keys.
    const int extended = juce::KeyPress::F1Key & ~0xff;
    for (const int low : { altL, altR, metaL, metaR })
        if (isKeyDown (extended | low))
            return true;
    return false;
}

juce::Font GetHotKeyPanel::PromptFont (const juce::String& text, juce::Rectangle<int> textArea)
{
    // The prompt's own line breaks are the only ones it should show: each line must fit
    // across, and all of them down, at the largest height that still reads well.
    const auto lines = juce::StringArray::fromLines (text);
    // At most seven heights are tried, 15 down to 12 in half pixels; 12 is returned even when the
    // text still does not fit.
    for (float height = 15.0f;; height -= 0.5f)
    {
        const juce::Font font (height);
        bool fits = (float) lines.size() * font.getHeight() <= (float) textArea.getHeight();
        for (const auto& line : lines)
            fits = fits && font.getStringWidthFloat (line) <= (float) textArea.getWidth();
        if (fits || height <= 12.0f)
            return font;
    }
}

GetHotKeyPanel::GetHotKeyPanel()
{
    const bool english = GetLanguage() == 1;

    prompt = std::make_unique<juce::Label> (juce::String(), juce::String());
    prompt->setText (english ? juce::String::fromUTF8 ("Please press the shortcut key\n(you may use numbers and letters "
                                                       "\nfrom the main\xe2\x80\x91key area)...")
                             : juce::String::fromUTF8 ("请按快捷键(可选主键盘区\n的数字和字母)..."),
                     juce::dontSendNotification);
    prompt->setBounds (20, 10, 200, 60);
    prompt->setJustificationType (juce::Justification::centred);
    // The font is fitted to the label's area inside its border, 200 by 60 less the border.
    prompt->setFont (PromptFont (prompt->getText(), prompt->getBorderSize().subtractedFrom (prompt->getLocalBounds())));
    addAndMakeVisible (*prompt);

    confirm = std::make_unique<juce::TextButton> (english ? juce::String ("Confirm") : juce::String::fromUTF8 ("确定"));
    confirm->setBounds (70, 80, 100, 30);
    confirm->addListener (this);
    addAndMakeVisible (*confirm);

    setSize (240, 120);
}

GetHotKeyPanel::~GetHotKeyPanel() = default;

void GetHotKeyPanel::buttonClicked (juce::Button* button)
{
    // The panel is the dialog's content, so its parent is the dialog, whose handleCommandMessage
    // gets the posted 1 later, on the message loop.
    if (button == confirm.get())
        if (auto* parent = getParentComponent())
            parent->postCommandMessage (1);
}

HotKeyDialog::HotKeyDialog() : DocumentWindow (juce::String::fromUTF8 ("设置快捷键"), juce::Colours::white, closeButton, true)
{
    setSize (240, 120);
    panel = new GetHotKeyPanel();
    setContentOwned (panel, true);
    addKeyListener (this);
    setVisible (true);
    // The window is shown first, as keyboard focus goes only to a showing component.
    panel->setWantsKeyboardFocus (true);
    panel->grabKeyboardFocus();
}

HotKeyDialog::~HotKeyDialog() { removeKeyListener (this); }

void HotKeyDialog::handleCommandMessage (int commandId)
{
    // Confirming before any key gives 0, the same result as closing.
    if (commandId == 1)
        exitModalState ((int) captured);
}

void HotKeyDialog::closeButtonPressed() { exitModalState (0); }

bool HotKeyDialog::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // JUCE reports keypad digits as main-row digits while NumLock is on; the key state
    // still tells them apart.
    bool keypadHeld = false;
    for (int k : { juce::KeyPress::numberPad0,
                   juce::KeyPress::numberPad1,
                   juce::KeyPress::numberPad2,
                   juce::KeyPress::numberPad3,
                   juce::KeyPress::numberPad4,
                   juce::KeyPress::numberPad5,
                   juce::KeyPress::numberPad6,
                   juce::KeyPress::numberPad7,
                   juce::KeyPress::numberPad8,
                   juce::KeyPress::numberPad9 })
        keypadHeld = keypadHeld || juce::KeyPress::isKeyCurrentlyDown (k);

    const auto mods = key.getModifiers();
    const bool alt = IsAltHeld (mods.isAltDown(), [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); });
    const auto result = CaptureKey (key.getKeyCode(), mods.isShiftDown(), alt, keypadHeld, GetLanguage());
    // Each press replaces the code and the prompt, so the last key pressed is the one confirmed.
    captured = result.code;
    panel->getPrompt().setText (result.label, juce::dontSendNotification);
    // False leaves the key press unconsumed for the window's other handling.
    return false;
}
