/*
 * Owns the main panel at its full wide size, and ignores any message posted to it.
 */
#include "shell/MainPanel.h"

main_panel::main_panel (std::unique_ptr<juce::Component> mainPanel) : leftPanel (std::move (mainPanel))
{
    // A null panel leaves the content empty.
    if (leftPanel != nullptr)
    {
        addAndMakeVisible (*leftPanel);
        leftPanel->setBounds (0, 0, 1390, 574);
    }
}

main_panel::~main_panel() { leftPanel.reset(); }

void main_panel::handleMessage (const juce::Message&)
{
    // Nobody posts to the content host.
}
