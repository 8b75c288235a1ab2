// The panel as users get it, with a simulated microphone behind the HID layer instead
// of hidraw. A test drives it through standard input, one command per line:
//   PLUG                 the microphone is plugged in
//   UNPLUG               and removed
//   PARA <44 hex>        the device changes its parameter block itself
//   BATT <raw> <rx> <tx> the device reports battery (raw value), receiver and transmitter
//   LINK <0|1>           the wireless link goes down or up
//   STATE                prints the panel's control state (see printState)
//   LATENCY <ms>         delays every later report from the device by this much
//   QUIT                 asks the application to quit
// and reads standard output: "SEND <44 hex>" for each block the microphone receives,
// "ENV <n>" for each environment command, "READY" once the window is up.
// Options: --model <text> (the model the device reports), --latency <ms> (delay of
// every report from the device, to watch the connecting animation).
// The recording page's commands and options are listed in RecorderCommands.h.
#include "RecorderCommands.h"
#include "ScriptedHid.h"
#include "ScriptedHidSimMic.h"
#include "SimMic.h"
#include "device_link/HidLibrary.h"
#include "pages/EqPage.h"
#include "pages/HardPanel.h"
#include "pages/LedPage.h"
#include "pages/LeftPanel.h"
#include "shell/MainHostWindow.h"
#include "shell/MainPanel.h"
#include "shell/PluginHostApp.h"

#include <cstdio>
#include <unistd.h>

namespace
{
int reportLatencyMs = 0;

juce::String hex (const std::uint8_t* bytes, size_t count)
{
    return juce::String::toHexString (bytes, (int) count, 0).toUpperCase();
}

void emit (const juce::String& line)
{
    std::printf ("%s\n", line.toRawUTF8());
    std::fflush (stdout);
}

left_panel* findLeftPanel()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<MainHostWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (auto* host = window->getContentHost())
                return dynamic_cast<left_panel*> (host->getMainPanel());
    return nullptr;
}

/** Reads commands from standard input on the message thread and reports what the
    microphone receives. */
class TestControl : private juce::Timer
{
public:
    TestControl (std::shared_ptr<ScriptedHidManager> managerToUse, sim::SimMicConfig config)
        : manager (std::move (managerToUse)), mic (config), bridge (*manager, mic)
    {
        juce::LinuxEventLoop::registerFdCallback (STDIN_FILENO, [this] (int fd) { readInput (fd); });
        startTimer (20);
    }

    ~TestControl() override
    {
        stopTimer();
        juce::LinuxEventLoop::unregisterFdCallback (STDIN_FILENO);
    }

private:
    void readInput (int fd)
    {
        char buffer[1024];
        const auto n = ::read (fd, buffer, sizeof (buffer));

        if (n <= 0)
        {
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

        if (command == "PLUG")
            bridge.plugIn();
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
            mic.setBattery ((std::uint16_t) words[1].getIntValue(), (std::uint8_t) words[2].getIntValue(), (std::uint8_t) words[3].getIntValue());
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
        else if (command == "QUIT")
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        else
            RunRecorderCommand (words, findLeftPanel(), emit);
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
        emit ("STATE levels=" + levels + " labels=" + labels + " mutes=" + mutes
              + " enabled=" + juce::String (panel->level_slider (0).isEnabled() ? 1 : 0)
              + " page=" + juce::String (panel->get_current_page())
              + " connection=" + juce::String (panel->get_hard_panel()->get_connection_state())
              + " block=" + hex (block.data(), block.size())
              + devicePagesState (*panel));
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
               + " eqlabels=" + eq->level_label (0).getText() + "," + eq->level_label (1).getText()
               + " preset=" + juce::String (preset)
               + " light=" + juce::String (mode)
               + " colours=" + juce::String (colours)
               + " colourson=" + juce::String (led->colour_btn (0).isEnabled() ? 1 : 0)
               + " brightness=" + juce::String ((int) led->brightness_slider().getValue())
               + " brightnesslabel=" + led->brightness_label().getText()
               + " brightnesson=" + juce::String (led->brightness_slider().isEnabled() ? 1 : 0)
               + " eqpage=" + juce::String (eq->isEnabled() ? 1 : 0) + "," + juce::String (eq->isVisible() ? 1 : 0)
               + " ledpage=" + juce::String (led->isEnabled() ? 1 : 0) + "," + juce::String (led->isVisible() ? 1 : 0);
    }

    void timerCallback() override
    {
        mic.tick (20);

        if (mic.advancedCount() != advancedSeen)
        {
            advancedSeen = mic.advancedCount();
            emit ("SEND " + hex (mic.lastAdvanced().data(), mic.lastAdvanced().size()));
        }

        if (mic.environment() != environmentSeen)
        {
            environmentSeen = mic.environment();
            emit ("ENV " + juce::String (environmentSeen));
        }

        if (! readySent && findLeftPanel() != nullptr)
        {
            readySent = true;
            emit ("READY");
        }
    }

    std::shared_ptr<ScriptedHidManager> manager;
    sim::SimMic mic;
    ScriptedHidSimMic bridge;
    juce::String pending;
    int advancedSeen = 0;
    int environmentSeen = -1;
    bool readySent = false;
};

class PanelTestBuildApp : public PluginHostApp
{
public:
    void initialise (const juce::String& commandLine) override
    {
        const auto args = juce::StringArray::fromTokens (commandLine, true);
        sim::SimMicConfig config;

        if (const auto i = args.indexOf ("--model"); i >= 0)
            config.model = args[i + 1].unquoted().toStdString();

        if (const auto i = args.indexOf ("--latency"); i >= 0)
            reportLatencyMs = args[i + 1].getIntValue();

        auto poster = [] (std::function<void()> work) {
            if (reportLatencyMs > 0)
                juce::Timer::callAfterDelay (reportLatencyMs, std::move (work));
            else
                juce::MessageManager::callAsync (std::move (work));
        };

        manager = std::make_shared<ScriptedHidManager> (poster);
        InstallFakeAudioIfAsked (args);
        control = std::make_unique<TestControl> (manager, config);
        PluginHostApp::initialise (commandLine);
    }

    void shutdown() override
    {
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
} // namespace

START_JUCE_APPLICATION (PanelTestBuildApp)
