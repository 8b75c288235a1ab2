// The panel as users get it, with a simulated microphone behind the HID layer instead
// of hidraw. A test drives it through standard input, one command per line:
//   PLUG                 the microphone is plugged in
//   DENY                 the microphone is plugged in, but its node may not be opened
//                        (as without the udev rule); UNPLUG removes it as well
//   UNPLUG               and removed
//   PARA <44 hex>        the device changes its parameter block itself
//   BATT <raw> <rx> <tx> the device reports battery (raw value), receiver and transmitter
//   LINK <0|1>           the wireless link goes down or up
//   STATE                prints the panel's control state (see printState)
//   LATENCY <ms>         delays every later report from the device by this much
//   SYNC                 answered by a line "SYNC" once the panel has caught up (see SyncPoint)
//   QUIT                 asks the application to quit
//   MENUS, COMMANDS      print the window's menu model and the command table (see
//                        MenuModelDump.h), closed by "MENUS END" or "COMMANDS END"
// and reads standard output: "SEND <44 hex>" the moment the microphone receives a block,
// "ENV <n>" the moment it receives an environment command, "EFFECT <request> <payload hex>" for each
// effect part it acknowledges (28 reverb, 29 echo, 2A microphone), "READY" once the
// window is up. STATE is followed by one "PRESET <id> <text>" line per item of the
// preset box, eight "ABOUT <L1..L4|R1..R4> <text>" lines (see presetPagesState) and a
// "NOPERMISSION <0|1> [<text>]" line: whether the panel says it may not open the
// microphone, with the text it shows (its line breaks as blanks).
// Options: --model <text> (the model the device reports), --latency <ms> (delay of
// every report from the device, to watch the connecting animation), --preset-servers
// <URL1>,<URL2> (the preset download's first and second server, e.g.
// http://127.0.0.1:8000, in place of the shipped ones), --fake-audio [--fake-audio-inputs <n>]
// (a paced audio device with no sound card, see FakeAudioOption.h; effects played are
// reported as PLAYED lines).
// The sound-effect pad's commands are listed in PadTestCommands.h, the recording
// page's commands and options in RecorderCommands.h.
#include "FakeAudioOption.h"
#include "MainWindowLookup.h"
#include "MenuModelDump.h"
#include "PadTestCommands.h"
#include "RecorderCommands.h"
#include "ScriptedHid.h"
#include "ScriptedHidSimMic.h"
#include "SimMic.h"
#include "device_link/HidLibraryServices.h"
#include "pages/AboutPage.h"
#include "pages/EqPage.h"
#include "pages/HardPanel.h"
#include "pages/LedPage.h"
#include "pages/LeftPanel.h"
#include "pages/MainPanelContent.h"
#include "pages/PresetPage.h"
#include "shell/MainPanel.h"
#include "shell/PanelMain.h"
#include "shell/PluginHostApp.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace
{
int reportLatencyMs = 0;

juce::String hex (const std::uint8_t* bytes, size_t count) { return juce::String::toHexString (bytes, (int) count, 0).toUpperCase(); }

void emit (const juce::String& line)
{
    std::printf ("%s\n", line.toRawUTF8());
    std::fflush (stdout);
}

left_panel* findLeftPanel()
{
    auto* window = FindMainHostWindow();
    auto* host = window != nullptr ? window->getContentHost() : nullptr;
    return host != nullptr ? dynamic_cast<left_panel*> (host->getMainPanel()) : nullptr;
}

/** What the simulated device has posted to the message thread and not yet delivered:
    its answers (through the message queue) and, with LATENCY, its delayed reports (through
    timers). A SYNC waits for this to come to nothing. */
struct DeviceWork
{
    int pending = 0;
    std::function<void()> onIdle;

    std::function<void()> track (std::function<void()> work)
    {
        ++pending;
        return [this, work = std::move (work)] {
            work();
            if (--pending == 0 && onIdle)
                onIdle();
        };
    }
};

DeviceWork deviceWork;

/** Answers SYNC once the panel has caught up with everything asked of it before:
    1. every message queued before the SYNC has been handled, and whatever those queued in
       turn: JUCE's queue handles all it holds in one pass, and a byte written to a private
       pipe from inside that pass is read only after the pass has ended;
    2. the simulated device has delivered every report it holds back (LATENCY > 0 delays
       them through timers); after the last, step 1 runs again;
    3. the window shows the result: a round trip to the X server makes it finish earlier
       paints and brings in every X event sent before (a click of the test's); waiting in
       Xlib's queue, those reach the panel at the window's next v-blank, as in the panel
       users get (platform/QueuedXEvents.h); JUCE paints what is left dirty at the v-blank
       after, and a second round trip at the third makes the server draw it.
    The panel's own timers (animations, the HID library's retries) are not waited for. */
class SyncPoint
{
public:
    SyncPoint()
    {
        [[maybe_unused]] const auto made = ::pipe (drainPipe);
        jassert (made == 0);
        juce::LinuxEventLoop::registerFdCallback (drainPipe[0], [this] (int fd) { drained (fd); });
        deviceWork.onIdle = [this] {
            if (stage == Stage::device)
                drain();
        };
    }

    ~SyncPoint()
    {
        deviceWork.onIdle = nullptr;
        juce::LinuxEventLoop::unregisterFdCallback (drainPipe[0]);
        ::close (drainPipe[0]);
        ::close (drainPipe[1]);
    }

    /** Paints are waited for on this window's v-blank; without a window, SYNC covers the
        first two steps only. */
    void watchWindow (juce::Component* window)
    {
        if (window == nullptr)
            vBlank = {};
        else
            vBlank = juce::VBlankAttachment (window, [this] { frame(); });
    }

    void request()
    {
        ++requested;
        if (stage == Stage::idle)
            start();
    }

private:
    enum class Stage
    {
        idle,
        queue,
        device,
        paint
    };

    void start()
    {
        answering = std::exchange (requested, 0);
        drain();
    }

    void drain()
    {
        stage = Stage::queue;
        juce::MessageManager::callAsync ([fd = drainPipe[1]] {
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
        });
    }

    void drained (int fd)
    {
        char byte;
        [[maybe_unused]] const auto got = ::read (fd, &byte, 1);

        if (deviceWork.pending > 0)
        {
            stage = Stage::device;
            return;
        }

        if (vBlank.isEmpty())
            return answer();

        roundTrip();
        stage = Stage::paint;
        framesLeft = 3;
    }

    void frame()
    {
        if (stage != Stage::paint || --framesLeft > 0)
            return;
        roundTrip();
        answer();
    }

    /** Asks the X server where the pointer is: its reply comes after every request sent
        before has been carried out. */
    static void roundTrip() { juce::ignoreUnused (juce::Desktop::getMousePosition()); }

    void answer()
    {
        stage = Stage::idle;
        for (; answering > 0; --answering)
            emit ("SYNC");
        if (requested > 0)
            start();
    }

    int drainPipe[2] {};
    Stage stage = Stage::idle;
    int requested = 0, answering = 0, framesLeft = 0;
    juce::VBlankAttachment vBlank;
};

/** Reads commands from standard input on the message thread and reports what the
    microphone receives. */
class TestControl
{
public:
    TestControl (std::shared_ptr<ScriptedHidManager> managerToUse, sim::SimMicConfig config)
        : manager (std::move (managerToUse)), mic (config), bridge (*manager, mic), padCommands (emit, findLeftPanel)
    {
        // The bridge hands what the host writes to the microphone; what it made of it is
        // reported right after.
        manager->onHostReport = [this, toMic = manager->onHostReport] (hid::HidDeviceId device,
                                                                       const ScriptedHidManager::SentReport& report) {
            toMic (device, report);
            reportReceived();
        };
        juce::LinuxEventLoop::registerFdCallback (STDIN_FILENO, [this] (int fd) { readInput (fd); });
    }

    ~TestControl()
    {
        if (inputOpen)
            juce::LinuxEventLoop::unregisterFdCallback (STDIN_FILENO);
    }

    /** Once the application has made its window: READY, and paints to wait for. */
    void windowMade()
    {
        auto* panel = findLeftPanel();
        if (panel == nullptr)
            return;
        sync.watchWindow (panel->getTopLevelComponent());
        emit ("READY");
    }

    /** Before the window goes. */
    void windowClosing() { sync.watchWindow (nullptr); }

private:
    void readInput (int fd)
    {
        char buffer[1024];
        const auto n = ::read (fd, buffer, sizeof (buffer));

        if (n <= 0)
        {
            // The end of the input, or an error that would repeat: stop listening, once.
            inputOpen = false;
            juce::LinuxEventLoop::unregisterFdCallback (STDIN_FILENO);
            return;
        }

        pending += juce::String::fromUTF8 (buffer, (int) n);

        while (pending.containsChar ('\n'))
        {
            const auto line = pending.upToFirstOccurrenceOf ("\n", false, false).trim();
            pending = pending.fromFirstOccurrenceOf ("\n", false, false);
            run (line);
        }
    }

    void run (const juce::String& line)
    {
        const auto words = juce::StringArray::fromTokens (line, " ", {});
        const auto command = words[0];

        if (padCommands.handle (words))
            return;

        if (command == "PLUG")
            bridge.plugIn();
        else if (command == "DENY")
            bridge.plugIn (hid::kHidErrorNotPermitted);
        else if (command == "UNPLUG")
            bridge.unplug();
        else if (command == "PARA")
        {
            juce::MemoryBlock bytes;
            bytes.loadFromHexString (words[1]);
            if (bytes.getSize() == kAdvancedParaSize)
            {
                mic.setParameterBlock (BlockFrom<kAdvancedParaSize> (static_cast<const std::uint8_t*> (bytes.getData())));
                mic.sendParameterBlock();
            }
        }
        else if (command == "BATT")
        {
            mic.setBattery ((std::uint16_t) words[1].getIntValue(),
                            (std::uint8_t) words[2].getIntValue(),
                            (std::uint8_t) words[3].getIntValue());
            mic.sendStatus();
        }
        else if (command == "LINK")
        {
            mic.setPeerLinked (words[1].getIntValue() != 0);
            mic.sendLinkState();
        }
        else if (command == "LATENCY")
            reportLatencyMs = words[1].getIntValue();
        else if (command == "STATE")
            printState();
        else if (command == "SYNC")
            sync.request();
        else if (command == "QUIT")
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        else if (command == "MENUS" || command == "COMMANDS")
            printMenuModel (command);
        else
            RunRecorderCommand (words, findLeftPanel(), emit);
    }

    // The menus exist only as a model on Linux; these lines let a script compare them.
    static void printMenuModel (const juce::String& command)
    {
        if (command == "MENUS")
        {
            if (auto* window = FindMainHostWindow())
                for (const auto& line : MenuLines (*window))
                    emit (line);
        }
        else
        {
            for (const auto& line : CommandLines (getAppCommandManager()))
                emit (line);
        }
        emit (command + " END");
    }

    void printState()
    {
        auto* panel = findLeftPanel();
        if (panel == nullptr)
            return;

        juce::String levels, labels, mutes;
        for (int i = 0; i < 4; ++i)
        {
            levels << (int) panel->level_slider (i).getValue() << (i < 3 ? "," : "");
            labels << panel->level_label (i).getText() << (i < 3 ? "," : "");
            mutes << (panel->mute_btn (i).getToggleState() ? 1 : 0) << (i < 3 ? "," : "");
        }

        const auto& block = panel->get_hard_panel()->get_ui_para();
        emit ("STATE levels=" + levels + " labels=" + labels + " mutes=" + mutes + " enabled="
              + juce::String (panel->level_slider (0).isEnabled() ? 1 : 0) + " page=" + juce::String (panel->get_current_page())
              + " connection=" + juce::String (panel->get_hard_panel()->get_connection_state())
              + " block=" + hex (block.data(), block.size()) + devicePagesState (*panel) + presetPagesState (*panel));
        presetPagesLines (*panel);
        noPermissionLine (*panel);
    }

    /** The preset and about pages: the box's selected id, item count and enabled state,
        the pages' enabled and visible states. */
    static juce::String presetPagesState (left_panel& panel)
    {
        auto* presets = panel.preset_page();
        auto* about = panel.about_page();
        if (presets == nullptr || about == nullptr)
            return {};
        auto& box = presets->preset_box();
        return " presetitems=" + juce::String (box.getNumItems()) + " presetid=" + juce::String (box.getSelectedId())
               + " preseton=" + juce::String (box.isEnabled() ? 1 : 0) + "," + juce::String (presets->refresh_btn().isEnabled() ? 1 : 0)
               + "," + juce::String (presets->save_btn().isEnabled() ? 1 : 0) + " presetpage=" + juce::String (presets->isEnabled() ? 1 : 0)
               + "," + juce::String (presets->isVisible() ? 1 : 0) + " aboutpage=" + juce::String (about->isEnabled() ? 1 : 0) + ","
               + juce::String (about->isVisible() ? 1 : 0);
    }

    /** Texts may hold blanks, so each gets a line of its own after the STATE line. */
    static void presetPagesLines (left_panel& panel)
    {
        auto* presets = panel.preset_page();
        auto* about = panel.about_page();
        if (presets == nullptr || about == nullptr)
            return;
        auto& box = presets->preset_box();
        for (int i = 0; i < box.getNumItems(); ++i)
            emit ("PRESET " + juce::String (box.getItemId (i)) + " " + box.getItemText (i));
        for (int i = 0; i < 8; ++i)
            emit ("ABOUT " + juce::String (i < 4 ? "L" : "R") + juce::String (i % 4 + 1) + " "
                  + about->info_label (i / 4, i % 4).getText());
    }

    /** Whether the panel says it may not open the microphone, and what it says. */
    static void noPermissionLine (left_panel& panel)
    {
        const auto& notice = panel.no_permission_label();
        emit (notice.isVisible() ? "NOPERMISSION 1 " + notice.getText().replace ("\n", " ") : juce::String ("NOPERMISSION 0"));
    }

    /** The EQ and light pages: levels and labels, the lit preset (-1 none), the lit light
        mode, the lit colours as a mask over the buttons left to right (bit 0 White), and
        the brightness; "on" fields are enabled states. */
    static juce::String devicePagesState (left_panel& panel)
    {
        auto* eq = dynamic_cast<olvanq_eq3_set*> (panel.page_component (3));
        auto* led = dynamic_cast<olvanq_led_set*> (panel.page_component (2));
        if (eq == nullptr || led == nullptr)
            return {};

        int preset = -1, mode = -1, colours = 0;
        for (int k = 0; k < eq_led_rules::kEqPresetCount; ++k)
            if (eq->preset_btn (k).getToggleState())
                preset = k;
        for (int m = 0; m < eq_led_rules::kLightModeCount; ++m)
            if (led->mode_btn (m).getToggleState())
                mode = m;
        for (int i = 0; i < eq_led_rules::kColourCount; ++i)
            if (led->colour_btn (i).getToggleState())
                colours |= 1 << i;

        return " eq=" + juce::String ((int) eq->level_slider (0).getValue()) + "," + juce::String ((int) eq->level_slider (1).getValue())
               + " eqlabels=" + eq->level_label (0).getText() + "," + eq->level_label (1).getText() + " preset=" + juce::String (preset)
               + " light=" + juce::String (mode) + " colours=" + juce::String (colours)
               + " colourson=" + juce::String (led->colour_btn (0).isEnabled() ? 1 : 0) + " brightness="
               + juce::String ((int) led->brightness_slider().getValue()) + " brightnesslabel=" + led->brightness_label().getText()
               + " brightnesson=" + juce::String (led->brightness_slider().isEnabled() ? 1 : 0)
               + " eqpage=" + juce::String (eq->isEnabled() ? 1 : 0) + "," + juce::String (eq->isVisible() ? 1 : 0)
               + " ledpage=" + juce::String (led->isEnabled() ? 1 : 0) + "," + juce::String (led->isVisible() ? 1 : 0);
    }

    void reportReceived()
    {
        if (mic.advancedCount() != advancedSeen)
        {
            advancedSeen = mic.advancedCount();
            emit ("SEND " + hex (mic.lastAdvanced().data(), mic.lastAdvanced().size()));
        }

        reportEffectParts();

        if (mic.environment() != environmentSeen)
        {
            environmentSeen = mic.environment();
            emit ("ENV " + juce::String (environmentSeen));
        }
    }

    /** One EFFECT line per effect part acknowledged since the last tick, in arrival order. */
    void reportEffectParts()
    {
        const auto& order = mic.effectPartOrder();
        for (; effectsSeen < order.size(); ++effectsSeen)
        {
            const auto request = order[effectsSeen];
            juce::String payload;
            if (request == 0x28)
                payload = hex (mic.lastReb().data(), mic.lastReb().size());
            else if (request == 0x29)
                payload = hex (mic.lastEcho().data(), mic.lastEcho().size());
            else
                payload = hex (mic.lastMic().data(), mic.lastMic().size());
            emit ("EFFECT " + juce::String::toHexString ((int) request).toUpperCase() + " " + payload);
        }
    }

    std::size_t effectsSeen = 0;
    std::shared_ptr<ScriptedHidManager> manager;
    sim::SimMic mic;
    ScriptedHidSimMic bridge;
    juce::String pending;
    int advancedSeen = 0;
    int environmentSeen = -1;
    bool inputOpen = true;
    SyncPoint sync;
    PadTestCommands padCommands;
};

class PanelTestBuildApp : public PluginHostApp
{
public:
    PanelTestBuildApp() : PluginHostApp (MainPanelContent()) {}

    void initialise (const juce::String& commandLine) override
    {
        const auto args = juce::StringArray::fromTokens (commandLine, true);
        sim::SimMicConfig config;

        if (const auto i = args.indexOf ("--model"); i >= 0)
            config.model = args[i + 1].unquoted().toStdString();

        if (const auto i = args.indexOf ("--latency"); i >= 0)
            reportLatencyMs = args[i + 1].getIntValue();

        InstallFakeAudioIfAsked (args);

        auto poster = [] (std::function<void()> work) {
            if (reportLatencyMs > 0)
                juce::Timer::callAfterDelay (reportLatencyMs, deviceWork.track (std::move (work)));
            else
                juce::MessageManager::callAsync (deviceWork.track (std::move (work)));
        };

        manager = std::make_shared<ScriptedHidManager> (poster);
        control = std::make_unique<TestControl> (manager, config);
        PluginHostApp::initialise (commandLine);
        control->windowMade();
        usePresetServers (args);
    }

    /** --preset-servers URL1,URL2 points the preset page's download at test servers. */
    static void usePresetServers (const juce::StringArray& args)
    {
        const auto i = args.indexOf ("--preset-servers");
        if (i < 0)
            return;
        presets::PresetServers servers;
        auto* panel = findLeftPanel();
        if (! presets::PresetServers::FromUrls (args[i + 1].unquoted(), servers) || panel == nullptr || panel->preset_page() == nullptr)
        {
            std::fprintf (stderr, "--preset-servers needs <URL1>,<URL2>\n");
            return;
        }
        panel->preset_page()->set_preset_servers (servers);
    }

    void shutdown() override
    {
        if (control != nullptr)
            control->windowClosing();
        PluginHostApp::shutdown();
        control.reset();
        manager.reset();
    }

protected:
    // The simulated microphone's scripted manager in place of hidraw.
    HidLibraryServices makeHidServices() override
    {
        return MakeMessageLoopHidServices ([this] { return std::static_pointer_cast<hid::HidManager> (manager); });
    }

private:
    std::shared_ptr<ScriptedHidManager> manager;
    std::unique_ptr<TestControl> control;
};
juce::JUCEApplicationBase* CreateTestBuildApplication() { return new PanelTestBuildApp(); }
} // namespace

int main (int argc, char* argv[]) { return RunPanelApplication (argc, argv, CreateTestBuildApplication); }
