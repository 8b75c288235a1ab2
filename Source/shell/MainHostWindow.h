#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

struct PanelContent;

class main_panel;

namespace platform
{
class NewWindowIdentity;
class QueuedXEventsHandOver;
} // namespace platform

/** The panel's one window: a picture title bar, a fixed size, and title-bar buttons that
    switch between the narrow and the wide window, minimise, and quit. It also carries a
    plug-in host skeleton: menus, commands, a known plug-in list kept in the settings and
    a file-drop target, none of which acts on anything but the quit command. On Linux
    there is no menu bar to show the menus in; the commands' keys reach the window. */
class MainHostWindow : public juce::DocumentWindow,
                       public juce::MenuBarModel,
                       public juce::ApplicationCommandTarget,
                       public juce::ChangeListener,
                       public juce::FileDragAndDropTarget
{
public:
    static constexpr int narrowWidth = 1008;
    static constexpr int wideWidth = 1390;
    static constexpr int windowHeight = 600;
    static constexpr int titleBarHeight = 34;

    /** The settings keep "pluginList", give "pluginSortMethod" and receive
        "mainWindowPos" when the window goes; they may be null. The window becomes the
        command manager's first target; the application registers the window's commands
        after its own. The window shows the content's main panel and starts its hot keys
        once it has drawn its first frame. */
    MainHostWindow (juce::PropertiesFile* settings, juce::ApplicationCommandManager& commands, const PanelContent& panelContent);
    ~MainHostWindow() override;

    void paint (juce::Graphics&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void childBoundsChanged (juce::Component*) override;
    void handleCommandMessage (int) override;
    void closeButtonPressed() override;
    void minimiseButtonPressed() override;
    void maximiseButtonPressed() override;

    // The plug-in host skeleton.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    main_panel* getContentHost() const noexcept { return content; }
    const juce::KnownPluginList& getKnownPluginList() const noexcept { return knownPluginList; }
    int getPluginSortMethod() const noexcept { return pluginSortMethod; }

private:
    void addPluginFormats();
    /** The window's class for docks and its icon, set before it is mapped; every window
        opened later (dialogs, choosers, menus) gets them too and belongs to this one. */
    void identifyToTheDesktop();
    void finishPluginHostSetUp();
    void decodeFirstFramePicturesAhead();

    juce::PropertiesFile* settings;
    juce::ApplicationCommandManager& commandManager;
    main_panel* content = nullptr;
    bool notingPictures = false; // painted only to note the pictures the first frame draws
    std::unique_ptr<platform::NewWindowIdentity> laterWindows;
    // X events JUCE's own calls left in Xlib's queue reach the panel at the next v-blank.
    std::unique_ptr<platform::QueuedXEventsHandOver> queuedXEvents;

    juce::AudioPluginFormatManager formatManager;
    juce::OwnedArray<juce::PluginDescription> internalTypes;
    juce::KnownPluginList knownPluginList;
    int pluginSortMethod = 3;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainHostWindow)
};
