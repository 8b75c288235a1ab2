#include "pages/LeftPanel.h"
#include "shell/MainContent.h"

std::unique_ptr<juce::Component> CreateMainPanelContent()
{
    return std::make_unique<left_panel>();
}
