#include "pages/PresetPage.h"
#include "looks/PictureLoader.h"
#include "pages/HardPanel.h"
#include "shell/AppAlert.h"
#include "shell/AppEnvironment.h"

#include <system_error>

namespace
{
const juce::Colour darkBlueGrey (0xFF2C343F);
const juce::Rectangle<int> refreshBounds { 99, 76, 102, 30 };
const juce::Rectangle<int> saveBounds { 576, 76, 102, 30 };
const juce::Rectangle<int> boxBounds { 306, 76, 230, 30 };
const juce::Rectangle<int> pairBounds[4] = { { 270, 177, 44, 28 }, { 320, 177, 44, 28 }, { 526, 177, 44, 28 }, { 576, 177, 44, 28 } };
enum Pair
{
    on20,
    off20,
    on10,
    off10
};
} // namespace

/** What one download run uses. The thread holds it to its end; the page holds it until a
    click finds its thread ended, or to its own end, and says through `pageGone` that it
    has gone. */
namespace
{
std::atomic<int> runStates { 0 };
} // namespace

struct olvanq_zdy_set::Download
{
    Download (olvanq_zdy_set& owner, const presets::PresetServers& serversToAsk) : page (&owner), servers (serversToAsk) { ++runStates; }
    ~Download() { --runStates; }

    /** Runs `use` with the page under the message-manager lock; nothing once the page has
        gone, and nothing when the page's destructor gives the wait for the lock up. */
    template <typename Use>
    void withPage (Use&& use)
    {
        if (pageGone.load() || ! messageLock.tryEnter())
            return;
        if (! pageGone.load())
            use (*page);
        messageLock.exit();
    }

    olvanq_zdy_set* const page; // used only on the message thread or under its lock
    std::atomic<bool> pageGone { false };
    bool handedBack = false; // on the message thread or under its lock
    const presets::PresetServers servers;
    presets::PresetFetcher fetcher;
    presets::PresetList listA { presets::kListACapacity }; // filled here, copied to the page's under the lock
    juce::MessageManager::Lock messageLock;
    juce::WaitableEvent ended { true };
};

/** What the preset file's thread fills and the message thread takes. */
struct olvanq_zdy_set::LocalRead
{
    explicit LocalRead (olvanq_zdy_set& owner) : page (&owner) {}

    olvanq_zdy_set* const page; // used only on the message thread
    std::atomic<bool> pageEnding { false };
    presets::PresetList listA { presets::kListACapacity };
};

olvanq_zdy_set::olvanq_zdy_set (const presets::PresetServers& servers)
    : showAlert ([] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) {
          // The busy tip waits for its button; the failure alert must not block.
          if (icon == juce::MessageBoxIconType::InfoIcon)
              ShowAppAlert (icon, title, text);
          else
              ShowAppAlertAsync (icon, title, text);
      }),
      presetServers (servers)
{
    refreshLook.set_images ("refresh/3.png", "refresh/4.png", "refresh/2.png", "refresh/1.png");
    saveLook.set_images ("saveSelf/3.png", "saveSelf/4.png", "saveSelf/2.png", "saveSelf/1.png");
    boxLook.set_images ("efflist/2.jpg", "efflist/4.jpg", "efflist/3.jpg", "efflist/1.jpg");
    onLook.set_images ("on/3.png", "on/4.png", "on/2.png", "on/1.png");
    offLook.set_images ("off/3.png", "off/4.png", "off/2.png", "off/1.png");

    auto makeToggle = [this] (juce::LookAndFeel& look, juce::Rectangle<int> bounds) {
        auto button = std::make_unique<juce::ToggleButton>();
        button->setLookAndFeel (&look);
        button->setBounds (bounds);
        button->addListener (this);
        addAndMakeVisible (*button);
        return button;
    };
    refreshButton = makeToggle (refreshLook, refreshBounds);
    saveButton = makeToggle (saveLook, saveBounds);
    presetBox = make_preset_box (false);
    addAndMakeVisible (*presetBox);
    pairButtons[on20] = makeToggle (onLook, pairBounds[on20]);
    pairButtons[off20] = makeToggle (offLook, pairBounds[off20]);
    pairButtons[on10] = makeToggle (onLook, pairBounds[on10]);
    pairButtons[off10] = makeToggle (offLook, pairBounds[off10]);

    StartLocalRead();
    SyncToggleButtons();
}

