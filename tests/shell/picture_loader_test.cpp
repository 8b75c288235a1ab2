// The one picture loader: names checked against the picture list, files decoded on first
// use or ahead of it on worker threads; and the pictures a window's first frame draws,
// known before it is drawn.
#include "looks/PictureLoader.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/DrawnPictures.h"
#include "shell_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Each test gets its own JUCE GUI initialiser and temporary folder. SetUp points the app's data
// and res roots into that folder and sets the language to 1, before any LoadPicture call. TearDown
// clears the roots and sets the language back to 0.
class PictureLoaderTest : public ::testing::Test
{
protected:
    // Declared before temp, so JUCE is initialised before the folder exists and shut down after it
    // is gone.
    juce::ScopedJuceInitialiser_GUI juce;
    TempFolder temp;

    void SetUp() override
    {
        SetAppRootsForTesting (temp.file ("data"), temp.file ("res"));
        SetLanguage (1);
    }

    void TearDown() override
    {
        SetAppRootsForTesting ({}, {});
        SetLanguage (0);
    }

    // Writes a w by h PNG filled with one colour at res/ui/qden/<relativePath>, replacing any
    // earlier file. The tests rewrite a file between loads and draws to find out when it was
    // actually decoded.
    void writePicture (const char* relativePath, juce::Colour colour, int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        image.clear (image.getBounds(), colour);
        const auto file = temp.file ("res/ui/qden").getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        // JUCE's FileOutputStream appends to an existing file, so without this delete a rewritten
        // picture would be written after the old PNG bytes.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // A failed ASSERT here returns only from this helper; the calling test keeps running.
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // Draws the picture onto a fresh transparent canvas of its own size and reads one pixel back.
    // The tests use drawing as the moment an undecoded picture gets its pixels.
    static juce::Colour drawnAt (const juce::Image& picture, int x, int y)
    {
        juce::Image canvas (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
        {
            // Scoped so the Graphics context is finished before getPixelAt reads the canvas.
            juce::Graphics g (canvas);
            g.drawImageAt (picture, 0, 0);
        }
        return canvas.getPixelAt (x, y);
    }
};

// The file is replaced with blue after LoadPicture but before the first draw, and blue shows, so
// the load only noted the name. After the file is replaced with green, a second load still draws
// blue, so the decoded pixels are kept and shared.
TEST_F (PictureLoaderTest, DecodesTheFileOnlyWhenFirstDrawnAndThenKeepsIt)
{
    writePicture ("laba/2.png", juce::Colours::red, 18, 16);
    const auto picture = LoadPicture ("laba/2.png");
    ASSERT_TRUE (picture.isValid());
    // 18 by 16 is the size the picture list gives this name, and it is known without reading the
    // file.
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 18, 16)); // the listed size, before decoding

    // Still undecoded: what is on disk when it is first drawn is what shows.
    writePicture ("laba/2.png", juce::Colours::blue, 18, 16);
    EXPECT_EQ (drawnAt (picture, 5, 5), juce::Colours::blue);

    writePicture ("laba/2.png", juce::Colours::green, 18, 16);
    EXPECT_EQ (drawnAt (LoadPicture ("laba/2.png"), 5, 5), juce::Colours::blue) << "decoded once";
    // getPixelAt on a freshly loaded handle also shows the kept pixels, and "laba//2.png" reaches
    // the same entry.
    EXPECT_EQ (LoadPicture ("laba//2.png").getPixelAt (3, 3), juce::Colours::blue) << "a doubled separator is the same picture";
}

// The file exists, but the name is not on the list. The result is an invalid image and exactly one
// log line naming the file.
TEST_F (PictureLoaderTest, NameMissingFromTheListIsLoggedAndGivesNoPicture)
{
    writePicture ("laba/9.png", juce::Colours::red, 18, 16);
    CapturedLog log;
    EXPECT_FALSE (LoadPicture ("laba/9.png").isValid()); // debug builds also assert
    ASSERT_EQ (log.lines().size(), 1);
    EXPECT_TRUE (log.lines()[0].contains ("laba/9.png")) << log.lines()[0];
}

