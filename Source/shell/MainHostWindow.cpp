#include "shell/MainHostWindow.h"
#include "shell/AppEnvironment.h"
#include "shell/MainContent.h"
#include "shell/MainPanel.h"

#include <juce_events/juce_events.h>

namespace
{
juce::String applicationName()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return app->getApplicationName();

    return "olvanqPanel";
}
} // namespace

MainHostWindow::MainHostWindow (juce::ApplicationProperties* settingsStore)
    : DocumentWindow (applicationName(), juce::Colour::fromRGB (211, 211, 211), allButtons, true),
      settings (settingsStore)
{
    setUsingNativeTitleBar (false);
    // Our title picture leaves room for the buttons at its left end on every platform.
    setTitleBarButtonsRequired (allButtons, true);

    SetWideWindow (0);
    centreWithSize (narrowWidth, windowHeight);

    content = new main_panel();
    setContentOwned (content, false);
    setVisible (true);
    StartGlobalHotKeys();

    if (auto* maximise = getMaximiseButton())
    {
        maximise->setVisible (true);
        maximise->setEnabled (true);
    }
}

MainHostWindow::~MainHostWindow()
{
    if (settings != nullptr)
        if (auto* userSettings = settings->getUserSettings())
            userSettings->setValue ("mainWindowPos", getWindowStateAsString());

    clearContentComponent();
    content = nullptr;
}

void MainHostWindow::mouseDoubleClick (const juce::MouseEvent&)
{
    // A double-click on the title bar must neither maximise nor minimise the window.
}

void MainHostWindow::childBoundsChanged (juce::Component*) {}

void MainHostWindow::handleCommandMessage (int) {}

void MainHostWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void MainHostWindow::minimiseButtonPressed()
{
    if (content == nullptr)
        return;

    const int wasWide = GetWideWindow();
    SetWideWindow (wasWide == 0 ? 1 : 0);
    centreWithSize (wasWide == 0 ? wideWidth : narrowWidth, windowHeight);
}

void MainHostWindow::maximiseButtonPressed()
{
    setMinimised (true);
}