void olvanq_zdy_set::StartLocalRead()
{
    localRead = std::make_shared<LocalRead> (*this);
    try
    {
        localReader = std::thread ([read = localRead] {
            juce::Thread::setCurrentThreadName ("preset list thread");
            ReadLocalList (*read);
            if (afterLocalReadForTesting)
                afterLocalReadForTesting (read->pageEnding);
            // Posted even when nothing was read, so the page knows the read is over.
            juce::MessageManager::callAsync ([read] {
                if (! read->pageEnding.load())
                    read->page->AdoptLocalList (read->listA);
            });
        });
    }
    catch (const std::system_error&)
    {
        ReadLocalList (*localRead);
        AdoptLocalList (localRead->listA);
    }
}

void olvanq_zdy_set::ReadLocalList (LocalRead& read)
{
    // A list that could not be read whole leaves list A empty, as no file would.
    try
    {
        presets::LoadLocalPresetList (read.listA, {}, &read.pageEnding);
    }
    catch (const std::exception& e)
    {
        read.listA.names.clear();
        juce::Logger::writeToLog (juce::String ("preset file not read: ") + e.what());
    }
}

void olvanq_zdy_set::AdoptLocalList (const presets::PresetList& read)
{
    localListPending = false;
    if (read.size() == 0)
        return;

    if (! downloadReplacedListA)
    {
        listA = read;
        MergePresetLists();
        return;
    }

    // The preset file stands for what was there before any click, so downloads that came
    // first are applied after it: a list one of them kept replaces it whole, and empty ones
    // leave the box and its records as the preset file made them.
    if (downloadKeptPresets)
        return;
    const auto downloaded = listA;
    listA = read;
    MergePresetLists();
    listA = downloaded;
    MergePresetLists();
}

olvanq_zdy_set::~olvanq_zdy_set()
{
    stopTimer();
    // A cooperative stop: the fetch gives up at once, a wait for the message lock gives
    // way, and each run then ends by itself; nothing is ever killed mid-call. A run still
    // going after the wait keeps its own state alive and leaves the page alone.
    localRead->pageEnding = true;
    for (auto& run : runs)
    {
        run->pageGone = true;
        run->fetcher.cancel();
        run->messageLock.abort();
    }

    // The preset file's read stops between its steps, but the XML parse runs to its end;
    // the file's bounds keep that short, so the page waits for it rather than leave a
    // thread inside the parser while the program ends. What it read is dropped.
    if (localReader.joinable())
        localReader.join();

    const auto giveUp = juce::Time::getMillisecondCounter() + (juce::uint32) kStopWaitMs;
    for (auto& run : runs)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (! run->ended.wait (now < giveUp ? (int) (giveUp - now) : 0))
            juce::Logger::writeToLog ("download thread still running at the page's end; left to finish on its own");
    }
    runs.clear();

    refreshButton->removeListener (this);
    saveButton->removeListener (this);
    presetBox->removeListener (this);
    for (auto& button : pairButtons)
        button->removeListener (this);
}

std::unique_ptr<juce::ComboBox> olvanq_zdy_set::make_preset_box (bool rebuilt)
{
    auto box = std::make_unique<juce::ComboBox> (juce::String());
    box->setLookAndFeel (&boxLook);
    box->setBounds (boxBounds);
    box->addListener (this);
    box->setColour (juce::ComboBox::backgroundColourId, darkBlueGrey);
    box->setColour (juce::ComboBox::arrowColourId, darkBlueGrey);
    if (rebuilt)
    {
        box->setColour (juce::ComboBox::buttonColourId, darkBlueGrey);
        box->setColour (juce::ComboBox::outlineColourId, darkBlueGrey);
    }
    box->setColour (juce::ComboBox::textColourId, juce::Colours::white);
    return box;
}

