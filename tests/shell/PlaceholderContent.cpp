#include "shell/MainContent.h"

namespace
{
/** Stands in for the device pages until they exist: the size they will have, and a
    background that shows where the narrow window ends. */
class PlaceholderContent : public juce::Component
{
public:
    PlaceholderContent() { setSize (1390, 574); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1e2227));
        g.setColour (juce::Colour (0xff2b3138));
        g.fillRect (1008, 0, 382, getHeight());
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderContent)
};
} // namespace

std::unique_ptr<juce::Component> CreateMainPanelContent() { return std::make_unique<PlaceholderContent>(); }

void StartGlobalHotKeys() {}
void StopGlobalHotKeys() {}
