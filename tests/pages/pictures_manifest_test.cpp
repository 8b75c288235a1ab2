// Every picture in the list is drawn in both languages and at its size. That the list
// holds every name the panel asks for is checked where the panel is drawn
// (picture_requests_test.cpp).
#include "pictures/PictureManifest.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
const juce::File builtUi { PANEL_BUILT_UI_DIR };

struct SizeCase
{
    const char* path;
    int width, height;
};
} // namespace

TEST (PictureList, PathsAreUniqueAndSpelledAsTheCodeSpellsThem)
{
    std::set<std::string> seen;
    for (const auto& p : pictures::AllPictures())
        EXPECT_TRUE (seen.insert (p.path).second) << "twice: " << p.path;

    // The odd spellings are the real file names; a tidied name would leave the control blank.
    for (const char* kept : { "dondge/2/4.png", "volVsliser/th1.png", "volHsliser/2.png", "volBIGsliser/1.png", "record/Resume/3.png" })
        EXPECT_NE (pictures::FindPicture (kept), nullptr) << kept;
    EXPECT_EQ (pictures::FindPicture ("dodge/2/4.png"), nullptr);
    EXPECT_EQ (pictures::FindPicture ("record/resume/3.png"), nullptr);
}

TEST (PictureList, SizesFitTheControls)
{
    // Controls sized by the pages; tracks lose one thumb radius at each end.
    const SizeCase cases[] = {
        { "PANEL/title.jpg", 1390, 34 },    { "PANEL/title1.jpg", 1008, 34 },
        { "title/tx/3.png", 30, 34 },       { "PANEL/bk.jpg", 1390, 574 },
        { "PANEL/bk1.jpg", 822, 328 },      { "PANEL/rec.jpg", 822, 238 },
        { "PANEL/qd4.png", 118, 165 },      { "PANEL/connect.png", 120, 12 },
        { "battery/6.png", 28, 14 },        { "wirestate/main_pair.png", 100, 15 },
        { "mode/sing/4.png", 262, 94 },     { "Navigation/eq/1.png", 164, 40 },
        { "laba/2.png", 18, 16 },           { "tog/4.png", 33, 18 },
        { "pair/2.png", 90, 28 },           { "denoise/AI2/3.png", 129, 28 },
        { "RGBLight/Cycle/4.png", 74, 74 }, { "RGBLight/Orange/1.png", 60, 60 },
        { "efflist/4.jpg", 230, 30 },       { "volVsliser/2.png", 12, 108 },
        { "volHsliser/1.png", 108, 12 },    { "volBIGsliser/2.png", 432, 12 },
        { "hxslider/2.png", 200, 50 },      { "hxslider/th3.png", 54, 50 },
        { "volVsliser/th4.png", 12, 12 },   { "tx/1.png", 71, 44 },
        { "txdown/4.png", 21, 22 },         { "import/3.png", 98, 30 },
        { "refresh/1.png", 102, 30 },
    };
    for (const auto& c : cases)
    {
        const auto* p = pictures::FindPicture (c.path);
        ASSERT_NE (p, nullptr) << c.path;
        EXPECT_EQ (p->width, c.width) << c.path;
        EXPECT_EQ (p->height, c.height) << c.path;
    }
}

TEST (BuiltPictures, EveryPictureExistsInBothLanguagesAtItsSize)
{
    for (int language : { pictures::Chinese, pictures::English })
    {
        const auto folder = builtUi.getChildFile (pictures::LanguageFolder (language));
        for (const auto& p : pictures::AllPictures())
        {
            const auto file = folder.getChildFile (p.path);
            const auto image = juce::ImageFileFormat::loadFrom (file);
            ASSERT_TRUE (image.isValid()) << file.getFullPathName();
            EXPECT_EQ (image.getWidth(), p.width) << p.path;
            EXPECT_EQ (image.getHeight(), p.height) << p.path;
        }
    }
}

TEST (BuiltPictures, LanguagesDifferOnlyWhereThereIsText)
{
    // A caption in the wrong language would make the two folders' pictures equal.
    for (const char* path : { "PANEL/title1.jpg", "PANEL/bk1.jpg", "on/2.png", "Navigation/rec/4.png", "record/Resume/2.png" })
    {
        const auto cn = juce::ImageFileFormat::loadFrom (builtUi.getChildFile ("qdcn").getChildFile (path));
        const auto en = juce::ImageFileFormat::loadFrom (builtUi.getChildFile ("qden").getChildFile (path));
        ASSERT_TRUE (cn.isValid() && en.isValid()) << path;
        int differing = 0;
        for (int y = 4; y < cn.getHeight(); ++y)
            for (int x = 10; x < cn.getWidth(); ++x)
                differing += cn.getPixelAt (x, y) != en.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (differing, 20) << path;
    }
}