void olvanq_zdy_set::paint (juce::Graphics& g)
{
    const auto background = LoadPicture ("PANEL/zdy.jpg");
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void olvanq_zdy_set::set_preset_servers (const presets::PresetServers& servers)
{
    // Each run takes its own copy when it starts.
    presetServers = servers;
}

int olvanq_zdy_set::runStatesAlive() { return runStates.load(); }

bool olvanq_zdy_set::isThreadRunning() const
{
    return std::any_of (runs.begin(), runs.end(), [] (const auto& run) { return ! run->ended.wait (0); });
}

void olvanq_zdy_set::SyncToggleButtons()
{
    auto* hard = GetHardPanel();
    if (hard == nullptr)
        return;

    const auto& block = hard->get_ui_para();
    const bool byte20On = block[ui_para::kPresetSwitch2] != 0;
    pairButtons[on20]->setToggleState (byte20On, juce::dontSendNotification);
    pairButtons[off20]->setToggleState (! byte20On, juce::dontSendNotification);

    const auto byte10 = block[ui_para::kPresetSwitch1];
    if (byte10 <= 1)
    {
        pairButtons[on10]->setToggleState (byte10 == 1, juce::dontSendNotification);
        pairButtons[off10]->setToggleState (byte10 == 0, juce::dontSendNotification);
    }
}

void olvanq_zdy_set::SetButtonsEnabled (bool enabled)
{
    buttonsEnabled = enabled;
    refreshButton->setEnabled (enabled);
    saveButton->setEnabled (enabled);
    presetBox->setEnabled (enabled);
}

void olvanq_zdy_set::buttonClicked (juce::Button* button)
{
    auto* hard = GetHardPanel();

    for (int pair = 0; pair < 2; ++pair)
    {
        auto* on = pairButtons[(size_t) (pair * 2)].get();
        auto* off = pairButtons[(size_t) (pair * 2 + 1)].get();
        if (button != on && button != off)
            continue;
        if (hard == nullptr)
            return;

        // Radio behaviour: the clicked button is lit whatever the click did to it.
        const bool turnOn = button == on;
        on->setToggleState (turnOn, juce::dontSendNotification);
        off->setToggleState (! turnOn, juce::dontSendNotification);
        const int byte = pair == 0 ? ui_para::kPresetSwitch2 : ui_para::kPresetSwitch1;
        hard->change_ui_para ([byte, turnOn] (UIPara& block) { block[(size_t) byte] = turnOn ? 1 : 0; });
        return;
    }

    if (button == refreshButton.get())
    {
        if (downloading.load() == 1)
        {
            show_busy_tip();
            return;
        }

        // A run that gave the page back at its deadline may still be finishing a parse on
        // its own state; the new run does not wait for it.
        runs.erase (std::remove_if (runs.begin(), runs.end(), [] (const auto& run) { return run->ended.wait (0); }), runs.end());

        refreshButton->setEnabled (false);
        downloading = 1;
        auto run = std::make_shared<Download> (*this, presetServers);
        run->fetcher.overallDeadlineMs = downloadDeadlineMs;
        const bool started = juce::Thread::launch ([run] {
            juce::Thread::setCurrentThreadName ("download thread");
            RunDownload (run);
        });
        if (started)
        {
            runs.push_back (run);
            // The fetch itself gives up by the same deadline.
            startTimer (downloadDeadlineMs);
        }
        else
        {
            downloading = 0;
            refreshButton->setEnabled (buttonsEnabled);
        }
        return;
    }

    if (button == saveButton.get() && hard != nullptr)
        hard->set_env (HID_ENV_SAVE_PRESET, 0);
}

void olvanq_zdy_set::comboBoxChanged (juce::ComboBox* box)
{
    if (box != presetBox.get())
        return;

    auto* hard = GetHardPanel();
    const int id = box->getSelectedId();
    // The box, not the combined list's names, says which records are valid: a download
    // that keeps nothing clears the names but leaves the box and the records.
    if (id <= 0 || id > box->getNumItems() || id > combined.capacity() || hard == nullptr)
        return;

    const auto& record = combined.records[(std::size_t) id - 1];
    if (presets::SendsWholeRecord (record))
        hard->set_p37_setting (record);
    else
        hard->set_p37_mic (MicOf (record));
}

void olvanq_zdy_set::MergePresetLists()
{
    combined.names.clear();
    const int fromA = std::min (listA.size(), presets::kListACapacity);
    for (int i = 0; i < fromA; ++i)
    {
        combined.names.add (listA.names[i]);
        combined.records[(std::size_t) i] = listA.records[(std::size_t) i];
    }
    const int fromB = std::min (listB.size(), presets::kListBCapacity);
    for (int j = 0; j < fromB; ++j)
    {
        combined.names.add (listB.names[j]);
        combined.records[(std::size_t) (fromA + j)] = listB.records[(std::size_t) j];
    }
    RefreshPresetCombo();
}

void olvanq_zdy_set::RefreshPresetCombo()
{
    if (combined.size() == 0)
        return;

    auto box = make_preset_box (true);
    presetBox->removeListener (this);
    removeChildComponent (presetBox.get());
    presetBox = std::move (box);
    presetBox->setEnabled (buttonsEnabled);
    addAndMakeVisible (*presetBox);

    for (int i = 0; i < combined.size(); ++i)
        presetBox->addItem (combined.names[i], i + 1);
    presetBox->setSelectedId (1, juce::dontSendNotification);
}

void olvanq_zdy_set::show_busy_tip()
{
    showAlert (juce::MessageBoxIconType::InfoIcon,
               InLanguage ("Tip", "提示"),
               InLanguage ("Downloading sound effects,^_^ ", "正在下载音效,^_^ "));
}

void olvanq_zdy_set::PostFailureAlert (const std::shared_ptr<Download>& run)
{
    // Shown from the message thread without blocking the download thread, which goes on
    // to re-enable the refresh button.
    const auto title = InLanguage ("Tip", "提示");
    const auto text = InLanguage ("Failed to retrieve online sound effects list!", "获取网络音效列表失败!");
    juce::MessageManager::callAsync ([run, title, text] {
        if (! run->pageGone.load() && run->page->showAlert)
            run->page->showAlert (juce::MessageBoxIconType::WarningIcon, title, text);
    });
}

void olvanq_zdy_set::timerCallback()
{
    stopTimer();
    // A click starts a run only once the one before has given the page back, so the last
    // run is the only one that may still hold it.
    if (! runs.empty())
        HandPageBack (runs.back(), true);
}

void olvanq_zdy_set::HandPageBack (const std::shared_ptr<Download>& run, bool failed)
{
    if (run->handedBack)
        return;
    run->handedBack = true;
    if (failed)
        PostFailureAlert (run);
    auto& page = *run->page;
    if (page.buttonsEnabled)
        page.refreshButton->setEnabled (true);
    page.downloading = 0;
}

void olvanq_zdy_set::RunDownload (const std::shared_ptr<Download>& run)
{
    // Whatever happens on the way (an allocation the parse could not get included), the
    // run ends by giving the refresh button back.
    bool failed = false;
    try
    {
        const auto root = run->fetcher.FetchOnlineXml (presets::OnlineDocumentPath (GetLanguage()), run->servers);
        if (afterFetchForTesting)
            afterFetchForTesting();

        if (! run->fetcher.isCancelled())
        {
            if (root == nullptr)
            {
                failed = true;
            }
            else if (presets::IsUsablePresetListRoot (*root))
            {
                presets::FillFromOnlineDocument (*root, run->listA);
                run->withPage ([&] (olvanq_zdy_set& page) {
                    page.downloadReplacedListA = true;
                    page.downloadKeptPresets = page.downloadKeptPresets || run->listA.size() > 0;
                    page.listA = run->listA;
                    page.MergePresetLists();
                });
            }
        }
    }
    catch (const std::exception& e)
    {
        juce::Logger::writeToLog (juce::String ("preset download failed: ") + e.what());
        failed = ! run->fetcher.isCancelled();
    }
    catch (...)
    {
        juce::Logger::writeToLog ("preset download failed");
        failed = ! run->fetcher.isCancelled();
    }

    run->withPage ([&] (olvanq_zdy_set&) { HandPageBack (run, failed); });
    run->ended.signal();
}
