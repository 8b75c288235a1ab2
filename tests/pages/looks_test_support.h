#pragma once

#include "PictureMatch.h"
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

    /** The picture drawn with its corner at (x, y), told by its pixels; "" when nothing
        was drawn there, "(unknown)" for something that is no picture. Fails the test when
        the picture is of the other language. */
    std::string shownAt (const juce::Image& image, int x = 0, int y = 0) const
    {
        if (image.getPixelAt (x, y).getAlpha() == 0 && IsBlank (image))
            return {};
        const auto* found = picture_match::BestAt (image, { x, y }, Candidates (GetParam()), 0.02);
        const auto* other = picture_match::BestAt (image, { x, y }, Candidates (1 - GetParam()), 0.02);
        if (found == nullptr && other == nullptr)
            return "(unknown)";
        // Pictures without text are the same in both languages; one with text must be ours.
        if (found == nullptr
            || (other != nullptr && picture_match::Mismatch (image, { x, y }, *other) < picture_match::Mismatch (image, { x, y }, *found)))
        {
            ADD_FAILURE() << other->path << " shown in the other language";
            return other->path;
        }
        return found->path;
    }

public:
    /** Every picture of one language the build drew, decoded once for the suite. */
    static const std::vector<picture_match::Candidate>& Candidates (int language)
    {
        static const std::vector<picture_match::Candidate> each[2] = {
            picture_match::LoadCandidates (juce::File (PANEL_BUILT_RESOURCES_DIR).getChildFile ("ui"), { 0 }),
            picture_match::LoadCandidates (juce::File (PANEL_BUILT_RESOURCES_DIR).getChildFile ("ui"), { 1 }),
        };
        return each[language];
    }

protected:
    static bool IsBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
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

inline std::string LanguageName (const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Chinese" : "English"; }