// The name is listed, but this test writes no file for it. The result is an invalid image with
// nothing logged.
TEST_F (PictureLoaderTest, ListedPictureWithoutItsFileGivesNoPictureQuietly)
{
    CapturedLog log;
    EXPECT_FALSE (LoadPicture ("laba/1.png").isValid());
    EXPECT_TRUE (log.lines().isEmpty());
}

// The list says 18 wide but the file is 40 by 40. The picture keeps the listed width and draws
// fully transparent. The log is captured only after LoadPicture, so its single line comes from the
// draw.
TEST_F (PictureLoaderTest, FileOfAnotherSizeDrawsEmptyAtTheListedSizeAndSaysSo)
{
    writePicture ("laba/3.png", juce::Colours::red, 40, 40);
    const auto picture = LoadPicture ("laba/3.png");
    CapturedLog log;
    EXPECT_EQ (drawnAt (picture, 5, 5).getAlpha(), 0);
    EXPECT_EQ (picture.getWidth(), 18);
    ASSERT_EQ (log.lines().size(), 1);
    EXPECT_TRUE (log.lines()[0].contains ("laba/3.png")) << log.lines()[0];
}
// The size-mismatch line is the only visible sign of decoding, so the test waits for it. After
// that, a draw, a second DecodeAhead and a fresh LoadPicture must add no line.
TEST_F (PictureLoaderTest, DecodedAheadOnAWorkerOnceWithoutBeingDrawn)
{
    // A file of another size says so when it is decoded: the line shows the decoding.
    writePicture ("laba/3.png", juce::Colours::red, 40, 40);
    const auto picture = LoadPicture ("laba/3.png");
    CapturedLog log;
    DecodeAhead ({ picture });

    // Only a guard against hanging; the loop normally ends as soon as the line appears.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000; // only ends a hung test
    while (log.lines().isEmpty() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (1);
    ASSERT_EQ (log.lines().size(), 1) << "decoded without anyone drawing it";

    EXPECT_EQ (drawnAt (picture, 5, 5).getAlpha(), 0);
    DecodeAhead ({ picture });
    EXPECT_EQ (drawnAt (LoadPicture ("laba/3.png"), 5, 5).getAlpha(), 0);
    EXPECT_EQ (log.lines().size(), 1) << "decoded once, whoever asked";
}

// Makes 24 pictures of 164 by 40, one for each of 6 folders times 4 states, each filled with
// colours[(folder + state) % 4].
TEST_F (PictureLoaderTest, DrawingWhileTheWorkersDecodeGivesEveryPictureItsOwnPixels)
{
    // Drawn at once, in the opposite order: the message thread meets pictures a worker is
    // decoding, some it decodes itself, and some already done.
    const juce::Colour colours[] = { juce::Colours::red, juce::Colours::green, juce::Colours::blue, juce::Colours::yellow };
    juce::Array<juce::Image> pictures;
    for (int folder = 0; folder < 6; ++folder)
        for (int state = 1; state <= 4; ++state)
        {
            const auto name = juce::String ("Navigation/") + juce::StringArray { "fast", "rec", "rgb", "eq", "zdy", "about" }[folder] + "/"
                              + juce::String (state) + ".png";
            writePicture (name.toRawUTF8(), colours[(folder + state) % 4], 164, 40);
            pictures.add (LoadPicture (name));
        }

    DecodeAhead (pictures);
    // Index i was added as folder * 4 + (state - 1), so folder = i / 4 and state = i % 4 + 1. For
    // example, i = 5 gives folder 1, state 2 and colours[3], yellow.
    for (int i = pictures.size(); --i >= 0;)
        EXPECT_EQ (drawnAt (pictures[i], 80, 20), colours[(i / 4 + i % 4 + 1) % 4]) << i;
}

// Components that each draw one picture where they are told.
class PictureComponent : public juce::Component
{
public:
    // `at` is relative to the component and may lie outside its bounds, so a component can draw
    // nothing visible.
    explicit PictureComponent (juce::Image p, juce::Point<int> where = {}) : picture (std::move (p)), at (where) {}
    void paint (juce::Graphics& g) override { g.drawImageAt (picture, at.x, at.y); }

    juce::Image picture;
    juce::Point<int> at;
};

// Each call makes a separate image, and juce::Image compares by shared pixel data, so two blanks
// of the same size are still unequal.
juce::Image Blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

// Of the pictures, only background, shown, cover and deep should be reported. The hidden child is
// invisible, the outside child lies beyond the root's 100 by 100, and the clipping child paints at
// (40,40) inside its own 20 by 20. The covered child sits under an opaque sibling, and the again
// child repeats the root's picture, which is listed once.
TEST (PicturesDrawnBy, WhatAPaintWouldDrawInItsOrderOnceEachAndNothingHiddenOrClippedAway)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto background = Blank (100, 100), shown = Blank (10, 10), hidden = Blank (10, 10), outside = Blank (10, 10),
               clippedAway = Blank (10, 10), covered = Blank (10, 10), cover = Blank (30, 30), deep = Blank (5, 5);

    PictureComponent root (background);
    root.setBounds (0, 0, 100, 100);
    PictureComponent shownChild (shown), hiddenChild (hidden), outsideChild (outside), clippingChild (clippedAway, { 40, 40 }),
        coveredChild (covered), coverChild (cover), again (background), grandChild (deep);
    shownChild.setBounds (10, 10, 20, 20);
    hiddenChild.setBounds (10, 10, 20, 20);
    hiddenChild.setVisible (false);
    outsideChild.setBounds (150, 150, 20, 20);
    clippingChild.setBounds (40, 10, 20, 20); // draws beyond its own bounds only
    coveredChild.setBounds (60, 60, 20, 20);
    // Spans 55 to 85, which contains the covered child's 60 to 80 square. It is added later, so it
    // paints on top.
    coverChild.setBounds (55, 55, 30, 30);
    coverChild.setOpaque (true);
    again.setBounds (0, 50, 40, 40);
    grandChild.setBounds (2, 2, 5, 5);
    // addChildComponent leaves every child invisible; the next loop shows all except hiddenChild.
    for (auto* child : { &shownChild, &hiddenChild, &outsideChild, &clippingChild, &coveredChild, &coverChild, &again })
        root.addChildComponent (child);
    for (auto* child : { &shownChild, &outsideChild, &clippingChild, &coveredChild, &coverChild, &again })
        child->setVisible (true);
    again.addAndMakeVisible (grandChild);

    // The order follows painting: the parent first, then children from back to front, each
    // followed by its own children.
    const auto drawn = PicturesDrawnBy (root);
    const juce::Array<juce::Image> expected { background, shown, cover, deep };
    ASSERT_EQ (drawn.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (drawn[i], expected[i]) << i;
}

// Noting what a component draws must not decode the picture. The file is rewritten as blue after
// PicturesDrawnBy, and blue is what the later draw shows.
TEST_F (PictureLoaderTest, NotingTheDrawnPicturesDecodesNone)
{
    writePicture ("laba/2.png", juce::Colours::red, 18, 16);
    PictureComponent component (LoadPicture ("laba/2.png"));
    component.setBounds (0, 0, 18, 16);
    EXPECT_EQ (PicturesDrawnBy (component).size(), 1);

    // Still undecoded: the file as it is when first drawn is what shows.
    writePicture ("laba/2.png", juce::Colours::blue, 18, 16);
    EXPECT_EQ (drawnAt (component.picture, 5, 5), juce::Colours::blue);
}
} // namespace
