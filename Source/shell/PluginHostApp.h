#pragma once

#include "device_link/HidLibraryServices.h"
#include "shell/DialogLookfeel.h"
#include "shell/PanelContent.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainHostWindow;

namespace platform
{
class InstanceLock;
}

/** The application object: starts the panel, owns its window, settings and look, and
    takes it all down again in order. What the window shows and the hot keys come from
    the program (see PanelContent). */
class PluginHostApp : public juce::JUCEApplication
{
public:
    explicit PluginHostApp (PanelContent content);
    ~PluginHostApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    /** The window settings; null before initialise and after shutdown. */
    juce::PropertiesFile* getProperties() noexcept { return settings.get(); }

    /** "olvanqPanel" in English, the product's Chinese name otherwise. */
    static juce::String ApplicationNameFor (int languageFlag);

    /** 0 (Chinese) when the code starts with "zh" in any letter case, else 1 (English). */
    static int LanguageFlagForCode (const juce::String& languageCode);

protected:
    /** What the HID library runs on: the hidraw manager on JUCE's message loop. The
        panel's test build puts its simulated microphone here instead. */
    virtual HidLibraryServices makeHidServices();

private:
    PanelContent content;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<juce::PropertiesFile> settings;
    dialog_lookfeel dialogLook;
    std::unique_ptr<MainHostWindow> mainWindow;
    std::unique_ptr<platform::InstanceLock> instanceLock;
};

juce::ApplicationCommandManager& getAppCommandManager();
juce::PropertiesFile& getAppSettings();
