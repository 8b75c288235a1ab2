#include "shell/MainHostWindow.h"
#include "looks/PictureLoader.h"
#include "platform/QueuedXEvents.h"
#include "platform/WindowClass.h"
#include "shell/AfterFirstFrame.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/DrawnPictures.h"
#include "shell/FirstRunCopy.h"
#include "shell/HostMenus.h"
#include "shell/InternalPluginFormat.h"
#include "shell/MainPanel.h"
#include "shell/PanelContent.h"
#include "shell/RunningPanel.h"
#include "shell/SafeXml.h"
#include "shell/WindowSettings.h"

#include <juce_events/juce_events.h>

namespace
{
juce::String applicationName()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return app->getApplicationName();

    return "olvanqPanel";
}

// The X window of the component's peer; 0 while it has none.
unsigned long nativeWindow (juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}
} // namespace

MainHostWindow::MainHostWindow (juce::PropertiesFile* settingsStore, juce::ApplicationCommandManager& commands,
                                const PanelContent& panelContent)
    : DocumentWindow (applicationName(), juce::Colour::fromRGB (211, 211, 211), allButtons, true), settings (settingsStore),
      commandManager (commands)
{
    setUsingNativeTitleBar (false);
    // Our title picture leaves room for the buttons at its left end on every platform.
    setTitleBarButtonsRequired (allButtons, true);

    addPluginFormats();
    identifyToTheDesktop();
    // Before anything is painted: the first paint's completion is looked for already.
    queuedXEvents = std::make_unique<platform::QueuedXEventsHandOver> (*this);

    SetWideWindow (0);
    centreWithSize (narrowWidth, windowHeight);

    // Work posted while the pages are built waits for the first frame.
    WaitForFirstFrame();
    content = new main_panel (panelContent.createMainPanel ? panelContent.createMainPanel() : nullptr);
    setContentOwned (content, false);
    decodeFirstFramePicturesAhead();
    setVisible (true);

    // Listening for hot keys opens two more display connections; the window shows first.
    RunAfterFirstFrame ([window = juce::Component::SafePointer<MainHostWindow> (this), start = panelContent.startGlobalHotKeys] {
        if (window != nullptr && start)
            start();
    });
    RunAfterFirstFrame (RemoveLeftoverImports);

    finishPluginHostSetUp();

    if (auto* maximise = getMaximiseButton())
    {
        maximise->setVisible (true);
        maximise->setEnabled (true);
    }
}

void MainHostWindow::identifyToTheDesktop()
{
    if (getPeer() == nullptr)
        return;

    // The class matches the desktop entry's name in every language; the title stays translated.
    // The 48-pixel icon: docks and panels draw it; task switchers match the class with the
    // desktop entry and take its themed icon. Reading the 256-pixel one before the window
    // shows would cost the first frame several milliseconds.
    const juce::Array<juce::Image> icons { juce::ImageFileFormat::loadFrom (GetWindowIconFile (48)) };
    platform::SetWindowClassAndIcons (nativeWindow (*this), panelWindowClass, icons);

    // Alerts, dialogs, choosers and menus are the panel's too, and stay above its window.
    laterWindows = std::make_unique<platform::NewWindowIdentity> (panelWindowClass, icons, [this] { return nativeWindow (*this); });
}

MainHostWindow::~MainHostWindow()
{
    queuedXEvents.reset();
    laterWindows.reset();
#if JUCE_MAC
    MenuBarModel::setMacMainMenu (nullptr);
#endif
    knownPluginList.removeChangeListener (this);
    removeKeyListener (commandManager.getKeyMappings());
    // The command manager outlives the window and must not invoke a deleted target.
    commandManager.setFirstCommandTarget (nullptr);

    if (settings != nullptr)
        settings->setValue ("mainWindowPos", getWindowStateAsString());

    clearContentComponent();
    content = nullptr;
}

void MainHostWindow::paint (juce::Graphics& g)
{
    DocumentWindow::paint (g);
    if (! notingPictures)
        FirstFrameDrawn();
}

void MainHostWindow::decodeFirstFramePicturesAhead()
{
    // The pictures the first frame will draw decode on worker threads while the window
    // maps; the first paint waits only for those still being decoded.
    const juce::ScopedValueSetter<bool> noting (notingPictures, true);
    DecodeAhead (PicturesDrawnBy (*this));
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

void MainHostWindow::maximiseButtonPressed() { setMinimised (true); }

//==============================================================================
void MainHostWindow::addPluginFormats()
{
    // No plug-in format is compiled in, so the default formats add nothing.
    formatManager.addDefaultFormats();
    formatManager.addFormat (new InternalPluginFormat());
}

void MainHostWindow::finishPluginHostSetUp()
{
    for (auto* format : formatManager.getFormats())
        if (auto* internal = dynamic_cast<InternalPluginFormat*> (format))
            internal->listInternalTypes (internalTypes);

    if (settings != nullptr)
    {
        if (auto savedList = ParseXmlSafely (settings->getValue ("pluginList"), "window settings"))
        {
            knownPluginList.recreateFromXml (*savedList);
            // The list is stored again as the framework writes it, with every field of
            // each entry: it must read back whole at the next start.
            if (auto rewritten = knownPluginList.createXml())
            {
                if (const auto* why = window_settings::WhyWrittenFormRefused (settings->getAllProperties(), "pluginList", rewritten.get()))
                {
                    juce::Logger::writeToLog (juce::String ("window settings: the plug-in list refused: ") + why + "; left out.");
                    knownPluginList.clear();
                    settings->removeValue ("pluginList");
                }
            }
        }

        pluginSortMethod = settings->getIntValue ("pluginSortMethod", 3);
    }

    knownPluginList.addChangeListener (this);
#if JUCE_MAC
    MenuBarModel::setMacMainMenu (this, nullptr, {});
#endif
    commandManager.setFirstCommandTarget (this);
    // No menu bar shows the commands on Linux, so their keys come to the window instead:
    // Ctrl+Q quits, the others do nothing.
    addKeyListener (commandManager.getKeyMappings());
}

void MainHostWindow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    menuItemsChanged();

    if (settings == nullptr)
        return;

    if (auto savedList = knownPluginList.createXml())
    {
        settings->setValue ("pluginList", savedList.get());
        // At once, and even when the list came back unchanged from the file.
        settings->save();
    }
}

bool MainHostWindow::isInterestedInFileDrag (const juce::StringArray&) { return true; }

void MainHostWindow::fileDragEnter (const juce::StringArray&, int, int) {}

void MainHostWindow::fileDragMove (const juce::StringArray&, int, int) {}

void MainHostWindow::fileDragExit (const juce::StringArray&) {}

void MainHostWindow::filesDropped (const juce::StringArray&, int, int) {}

juce::StringArray MainHostWindow::getMenuBarNames() { return host_menus::MenuBarNames(); }

juce::PopupMenu MainHostWindow::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    return host_menus::MenuForIndex (topLevelMenuIndex, commandManager, { internalTypes, knownPluginList, pluginSortMethod });
}

void MainHostWindow::menuItemSelected (int, int) {}

juce::ApplicationCommandTarget* MainHostWindow::getNextCommandTarget() { return findFirstTargetParentComponent(); }

void MainHostWindow::getAllCommands (juce::Array<juce::CommandID>& commands) { commands.addArray (host_menus::WindowCommands()); }

void MainHostWindow::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    host_menus::FillCommandInfo (commandID, result);
}

bool MainHostWindow::perform (const InvocationInfo&) { return true; }
