#pragma once

#include "looks/ComboxLookBlue.h"
#include "looks/HardSetLook.h"
#include "looks/ModeBtnLookfeel.h"
#include "presets/PresetDownload.h"
#include "presets/PresetFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

/** The custom preset page: a box of online presets (choosing one sends it to the
    microphone), a refresh button that downloads the online list on a thread named
    "download thread", a save button that sends the environment command, and two on/off
    pairs for bytes 20 and 10 of the shared block.

    The download's state (its fetch, the list it fills, its lock on the message thread)
    is shared between the page and the thread, so the page can be destroyed while a run
    is still going: its destructor stops every run and waits for them at most 2000 ms in
    all; a run that takes longer finishes on its own state and never touches the page
    again. A run not over when its deadline passes gives the page back then (refresh
    enabled, the failure alert) and ends on its own.

    The preset file is read on a thread of its own, started by the constructor: its largest
    form takes a few hundred milliseconds to parse, which would hold the window that long.
    Its list is adopted on the message thread as if it had been read first: a download that
    filled list A before it arrived keeps its list. The page's end waits for that thread,
    whose work the file's bounds keep short. */
class olvanq_zdy_set : public juce::Component, public juce::ComboBox::Listener, public juce::Button::Listener, private juce::Timer
{
public:
    explicit olvanq_zdy_set (const presets::PresetServers& servers = presets::PresetServers::Defaults());
    ~olvanq_zdy_set() override;

    static constexpr int kStopWaitMs = 2000;

    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** Sets both pairs from the device session's block, without notification. */
    void SyncToggleButtons();
    /** Enables the refresh button, the save button and the box together. */
    void SetButtonsEnabled (bool enabled);
    /** Rebuild the combined list and the box; message thread, or under its lock. */
    void MergePresetLists();
    void RefreshPresetCombo();

    /** The download asks these servers from its next run on (tests and the test build). */
    void set_preset_servers (const presets::PresetServers& servers);
    /** The time one run may take, from the click (tests). */
    void set_download_deadline (int milliseconds) { downloadDeadlineMs = milliseconds; }

    using AlertPresenter = std::function<void (juce::MessageBoxIconType, const juce::String& title, const juce::String& text)>;
    /** Shows the busy tip (modal, on the click) and the failure alert (asynchronously,
        on the message thread); tests replace it to record. */
    AlertPresenter showAlert;

    // For tests and the test build.
    juce::ToggleButton& refresh_btn() { return *refreshButton; }
    juce::ToggleButton& save_btn() { return *saveButton; }
    juce::ComboBox& preset_box() { return *presetBox; }
    /** Byte 20 pair: on, off; then byte 10 pair: on, off. */
    juce::ToggleButton& pair_btn (int index) { return *pairButtons[(size_t) index]; }
    const presets::PresetList& combined_list() const { return combined; }
    bool is_downloading() const noexcept { return downloading.load() != 0; }
    /** Whether a download's thread has not ended yet. */
    bool isThreadRunning() const;
    /** Runs on the download thread right after each fetch (tests hold a run there). */
    static inline std::function<void()> afterFetchForTesting;
    /** How many runs' states exist, pages' and threads' together (tests). */
    static int runStatesAlive();
    /** Whether the preset file's list has not been handled yet: its thread is still
        reading, or what it read waits for the message thread. */
    bool is_reading_local_list() const noexcept { return localListPending; }
    /** Runs on the preset file's thread once it has read the file, before the list is handed
        on; the flag says that the page is ending (tests hold the thread there). */
    static inline std::function<void (const std::atomic<bool>& pageEnding)> afterLocalReadForTesting;

private:
    struct LocalRead;
    /** Starts reading the preset file on its thread; reads it here if no thread starts. */
    void StartLocalRead();
    static void ReadLocalList (LocalRead& read);
    /** Takes what the preset file's thread read, on the message thread. */
    void AdoptLocalList (const presets::PresetList& read);

    struct Download;
    static void RunDownload (const std::shared_ptr<Download>& download);
    static void PostFailureAlert (const std::shared_ptr<Download>& download);
    /** Ends the run's hold on the page once: the flag cleared, refresh enabled again and,
        for a failed run, the alert. On the message thread or under its lock. */
    static void HandPageBack (const std::shared_ptr<Download>& download, bool failed);

    /** The last run's deadline: the page is given back then, even while the run is still
        reading a reply. */
    void timerCallback() override;
    void show_busy_tip();
    std::unique_ptr<juce::ComboBox> make_preset_box (bool rebuilt);

    // Looks first, so they outlive the controls drawn with them.
    hard_set_look refreshLook, saveLook;
    combox_look_blue boxLook;
    mode_btn_lookfeel onLook, offLook;

    presets::PresetList combined { presets::kCombinedCapacity };
    presets::PresetList listA { presets::kListACapacity };
    presets::PresetList listB { presets::kListBCapacity };
    std::atomic<std::uint8_t> downloading { 0 };
    bool buttonsEnabled = true; // the last SetButtonsEnabled, which a finished download respects

    presets::PresetServers presetServers;
    int downloadDeadlineMs = presets::PresetFetcher::kDeadlineMs;
    /** The runs whose threads had not ended at the last click: the last one and any that
        gave the page back at their deadline and still finish a parse. */
    std::vector<std::shared_ptr<Download>> runs;

    std::shared_ptr<LocalRead> localRead;
    std::thread localReader;
    bool localListPending = true;
    // Whether a download's list has replaced list A, and whether any such list held presets.
    bool downloadReplacedListA = false, downloadKeptPresets = false;

    std::unique_ptr<juce::ToggleButton> refreshButton, saveButton;
    std::unique_ptr<juce::ComboBox> presetBox;
    std::array<std::unique_ptr<juce::ToggleButton>, 4> pairButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (olvanq_zdy_set)
};
