#pragma once

// The real main window under Xvfb, with the settings store and command manager the
// application gives it.
#include "PlaceholderContent.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/DialogLookfeel.h"
#include "shell/MainHostWindow.h"
#include "shell/WindowSettings.h"
#include "shell_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Xvfb without a window manager lacks some atoms JUCE asks for. JUCE installs its
// forgiving X error handlers only for a standalone application, so look like one.
static const bool looksStandalone = [] {
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    return true;
}();

class MainWindowFixture : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    TempFolder temp;
    dialog_lookfeel look;
    juce::ApplicationProperties properties;
    juce::ApplicationCommandManager commands;

    void SetUp() override
    {
        UseUiDirForPictures();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        properties.setStorageParameters (window_settings::OptionsIn (temp.file ("config")));
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        ResetEnvironmentForTesting();
    }

    /** The window as the application makes it, with a placeholder for the device pages. */
    std::unique_ptr<MainHostWindow> makeWindow (juce::ApplicationProperties* store, const PanelContent& content = PlaceholderContent())
    {
        auto window = std::make_unique<MainHostWindow> (store != nullptr ? store->getUserSettings() : nullptr, commands, content);
        window->setResizable (false, false);
        window->setTitleBarHeight (MainHostWindow::titleBarHeight);
        return window;
    }
};
