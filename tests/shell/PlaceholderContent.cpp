#include "PlaceholderContent.h"

namespace
{
/** The size the device pages have, and a background that shows where the narrow window
    ends. */
class PlaceholderPanel : public juce::Component
{
public:
    PlaceholderPanel() { setSize (1390, 574); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1e2227));
        g.setColour (juce::Colour (0xff2b3138));
        g.fillRect (1008, 0, 382, getHeight());
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderPanel)
};
} // namespace

PanelContent PlaceholderContent()
{
    PanelContent content;
    content.createMainPanel = [] { return std::make_unique<PlaceholderPanel>(); };
    return content;
}
