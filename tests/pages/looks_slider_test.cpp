// Slider looks: the thumb picture by state, and where the thumb sits at the values that
// matter, found by the thumb picture's own pixels in a real slider's painting.
#include "looks_test_support.h"

#include "looks/LinearSliderLooks.h"

#include <memory>

namespace
{
using picture_match::Found;

/** The pictures of the folder, in the test's language, drawn in the image, each with the
    corner it was drawn at. A track counts as shown under its thumb. */
std::vector<Found> picturesIn (const juce::Image& image, const std::string& folder, int language)
{
    // rfind (folder, 0) == 0 is a starts-with test, so only the candidates under the slider's
    // folder are matched.
    std::vector<picture_match::Candidate> candidates;
    for (const auto& c : LooksTest::Candidates (language))
        if (c.path.rfind (folder, 0) == 0)
            candidates.push_back (c);
    return picture_match::FindAll (image, candidates, 0.35);
}

// The image has the slider's own size and starts transparent, so only what the slider paints can
// match a picture.
juce::Image paint (juce::Slider& slider)
{
    juce::Image image (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
    juce::Graphics g (image);
    slider.paintEntireComponent (g, false);
    return image;
}

// One slider look under test: how to make it, where its pictures are and what size and range the
// slider has. It also lists, for each value tried, where the thumb's corner is expected along the
// slider's axis, and where the track's corner is expected.
struct SliderCase
{
    const char* name;
    std::function<std::unique_ptr<juce::LookAndFeel>()> makeLook;
    const char* folder;
    bool vertical;
    int width, height;
    double maximum;
    // value -> thumb corner along the axis
    std::vector<std::pair<double, int>> corners;
    juce::Point<int> track;
};

const std::vector<SliderCase>& sliderCases()
{
    // Corners: position = start + proportion x size over the slider less one radius at
    // each end (inverted when vertical), minus the radius, truncated.
    static const std::vector<SliderCase> cases = {
        { "level",
          [] { return std::make_unique<Linear_slider_look>(); },
          "volVsliser/",
          true,
          12,
          120,
          8,
          { { 0, 108 }, { 8, 0 }, { 4, 54 }, { 3, 67 } },
          { 0, 6 } },
        { "volume",
          [] { return std::make_unique<Linear_slider_look_v1>(); },
          "volHsliser/",
          false,
          120,
          12,
          100,
          { { 0, 0 }, { 100, 108 }, { 50, 54 }, { 33, 35 } },
          { 6, 0 } },
        { "brightness",
          [] { return std::make_unique<Linear_slider_look_v4>(); },
          "volBIGsliser/",
          false,
          444,
          12,
          7,
          { { 0, 0 }, { 7, 432 }, { 3, 185 } },
          { 6, 0 } },
        { "eq",
          [] { return std::make_unique<Linear_slider_look_v5>(); },
          "hxslider/",
          false,
          200,
          50,
          15,
          { { 0, 0 }, { 15, 146 }, { 8, 77 }, { 1, 9 } },
          { 0, 0 } },
    };
    return cases;
}

// A step of 1 keeps values whole. With no text box, the track spans the whole bounds. The caller
// must detach the look before the look is destroyed.
std::unique_ptr<juce::Slider> makeSlider (const SliderCase& c, juce::LookAndFeel& look)
{
    auto slider = std::make_unique<juce::Slider> ("new slider");
    slider->setSliderStyle (c.vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    slider->setRange (0.0, c.maximum, 1.0);
    slider->setBounds (0, 0, c.width, c.height);
    slider->setLookAndFeel (&look);
    return slider;
}
} // namespace

using SliderLooks = LooksTest;

TEST_P (SliderLooks, ThumbSitsOneRadiusBeforeThePositionAtTheEndsAndBetween)
{
    for (const auto& c : sliderCases())
    {
        auto look = c.makeLook();
        auto slider = makeSlider (c, *look);
        // With the slider enabled and not held, th2.png is the thumb picture expected by
        // ThumbPicture's rules.
        for (const auto& [value, corner] : c.corners)
        {
            slider->setValue (value, juce::dontSendNotification);
            const auto found = picturesIn (paint (*slider), c.folder, GetParam());
            const auto thumb =
                std::find_if (found.begin(), found.end(), [&] (const Found& f) { return f.path == std::string (c.folder) + "th2.png"; });
            ASSERT_NE (thumb, found.end()) << c.name << " at " << value;
            // The thumb is expected at 0 across the axis, so only its place along the axis varies.
            const juce::Point<int> expected = c.vertical ? juce::Point<int> (0, corner) : juce::Point<int> (corner, 0);
            EXPECT_EQ (thumb->corner, expected) << c.name << " at " << value;
        }
        slider->setLookAndFeel (nullptr);
    }
}

TEST_P (SliderLooks, TrackIsStaticAndFollowsTheEnabledState)
{
    for (const auto& c : sliderCases())
    {
        auto look = c.makeLook();
        auto slider = makeSlider (c, *look);
        // A value whose thumb leaves the track's corner free.
        slider->setValue (c.vertical ? 0.0 : c.maximum, juce::dontSendNotification);

        auto found = picturesIn (paint (*slider), c.folder, GetParam());
        // at reads found by reference, so after found is refilled for the disabled slider, the
        // same lambda searches the new results.
        const auto at = [&] (const std::string& file) -> const Found* {
            for (const auto& f : found)
                if (f.path == std::string (c.folder) + file)
                    return &f;
            return nullptr;
        };
        ASSERT_NE (at ("2.png"), nullptr) << c.name;
        EXPECT_EQ (at ("2.png")->corner, c.track) << c.name;
        // The EQ fader lays its enabled track over the disabled one; the others show one.
        EXPECT_EQ (at ("1.png"), nullptr) << c.name;

        slider->setEnabled (false);
        found = picturesIn (paint (*slider), c.folder, GetParam());
        ASSERT_NE (at ("1.png"), nullptr) << c.name;
        EXPECT_EQ (at ("1.png")->corner, c.track) << c.name;
        EXPECT_EQ (at ("2.png"), nullptr) << c.name;
        // ThumbPicture gives th1.png to any disabled slider, whatever the pointer does.
        EXPECT_NE (at ("th1.png"), nullptr) << c.name << ": a disabled slider shows the disabled thumb";
        slider->setLookAndFeel (nullptr);
    }
}

TEST_P (SliderLooks, MissingPicturesDrawNothingAndTheSliderKeepsWorking)
{
    // The second root is the data folder's "empty" child. Under these roots the test expects the
    // look to paint not one pixel, and the value to stay 5.
    SetAppRootsForTesting (dataFolder.getFile(), dataFolder.getFile().getChildFile ("empty"));
    Linear_slider_look look;
    juce::Slider slider ("new slider");
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    slider.setRange (0.0, 8.0, 1.0);
    slider.setBounds (0, 0, 12, 120);
    slider.setLookAndFeel (&look);
    slider.setValue (5.0, juce::dontSendNotification);

    const auto image = paint (slider);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
    EXPECT_EQ (slider.getValue(), 5.0);
    slider.setLookAndFeel (nullptr);
}

TEST (SliderThumb, PictureByStateFirstRuleWins)
{
    struct Case
    {
        bool enabled, held, over;
        const char* expected;
    };
    // The first rule that applies wins: disabled gives th1, then held gives th4 whether over or
    // not, then over gives th3, and otherwise th2.
    const Case cases[] = {
        { true, false, false, "th2.png" }, { true, false, true, "th3.png" },
        { true, true, true, "th4.png" },   { true, true, false, "th4.png" }, // held with the pointer off the slider
        { false, true, true, "th1.png" },  { false, false, false, "th1.png" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ (picture_slider_look::ThumbPicture (c.enabled, c.held, c.over), c.expected) << c.enabled << c.held << c.over;

    // ThumbCorner is the thumb centre minus the radius, truncated: 6 − 6 = 0, and 191.9 − 6 =
    // 185.9 becomes 185. For 5.5 − 6 = −0.5 the result is 0, where rounding down would give −1.
    EXPECT_EQ (picture_slider_look::ThumbCorner (6.0f, 6), 0);
    EXPECT_EQ (picture_slider_look::ThumbCorner (191.9f, 6), 185);
    EXPECT_EQ (picture_slider_look::ThumbCorner (5.5f, 6), 0); // truncated toward zero, not down
}

TEST (SliderThumb, RadiusIsSixOrTwentySevenForTheEqFader)
{
    juce::Slider slider;
    EXPECT_EQ (Linear_slider_look().getSliderThumbRadius (slider), 6);
    EXPECT_EQ (Linear_slider_look_v1().getSliderThumbRadius (slider), 6);
    EXPECT_EQ (Linear_slider_look_v4().getSliderThumbRadius (slider), 6);
    // The EQ fader's radius of 27 makes the "eq" corners in sliderCases use a usable width of 200
    // − 54 = 146.
    EXPECT_EQ (Linear_slider_look_v5().getSliderThumbRadius (slider), 27);
}

// Each SliderLooks test runs once per language, with parameters 0 and 1.
INSTANTIATE_TEST_SUITE_P (BothLanguages, SliderLooks, ::testing::Values (0, 1), LanguageName);
