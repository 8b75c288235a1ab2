// Runs under Xvfb (see CMakeLists.txt): the real window's plug-in host skeleton, with a
// stand-in application object that owns the quit command.
#include "CapturedLog.h"
#include "MenuModelDump.h"
#include "MessageDrain.h"
#include "main_window_fixture.h"
#include "shell/HostMenus.h"
#include "shell/WindowSettings.h"

namespace
{
/** Brings the framework's quit command, and counts the quits it asks for. */
class QuitCountingApp : public juce::JUCEApplication
{
public:
    // The name matches the settings file that settingsFile reads.
    const juce::String getApplicationName() override { return "olvanqPanel"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    void initialise (const juce::String&) override {}
    void shutdown() override {}
    // Counts quit requests instead of quitting, so Ctrl+Q and the Quit command can be observed
    // without ending the test process.
    void systemRequestedQuit() override { ++quitRequests; }

    int quitRequests = 0;
};

class WindowHostTest : public MainWindowFixture
{
protected:
    // Exists for each whole test, so the framework's quit command has an application target to
    // register and invoke.
    QuitCountingApp app;
    std::unique_ptr<MainHostWindow> window;

    void TearDown() override
    {
        // The window goes first, while the application object and the look and feel it may still
        // use are alive.
        window.reset();
        MainWindowFixture::TearDown();
    }

    // The file the settings store writes under the fixture's config folder; the tests read and
    // seed it directly.
    juce::File settingsFile() const { return temp.file ("config/olvanqPanel.settings"); }

    /** The start-up of the application: the window, then the commands, the application's first. */
    void openWindow()
    {
        window = makeWindow (&properties);
        // The application's commands are registered before the window's, so Quit (0x1001) leads
        // the command list and wins any shared key.
        commands.registerAllCommandsForTarget (&app);
        commands.registerAllCommandsForTarget (window.get());
        // Asks for a menu rebuild, then drains the posted work, so the menus and stored settings
        // are final before a test looks at them.
        window->menuItemsChanged();
        EXPECT_TRUE (DrainMessages());
    }

    /** The keys of the settings file on disk. */
    juce::StringArray storedKeys() const
    {
        juce::StringArray keys;
        // Gives an empty list when the file is missing or not valid XML; each child is one VALUE
        // whose name attribute is the key.
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* value : xml->getChildIterator())
                keys.add (value->getStringAttribute ("name"));
        return keys;
    }

    /** What any of the skeleton's entry points could change. */
    juce::String observable()
    {
        // One string covering bounds, flags, plug-in list, sort method, quit count, settings keys
        // and the file on disk. Equal strings before and after a call show that the call changed
        // nothing a user could see or that would persist.
        return window->getBounds().toString() + " wide=" + juce::String (GetWideWindow()) + " minimised="
               + juce::String (window->isMinimised() ? 1 : 0) + " plugins=" + juce::String (window->getKnownPluginList().getNumTypes())
               + " sort=" + juce::String (window->getPluginSortMethod()) + " quits=" + juce::String (app.quitRequests)
               + " settings=" + properties.getUserSettings()->getAllProperties().getAllKeys().joinIntoString (",")
               + " file=" + settingsFile().loadFileAsString();
    }

