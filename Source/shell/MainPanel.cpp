#include "shell/MainPanel.h"
#include "shell/MainContent.h"

main_panel::main_panel() : leftPanel (CreateMainPanelContent())
{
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
