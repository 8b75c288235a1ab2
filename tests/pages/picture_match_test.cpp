// Telling a drawn picture by its own pixels, as the GUI scripts' probe does on screenshots.
#include "PictureMatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
/** Every picture of both languages, decoded once, with the framework running while they live. */
class PictureMatch : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        framework = new juce::ScopedJuceInitialiser_GUI();
        all = new std::vector<picture_match::Candidate> (picture_match::LoadCandidates (juce::File (PANEL_BUILT_UI_DIR), { 0, 1 }));
    }

    static void TearDownTestSuite()
    {
        delete all;
        delete framework;
    }

    static inline juce::ScopedJuceInitialiser_GUI* framework = nullptr;
    static inline std::vector<picture_match::Candidate>* all = nullptr;
};

const std::vector<picture_match::Candidate>& AllCandidates() { return *PictureMatch::all; }

const picture_match::Candidate& Get (const std::string& path, int language = 1)
{
    for (const auto& c : AllCandidates())
        if (c.path == path && c.language == language)
            return c;
    throw std::runtime_error ("not drawn: " + path);
}

/** A screen: the window ground with the picture composited at (x, y). */
juce::Image Screen (int w, int h, std::initializer_list<std::tuple<const picture_match::Candidate*, int, int>> drawn)
{
    juce::Image screen (juce::Image::RGB, w, h, true);
    juce::Graphics g (screen);
    g.fillAll (juce::Colour (0xff2a3a4a));
    for (const auto& [candidate, x, y] : drawn)
        g.drawImageAt (candidate->image, x, y);
    return screen;
}

bool SamePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

constexpr double probeMismatch = 0.8; // as the probe allows
} // namespace

TEST_F (PictureMatch, EveryPictureIsToldFromItsOtherStatesAndItsOtherLanguage)
{
    ASSERT_GT (AllCandidates().size(), 500u);
    for (const auto& c : AllCandidates())
    {
        // Drawn over a ground of another colour, so only its opaque pixels say who it is.
        const auto screen = Screen (c.image.getWidth() + 8, c.image.getHeight() + 8, { { &c, 3, 5 } });
        const auto* found = picture_match::BestAt (screen, { 3, 5 }, AllCandidates(), probeMismatch);
        ASSERT_NE (found, nullptr) << c.path;
        // Pictures drawn the same (a control's rest and disabled states, say) cannot be
        // told apart, and need not be.
        EXPECT_EQ (picture_match::Mismatch (screen, { 3, 5 }, *found), 0.0) << c.path << " taken for " << found->path;
        if (found->path != c.path)
        {
            EXPECT_TRUE (SamePixels (c.image, found->image)) << c.path << " taken for " << found->path;
        }
    }
}

TEST_F (PictureMatch, StatesThatDifferInASmallRegionAreToldApart)
{
    // A slider thumb and its mouse-over state, a toggle off and on: same size, mostly the same pixels.
    for (const char* folder : { "hxslider/th", "volVsliser/th", "tog/", "laba/" })
        for (const char* state : { "1.png", "2.png", "3.png", "4.png" })
        {
            const auto path = std::string (folder) + state;
            const auto& c = Get (path);
            const auto screen = Screen (80, 120, { { &c, 10, 10 } });
            const auto* found = picture_match::BestAt (screen, { 10, 10 }, AllCandidates(), probeMismatch);
            ASSERT_NE (found, nullptr) << path;
            EXPECT_EQ (found->path, path);
        }
}

TEST_F (PictureMatch, APageBackgroundUnderItsControlsIsStillThatPage)
{
    const auto& eq = Get ("PANEL/eq.jpg");
    auto screen = Screen (eq.image.getWidth(), eq.image.getHeight(), {});
    {
        juce::Graphics g (screen);
        g.drawImageAt (eq.image, 0, 0);
        // Preset buttons and faders over about a third of the page.
        const auto& button = Get ("eq/Stream/2.png").image;
        const auto& fader = Get ("hxslider/2.png").image;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 8; ++column)
                g.drawImageAt (button, 20 + column * 95, 20 + row * 40);
        g.drawImageAt (fader, 20, 150);
        g.drawImageAt (fader, 300, 150);
    }
    const auto* found = picture_match::BestAt (screen, { 0, 0 }, AllCandidates(), probeMismatch);
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->path, "PANEL/eq.jpg");
    EXPECT_EQ (found->language, 1);
}

TEST_F (PictureMatch, NothingDrawnOrOffTheEdgeIsNoPicture)
{
    const auto& button = Get ("on/2.png");
    const auto screen = Screen (100, 60, { { &button, 60, 40 } });
    EXPECT_EQ (picture_match::BestAt (screen, { 5, 5 }, AllCandidates(), probeMismatch), nullptr);
    // Cut off by the screen's edge: no longer a match, and no read outside the screen.
    EXPECT_EQ (picture_match::Mismatch (screen, { 60, 40 }, button), 1.0);
    EXPECT_EQ (picture_match::Mismatch (screen, { -1, 0 }, button), 1.0);
}

TEST_F (PictureMatch, FindAllGivesEachPictureAtItsBestPlace)
{
    const auto& thumb = Get ("volHsliser/th2.png");
    const auto& track = Get ("volHsliser/2.png");
    juce::Image painted (juce::Image::ARGB, 120, 12, true);
    {
        juce::Graphics g (painted);
        g.drawImageAt (track.image, 6, 0);
        g.drawImageAt (thumb.image, 40, 0);
    }
    std::vector<picture_match::Candidate> folder;
    for (const auto& c : AllCandidates())
        if (c.language == 1 && c.path.rfind ("volHsliser/", 0) == 0)
            folder.push_back (c);

    const auto found = picture_match::FindAll (painted, folder, 0.35);
    ASSERT_EQ (found.size(), 2u);
    for (const auto& f : found)
        EXPECT_EQ (f.corner, f.path == thumb.path ? juce::Point<int> (40, 0) : juce::Point<int> (6, 0)) << f.path;
}