    bool pressKey (int key, juce::ModifierKeys modifiers)
    {
        // Through the window's peer, as a real key press comes in.
        const bool used = window->getPeer()->handleKeyPress (juce::KeyPress (key, modifiers, 0));
        EXPECT_TRUE (DrainMessages());
        return used;
    }
};

// Modifier flags for building key presses, combined with | for Ctrl+Shift.
const auto ctrl = juce::ModifierKeys::ctrlModifier;
const auto shift = juce::ModifierKeys::shiftModifier;

TEST_F (WindowHostTest, MenusHoldEveryItemWithItsIdTickAndState)
{
    openWindow();

    const auto cn = [] (const char* text) { return juce::String::fromUTF8 (text); };
    // Window item ids equal their command ids: 196608 is 0x30000 (Open), and 4097 is 0x1001
    // (Quit). Sort items are 200 plus the sort method, so ticked 203 is the default sort 3.
    const juce::StringArray expected {
        "MENU File | item | 196608 | ticked=0 | enabled=1 | Open...",
        "MENU File | submenu | enabled=0 | Open recent file",
        "MENU File | item | 196609 | ticked=0 | enabled=1 | Save",
        "MENU File | item | 196610 | ticked=0 | enabled=1 | Save As...",
        "MENU File | separator",
        "MENU File | item | 4097 | ticked=0 | enabled=1 | Quit",
        "MENU Plugins | submenu | enabled=1 | Create plugin",
        "MENU Plugins > Create plugin | item | 1 | ticked=0 | enabled=1 | Audio Input",
        "MENU Plugins > Create plugin | item | 2 | ticked=0 | enabled=1 | Audio Output",
        "MENU Plugins > Create plugin | item | 3 | ticked=0 | enabled=1 | MIDI Input",
        "MENU Plugins > Create plugin | separator",
        "MENU Plugins | separator",
        "MENU Plugins | item | 250 | ticked=0 | enabled=1 | Delete all plugins",
        "MENU Options | item | 196864 | ticked=0 | enabled=1 | Edit the list of available plug-Ins...",
        "MENU Options | submenu | enabled=1 | Plugin menu type",
        "MENU Options > Plugin menu type | item | 200 | ticked=0 | enabled=1 | List plugins in default order",
        "MENU Options > Plugin menu type | item | 201 | ticked=0 | enabled=1 | List plugins in alphabetical order",
        "MENU Options > Plugin menu type | item | 202 | ticked=0 | enabled=1 | List plugins by category",
        "MENU Options > Plugin menu type | item | 203 | ticked=1 | enabled=1 | List plugins by manufacturer",
        "MENU Options > Plugin menu type | item | 204 | ticked=0 | enabled=1 | List plugins based on the directory structure",
        "MENU Options | separator",
        "MENU Options | item | 197120 | ticked=0 | enabled=1 | Change the audio device settings",
        "MENU Options | separator",
        "MENU Options | item | 197376 | ticked=0 | enabled=1 | About...",
        cn ("MENU 实用功能 | item | 701 | ticked=0 | enabled=1 | 显示运行状态..."),
    };

    EXPECT_EQ (window->getMenuBarNames(),
               juce::StringArray (juce::String ("File"), juce::String ("Plugins"), juce::String ("Options"), cn ("实用功能")));
    const auto lines = MenuLines (*window);
    EXPECT_EQ (lines.joinIntoString ("\n"), expected.joinIntoString ("\n"));
    // The menu bar has four names, so index 4 and a negative index both give an empty menu instead
    // of failing.
    EXPECT_EQ (window->getMenuForIndex (4, {}).getNumItems(), 0);
    EXPECT_EQ (window->getMenuForIndex (-1, {}).getNumItems(), 0);
}

TEST_F (WindowHostTest, CommandsFollowTheApplicationsQuitWithTheirTextsAndKeys)
{
    openWindow();

    // Each line gives id, name, description, category and default key; the three commands with no
    // description show an empty field, and About has no key.
    const juce::StringArray expected {
        "COMMAND 0x1001 | Quit | Quits the application | Application | ctrl + Q",
        "COMMAND 0x30000 | Open... | Opens a filter graph file | General | ctrl + O",
        "COMMAND 0x30001 | Save | Saves the current graph to a file | General | ctrl + S",
        "COMMAND 0x30002 | Save As... | Saves a copy of the current graph to a file | General | ctrl + shift + S",
        "COMMAND 0x30100 | Edit the list of available plug-Ins... |  | General | ctrl + P",
        "COMMAND 0x30200 | Change the audio device settings |  | General | ctrl + A",
        "COMMAND 0x30300 | About... |  | General | ",
    };
    EXPECT_EQ (CommandLines (commands).joinIntoString ("\n"), expected.joinIntoString ("\n"));

    // No window command carries flags, so none is hidden from key mappings.
    for (auto id : host_menus::WindowCommands())
        EXPECT_EQ (commands.getCommandForID (id)->flags, 0) << id;
}

TEST_F (WindowHostTest, CtrlQQuitsThroughTheApplicationAndTheOtherKeysDoNothing)
{
    openWindow();
    const auto before = observable();

    struct Key
    {
        int code;
        juce::ModifierKeys modifiers;
    };
    // Each of these keys is consumed by its command, yet observable stays unchanged, so the
    // commands are inert in this skeleton.
    for (const auto& key : { Key { 'o', ctrl }, Key { 's', ctrl }, Key { 's', ctrl | shift }, Key { 'p', ctrl }, Key { 'a', ctrl } })
    {
        EXPECT_TRUE (pressKey (key.code, key.modifiers)) << juce::KeyPress (key.code, key.modifiers, 0).getTextDescription();
        EXPECT_EQ (observable(), before);
    }

    // Ctrl+Q reaches the application's quit, counted once.
    EXPECT_TRUE (pressKey ('q', ctrl));
    EXPECT_EQ (app.quitRequests, 1);
}

TEST_F (WindowHostTest, EveryCommandMenuItemAndFileDropLeavesEverythingAsItWas)
{
    openWindow();
    const auto before = observable();

    for (auto id : host_menus::WindowCommands())
    {
        // Every window command is run both through the manager and directly on the window; each
        // reports it was handled.
        EXPECT_TRUE (commands.invokeDirectly (id, false)) << id;
        EXPECT_TRUE (window->perform (juce::ApplicationCommandTarget::InvocationInfo (id))) << id;
    }
    // Each item id that the menus use is sent to all four menus, including ids that do not belong
    // to that menu.
    for (int menu = 0; menu < 4; ++menu)
        for (int item : { 1, 2, 3, 200, 201, 202, 203, 204, 250, 701 })
            window->menuItemSelected (item, menu);

    // Drag and drop runs through a full enter, move, exit and a second enter ending in a drop of a
    // sound file and a graph file.
    const juce::StringArray files { temp.file ("take.wav").getFullPathName(), temp.file ("graph.filtergraph").getFullPathName() };
    EXPECT_TRUE (window->isInterestedInFileDrag (files));
    window->fileDragEnter (files, 100, 100);
    window->fileDragMove (files, 120, 110);
    window->fileDragExit (files);
    window->fileDragEnter (files, 100, 100);
    window->filesDropped (files, 120, 110);
    EXPECT_TRUE (DrainMessages());

    EXPECT_EQ (observable(), before);
}

TEST_F (WindowHostTest, WithoutAPluginListOnlyTheWindowStateIsStored)
{
    openWindow();
    // Sort method 3, the default matching the ticked manufacturer item, is never written, since
    // nothing changed it.
    EXPECT_EQ (window->getPluginSortMethod(), 3);
    window.reset();
    // Closing the files saves them, so the destructor's write is on disk when the keys are read.
    properties.closeFiles();

    EXPECT_EQ (storedKeys(), juce::StringArray ({ "mainWindowPos" }));
}

TEST_F (WindowHostTest, AStoredPluginListComesBackInTheMenuAndAChangeIsSavedAtOnce)
{
    juce::KnownPluginList seed;
    for (const char* name : { "Delay", "Chorus" })
    {
        juce::PluginDescription d;
        d.name = name;
        d.manufacturerName = "Maker";
        d.pluginFormatName = "LV2";
        d.fileOrIdentifier = juce::String ("urn:test:") + name;
        // Two plug-ins in reverse alphabetical order, so the menu's alphabetical sort is visible.
        seed.addType (d);
    }
    // On one line, unlike what the framework writes, so that a save shows in the file.
    juce::XmlElement stored ("PROPERTIES");
    auto* list = stored.createNewChildElement ("VALUE");
    list->setAttribute ("name", "pluginList");
    list->addChildElement (seed.createXml().release());
    auto* sort = stored.createNewChildElement ("VALUE");
    sort->setAttribute ("name", "pluginSortMethod");
    // Sort method 1 selects item 201, alphabetical order.
    sort->setAttribute ("val", 1);
    settingsFile().getParentDirectory().createDirectory();
    // Kept as the exact text, to tell later whether the file was rewritten.
    const auto seeded = stored.toString (juce::XmlElement::TextFormat().singleLine());
    ASSERT_TRUE (settingsFile().replaceWithText (seeded));

    openWindow();

    EXPECT_EQ (window->getKnownPluginList().getNumTypes(), 2);
    EXPECT_EQ (window->getPluginSortMethod(), 1);
    juce::StringArray created;
    for (const auto& line : MenuLines (*window))
        if (line.startsWith ("MENU Plugins > Create plugin | item"))
            created.add (line.fromLastOccurrenceOf ("| ", false, false));
    // The three built-in items come first, then the stored plug-ins sorted alphabetically, so
    // Chorus comes before Delay.
    EXPECT_EQ (created, juce::StringArray ({ "Audio Input", "Audio Output", "MIDI Input", "Chorus", "Delay" }));
    // The rebuild happens before the window listens, and the framework tells no one
    // of a change nobody listens to: the file is left as it was.
    EXPECT_EQ (settingsFile().loadFileAsString(), seeded);

    // A change of the list is written back and saved while the window is still open,
    // with the same plug-ins; the sort value is left as it was.
    window->changeListenerCallback (nullptr);
    // A save rewrites the file in the framework's layout, so it no longer matches the single-line
    // seed.
    const auto onDisk = settingsFile().loadFileAsString();
    EXPECT_NE (onDisk, seeded);
    auto xml = juce::parseXML (onDisk);
    ASSERT_NE (xml, nullptr);
    auto* savedList = xml->getChildByAttribute ("name", "pluginList");
    ASSERT_NE (savedList, nullptr);
    ASSERT_NE (savedList->getFirstChildElement(), nullptr);
    juce::KnownPluginList reread;
    // The saved list is parsed back and checked by each seed's identifier, not by text, since the
    // framework adds fields.
    reread.recreateFromXml (*savedList->getFirstChildElement());
    ASSERT_EQ (reread.getNumTypes(), 2);
    for (const auto& type : seed.getTypes())
        EXPECT_TRUE (reread.getTypeForFile (type.fileOrIdentifier) != nullptr) << type.name;
    // Only the two seeded keys are there; the window state is not written while the window is
    // open.
    EXPECT_EQ (storedKeys(), juce::StringArray ({ "pluginList", "pluginSortMethod" }));
}

// The framework writes every field of each entry back, so a list of sparse entries can
// grow past what the next start reads: such a list is left out when it is read, with one
// line, and the other settings stay.
TEST_F (WindowHostTest, AStoredPluginListThatWouldBeWrittenBackPastTheBoundIsLeftOut)
{
    // 20 sparse entries stay within the bound and 400 do not; both rounds run in one test against
    // the same store.
    for (const int entries : { 20, 400 })
    {
        SCOPED_TRACE (entries);
        juce::String list;
        for (int i = 0; i < entries; ++i)
            list << "<PLUGIN name=\"p" << i << "\" format=\"LV2\" file=\"urn:" << i << "\"/>";
        const auto stored = "<PROPERTIES><VALUE name=\"pluginList\"><KNOWNPLUGINS>" + list
                            + "</KNOWNPLUGINS></VALUE><VALUE name=\"pluginSortMethod\" val=\"1\"/></PROPERTIES>";
        // Without this, the previous round's settings held in memory could later overwrite the
        // freshly seeded file.
        properties.closeFiles(); // the last round's settings are saved first
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithText (stored));

        CapturedLog log;
        openWindow();
        const bool kept = entries == 20;
        // A list over the bound is dropped whole, not cut short, while the stored sort method 1 is
        // still read.
        EXPECT_EQ (window->getKnownPluginList().getNumTypes(), kept ? entries : 0);
        EXPECT_EQ (window->getPluginSortMethod(), 1);
        // One log line explains a dropped list; a kept list logs nothing.
        EXPECT_EQ (log.lines().size(), kept ? 0 : 1) << log.lines().joinIntoString ("\n");
        // What the store holds after loading passes the same check, so writing it back cannot grow
        // past the bound again.
        EXPECT_EQ (window_settings::WhyWrittenFormRefused (properties.getUserSettings()->getAllProperties()), nullptr);
        window.reset();
    }
}

TEST_F (WindowHostTest, AGoneWindowIsNoLongerTheFirstCommandTarget)
{
    openWindow();
    // Cast to the command target base, since the manager hands back that pointer type.
    const auto* gone = static_cast<juce::ApplicationCommandTarget*> (window.get());
    EXPECT_EQ (commands.getFirstCommandTarget (host_menus::open), gone);

    window.reset();

    // After destruction the manager must not hand out the dead window as a target.
    EXPECT_NE (commands.getFirstCommandTarget (host_menus::open), gone);
    // A command key after the window has gone reaches no window.
    EXPECT_FALSE (commands.invokeDirectly (host_menus::open, false));
    // The missed key does not fall through to the application's quit.
    EXPECT_EQ (app.quitRequests, 0);
}
} // namespace
