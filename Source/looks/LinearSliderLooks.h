#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Sliders drawn from pictures: a static track and one of four thumb pictures. The
    thumb's corner lies one thumb radius before the slider's position along its axis. */
class picture_slider_look : public juce::LookAndFeel_V3
{
public:
    ~picture_slider_look() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

    /** "th1.png" disabled, "th4.png" while a mouse button is held on the slider (even off
        it), "th3.png" under the mouse, else "th2.png". */
    static const char* ThumbPicture (bool enabled, bool mouseButtonDown, bool mouseOver);

    /** The thumb picture's corner along the axis for a slider position. */
    static int ThumbCorner (float sliderPos, int radius);

protected:
    enum class Track
    {
        EnabledOrDisabled, // "2.png" when enabled, else "1.png"
        Layered            // "1.png" always, "2.png" over it when enabled
    };

    picture_slider_look (const char* folder, bool vertical, int radius, juce::Point<int> trackOrigin, Track track);

private:
    const juce::String folder;
    const bool vertical;
    const int radius;
    const juce::Point<int> trackOrigin;
    const Track track;

    JUCE_DECLARE_NON_COPYABLE (picture_slider_look)
};

/** The main panel's vertical level sliders. */
class Linear_slider_look : public picture_slider_look
{
public:
    Linear_slider_look();
    ~Linear_slider_look() override;
};

/** The pad column's effect volume. */
class Linear_slider_look_v1 : public picture_slider_look
{
public:
    Linear_slider_look_v1();
    ~Linear_slider_look_v1() override;
};

/** The light page's brightness. */
class Linear_slider_look_v4 : public picture_slider_look
{
public:
    Linear_slider_look_v4();
    ~Linear_slider_look_v4() override;
};

/** The EQ page's two levels: a wide fader with a 27-pixel thumb radius. */
class Linear_slider_look_v5 : public picture_slider_look
{
public:
    Linear_slider_look_v5();
    ~Linear_slider_look_v5() override;
};
