// The one picture loader: names checked against the picture list, files decoded on first use.
#include "looks/PictureLoader.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class PictureLoaderTest : public ::testing::Test
{
protected:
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

    void writePicture (const char* relativePath, juce::Colour colour, int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        image.clear (image.getBounds(), colour);
        const auto file = temp.file ("res/ui/qden").getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    static juce::Colour drawnAt (const juce::Image& picture, int x, int y)
    {
        juce::Image canvas (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
        {
            juce::Graphics g (canvas);
            g.drawImageAt (picture, 0, 0);
        }
        return canvas.getPixelAt (x, y);
    }
};

TEST_F (PictureLoaderTest, DecodesTheFileOnlyWhenFirstDrawnAndThenKeepsIt)
{
    writePicture ("laba/2.png", juce::Colours::red, 18, 16);
    const auto picture = LoadPicture ("laba/2.png");
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 18, 16)); // the listed size, before decoding

    // Still undecoded: what is on disk when it is first drawn is what shows.
    writePicture ("laba/2.png", juce::Colours::blue, 18, 16);
    EXPECT_EQ (drawnAt (picture, 5, 5), juce::Colours::blue);

    writePicture ("laba/2.png", juce::Colours::green, 18, 16);
    EXPECT_EQ (drawnAt (LoadPicture ("laba/2.png"), 5, 5), juce::Colours::blue) << "decoded once";
    EXPECT_EQ (LoadPicture ("laba//2.png").getPixelAt (3, 3), juce::Colours::blue) << "a doubled separator is the same picture";
}

TEST_F (PictureLoaderTest, NameMissingFromTheListIsLoggedAndGivesNoPicture)
{
    writePicture ("laba/9.png", juce::Colours::red, 18, 16);
    CapturedLog log;
    EXPECT_FALSE (LoadPicture ("laba/9.png").isValid()); // debug builds also assert
    ASSERT_EQ (log.lines().size(), 1);
    EXPECT_TRUE (log.lines()[0].contains ("laba/9.png")) << log.lines()[0];
}

TEST_F (PictureLoaderTest, ListedPictureWithoutItsFileGivesNoPictureQuietly)
{
    CapturedLog log;
    EXPECT_FALSE (LoadPicture ("laba/1.png").isValid());
    EXPECT_TRUE (log.lines().isEmpty());
}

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
} // namespace
