#include "shell/PluginHostApp.h"
#include "device_link/HidLibraryFunctions.h"
#include "platform/HidrawUdevManager.h"
#include "platform/InstanceLock.h"
#include "platform/LanguageCode.h"
#include "platform/TerminationSignal.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/FirstRunCopy.h"
#include "shell/MainHostWindow.h"
#include "shell/RunningPanel.h"
#include "shell/WindowSettings.h"

PluginHostApp::PluginHostApp (PanelContent panelContent) : content (std::move (panelContent)) {}

PluginHostApp::~PluginHostApp() { mainWindow.reset(); }

juce::String PluginHostApp::ApplicationNameFor (int languageFlag)
{
    return languageFlag == 1 ? juce::String ("olvanqPanel") : juce::String::fromUTF8 ("欧梵克控制面板");
}

int PluginHostApp::LanguageFlagForCode (const juce::String& languageCode) { return languageCode.startsWithIgnoreCase ("zh") ? 0 : 1; }

const juce::String PluginHostApp::getApplicationName() { return ApplicationNameFor (GetLanguage()); }

const juce::String PluginHostApp::getApplicationVersion() { return "1.0.0"; }

bool PluginHostApp::moreThanOneInstanceAllowed()
{
    // JUCE's own single-instance lock is one file for the whole machine, which another
    // user's session would hold; initialise takes a lock of this user's instead.
    return true;
}

void PluginHostApp::initialise (const juce::String&)
{
    instanceLock = std::make_unique<platform::InstanceLock> ("olvanqPanel", juce::File::getSpecialLocation (juce::File::tempDirectory));

    if (instanceLock->anotherInstanceHoldsIt())
    {
        BringRunningPanelForward (instanceLock->getHolderPid());
        juce::Logger::writeToLog ("olvanqPanel is already running; this start ends.");
        quit();
        return;
    }

    if (! instanceLock->isHeld())
        juce::Logger::writeToLog ("Cannot open the instance lock " + instanceLock->getLockFile().getFullPathName() + " ("
                                  + instanceLock->getOpenError() + "); starting without it.");

    UseUiDirForPictures();
    // Opening the default face takes a while; it opens alongside the rest of the start.
    dialogLook.chooseDefaultTypefaceAhead();
    dialogLook.setUsingNativeAlertWindows (true);
    juce::LookAndFeel::setDefaultLookAndFeel (&dialogLook);

    SetLanguage (LanguageFlagForCode (juce::String::fromUTF8 (platform::UserLanguageCode().c_str())));

    CopyTemplatesOnFirstRun();

    // One file, read once: the framework's "common" settings would resolve to the same
    // path here, and read it again. The settings are outside XML too, checked before the
    // framework reads them.
    settings = window_settings::Open (window_settings::OptionsIn (GetPreferencesDir()));

    // Before the window: its device page starts the HID library once the window has drawn.
    hid_SetServices (makeHidServices());

    mainWindow = std::make_unique<MainHostWindow> (settings.get(), commandManager, content);
    mainWindow->setResizable (false, false);
    mainWindow->setTitleBarHeight (MainHostWindow::titleBarHeight);

    // The application's commands (the framework's quit) first, then the window's.
    commandManager.registerAllCommandsForTarget (this);
    commandManager.registerAllCommandsForTarget (mainWindow.get());
    mainWindow->menuItemsChanged();

    // A logout or kill asks the panel to quit like the close button does, so the window
    // state and settings are kept.
    platform::OnTerminationSignal ([this] { systemRequestedQuit(); });
}

HidLibraryServices PluginHostApp::makeHidServices()
{
    return MakeMessageLoopHidServices ([] { return std::make_shared<hid::HidrawUdevManager>(); });
}

void PluginHostApp::shutdown()
{
    // Runs after a refused start too, so every step copes with what never was.
    platform::StopWatchingTerminationSignal();
    mainWindow.reset();
    if (content.stopGlobalHotKeys)
        content.stopGlobalHotKeys();
    ReleaseAudioDeviceManager();
    settings.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    instanceLock.reset();
}

void PluginHostApp::systemRequestedQuit() { quit(); }

juce::ApplicationCommandManager& getAppCommandManager()
{
    auto* app = dynamic_cast<PluginHostApp*> (juce::JUCEApplication::getInstance());
    jassert (app != nullptr);
    return app->getCommandManager();
}

juce::PropertiesFile& getAppSettings()
{
    auto* app = dynamic_cast<PluginHostApp*> (juce::JUCEApplication::getInstance());
    jassert (app != nullptr && app->getProperties() != nullptr);
    return *app->getProperties();
}
