#include "pages/PanelRules.h"

namespace panel_rules
{
int StartPageFor (int stored)
{
    return (stored >= 0 && stored <= 5) ? stored : 128;
}

juce::String LevelLabelText (int level)
{
    return juce::String (level * 100 / 8) + "%";
}

int ModelClassFor (const juce::String& model)
{
    if (model == "QD4" || model == "QD4X")
        return 1;

    if (model == "RL7" || model == "RL5")
        return 2;

    return 0;
}
} // namespace panel_rules
