#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's content: holds the main panel at 0,0 in its full 1390 by 574
    pixels, so the narrow window shows its left part only. Without a main panel it stays
    empty. */
class main_panel : public juce::Component, public juce::MessageListener
{
public:
    explicit main_panel (std::unique_ptr<juce::Component> mainPanel);
    ~main_panel() override;

    void handleMessage (const juce::Message&) override;

    juce::Component* getMainPanel() const noexcept { return leftPanel.get(); }

private:
    std::unique_ptr<juce::Component> leftPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (main_panel)
};
