/*
 * Draws linear sliders from pictures kept in one folder per look: first a static track picture
 * chosen by the enabled state, then a thumb picture chosen by the mouse state and placed by the
 * slider position. Each derived look only fixes the folder, the axis, the thumb radius, the
 * track's corner and the track kind, and the base class does all the drawing. Pictures are asked
 * of LoadPicture at every paint, and nothing but those constant settings is kept between paints.
 */
#include "looks/LinearSliderLooks.h"

#include "looks/LookImages.h"

picture_slider_look::picture_slider_look (const char* folderName, bool isVertical, int thumbRadius, juce::Point<int> trackCorner,
                                          Track trackKind)
    : folder (folderName), vertical (isVertical), radius (thumbRadius), trackOrigin (trackCorner), track (trackKind)
{}

picture_slider_look::~picture_slider_look() = default;

// The checks run in this order, so a disabled slider shows th1.png even while pressed, and a
// pressed one shows th4.png even under the mouse.
const char* picture_slider_look::ThumbPicture (bool enabled, bool mouseButtonDown, bool mouseOver)
{
    if (! enabled)
        return "th1.png";
    if (mouseButtonDown)
        return "th4.png";
    if (mouseOver)
        return "th3.png";
    return "th2.png";
}

// With sliderPos 100.7 and radius 6 the corner is 94. With sliderPos 3.5 it is -2, because
// truncation turns -2.5 into -2 rather than -3.
int picture_slider_look::ThumbCorner (float sliderPos, int thumbRadius)
{
    return static_cast<int> (sliderPos - static_cast<float> (thumbRadius)); // truncates toward zero
}

// JUCE insets the slider's travel by this radius at each end, so sliderPos runs from the radius up
// to the length minus the radius, and ThumbCorner keeps the picture between 0 and the length minus
// twice the radius.
int picture_slider_look::getSliderThumbRadius (juce::Slider&) { return radius; }

void picture_slider_look::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                            float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The style is not looked at: each look draws its own orientation.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    // The thumb is drawn after the track so that it lies on top of it.
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void picture_slider_look::drawLinearSliderBackground (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                                                      juce::Slider& slider)
{
    // The track is static: the position plays no part and no filled part is drawn.
    // Pictures come through the image cache at each paint, so painting reads no file
    // while the cache holds them.
    const bool enabled = slider.isEnabled();
    if (track == Track::Layered)
    {
        look_images::DrawAt (g, LoadPicture (folder + "1.png"), trackOrigin.x, trackOrigin.y);
        if (enabled)
            look_images::DrawAt (g, LoadPicture (folder + "2.png"), trackOrigin.x, trackOrigin.y);
        return;
    }
    look_images::DrawAt (g, LoadPicture (folder + (enabled ? "2.png" : "1.png")), trackOrigin.x, trackOrigin.y);
}

void picture_slider_look::drawLinearSliderThumb (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                                 juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto picture = LoadPicture (folder + ThumbPicture (slider.isEnabled(), slider.isMouseButtonDown(), slider.isMouseOver (true)));
    const int corner = ThumbCorner (sliderPos, radius);
    // The thumb moves only along the slider's axis and sits at 0 across it, whatever bounds are
    // passed in.
    if (vertical)
        look_images::DrawAt (g, picture, 0, corner);
    else
        look_images::DrawAt (g, picture, corner, 0);
}

// The looks with radius 6 start their track 6 pixels along the axis, where the slider's travel
// starts.
Linear_slider_look::Linear_slider_look() : picture_slider_look ("volVsliser/", true, 6, { 0, 6 }, Track::EnabledOrDisabled) {}
Linear_slider_look::~Linear_slider_look() = default;

Linear_slider_look_v1::Linear_slider_look_v1() : picture_slider_look ("volHsliser/", false, 6, { 6, 0 }, Track::EnabledOrDisabled) {}
Linear_slider_look_v1::~Linear_slider_look_v1() = default;

Linear_slider_look_v4::Linear_slider_look_v4() : picture_slider_look ("volBIGsliser/", false, 6, { 6, 0 }, Track::EnabledOrDisabled) {}
Linear_slider_look_v4::~Linear_slider_look_v4() = default;

// Only this look uses the Layered track and the 27-pixel radius, and it draws its track from the
// component's corner.
Linear_slider_look_v5::Linear_slider_look_v5() : picture_slider_look ("hxslider/", false, 27, { 0, 0 }, Track::Layered) {}
Linear_slider_look_v5::~Linear_slider_look_v5() = default;
