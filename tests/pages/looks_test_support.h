#pragma once

#include "pictures/PictureManifest.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

/** Points the UI folder at the pictures the build drew, in the language of the test
    parameter, with a GUI framework running (no display needed). */
class LooksTest : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite() { gui = new juce::ScopedJuceInitialiser_GUI(); }
    static void TearDownTestSuite()
    {
        juce::ImageCache::releaseUnusedImages();
        delete gui;
        gui = nullptr;
    }

    void SetUp() override
    {
        SetAppRootsForTesting (dataFolder.getFile(), juce::File (PANEL_BUILT_RESOURCES_DIR));
        SetLanguage (GetParam());
    }

    void TearDown() override
    {
        SetAppRootsForTesting ({}, {});
        SetLanguage (0);
    }

    /** The picture whose marker sits at (x, y) + the probe offset after drawing; "" when
        nothing was drawn there. Fails the test when the picture is of the wrong language. */
    std::string shownAt (const juce::Image& image, int x = 0, int y = 0) const
    {
        const auto c = image.getPixelAt (x + pictures::kMarkerProbe, y + pictures::kMarkerProbe);
        if (c.getAlpha() == 0)
            return {};
        const auto found = pictures::FindByMarker ({ c.getRed(), c.getGreen(), c.getBlue() });
        if (found.picture == nullptr)
            return "(unknown)";
        EXPECT_EQ (found.language, GetParam()) << found.picture->path;
        return found.picture->path;
    }

    std::string shown (int width, int height, const std::function<void (juce::Graphics&)>& draw) const
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (image);
            draw (g);
        }
        return shownAt (image);
    }

    static inline juce::ScopedJuceInitialiser_GUI* gui = nullptr;
    juce::TemporaryFile dataFolder;
};

inline std::string LanguageName (const ::testing::TestParamInfo<int>& info)
{
    return info.param == 0 ? "Chinese" : "English";
}
