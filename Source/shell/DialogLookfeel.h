#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The panel's default look: framework drawing, except the document windows' title
    bar, which is a picture, and its wide-window button, which is a picture button. */
class dialog_lookfeel : public juce::LookAndFeel_V3
{
public:
    dialog_lookfeel() = default;
    ~dialog_lookfeel() override = default;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** The first installed face among the ones that show Chinese, or an empty text when
        none is installed (then the framework's default face is kept). */
    static juce::String ChooseDefaultTypefaceName (const juce::StringArray& installedFamilies);
};
