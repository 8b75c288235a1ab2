// The custom preset page and the about page inside a headless main panel whose device
// entry points are recorders; downloads go to servers on 127.0.0.1.
#include "CapturedLog.h"
#include "MessageDrain.h"
#include "PresetServers.h"
#include "main_panel_fixture.h"
#include "pages/AboutPage.h"
#include "pages/PresetPage.h"
#include "preset_test_support.h"

using namespace presets;

namespace
{
struct EffectDouble
{
    static inline std::vector<P37Setting> settings;
    static inline std::vector<P37Mic> mics;
    static std::int32_t setting (const P37Setting& s)
    {
        settings.push_back (s);
        return 1;
    }
    static std::int32_t mic (const P37Mic& m)
    {
        mics.push_back (m);
        return 1;
    }
    static void reset()
    {
        settings.clear();
        mics.clear();
    }
};

struct Alert
{
    juce::MessageBoxIconType icon;
    juce::String title, text;
};

P37Setting FullRecord()
{
    const auto doc = ParseBytes (CategoryXml ("F", ItemsFor (kParameterCount, true)));
    P37Setting record {};
    ParsePresetByPara (doc.get(), record);
    return record;
}

P37Setting MicOnly (const P37Setting& full)
{
    P37Setting record {};
    std::copy (full.begin(), full.begin() + kP37MicSize, record.begin());
    return record;
}

/** A preset file of these names and records, in the current language. */
void WritePresetFile (const std::vector<std::pair<juce::String, P37Setting>>& entries)
{
    PresetList list (kListACapacity);
    for (const auto& [name, record] : entries)
    {
        list.records[(std::size_t) list.size()] = record;
        list.names.add (name);
    }
    ASSERT_TRUE (SaveLocalPresetList (list));
}

juce::StringArray BoxItems (juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (juce::String (box.getItemId (i)) + " " + box.getItemText (i));
    return items;
}
} // namespace

class PresetPageTest : public MainPanelTest
{
protected:
    std::vector<Alert> alerts;

    void SetUp() override
    {
        MainPanelTest::SetUp();
        EffectDouble::reset();
        dataHolder.getFile().getChildFile ("setting").createDirectory();
    }

    /** The panel with a first-class device on, so the page takes clicks. */
    void buildConnected()
    {
        buildPanel();
        connect ("QD4", blockWith ({}));
    }

    /** The panel, once its preset page has taken what its preset file holds. */
    void buildPanel()
    {
        buildPanelReading();
        waitForLocalList (page());
    }

    /** The panel while its preset page may still be reading its preset file. */
    void buildPanelReading()
    {
        build();
        GetHardApi().hid_SetP37Setting = EffectDouble::setting;
        GetHardApi().hid_SetP37Mic = EffectDouble::mic;
        page().showAlert = [this] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) {
            alerts.push_back ({ icon, title, text });
        };
    }

    /** Runs the message loop until the page has handled what its preset file's thread read. */
    static void waitForLocalList (olvanq_zdy_set& presetPage)
    {
        EXPECT_TRUE (DispatchUntil ([&] { return ! presetPage.is_reading_local_list(); }));
    }

    olvanq_zdy_set& page() { return *panel->preset_page(); }
    olvanq_about_set& about() { return *panel->about_page(); }

    static void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }

    /** Clicks refresh and runs the message loop until the download has ended. */
    void download (const PresetServers& servers)
    {
        page().set_preset_servers (servers);
        click (page().refresh_btn());
        waitForDownload();
    }

    void waitForDownload()
    {
        EXPECT_TRUE (DispatchUntil ([this] { return ! page().is_downloading() && ! page().isThreadRunning(); }, 20000));
        settle();
    }
};

TEST_F (PresetPageTest, NoPresetFileMeansAnEmptyBoxAndNothingToChoose)
{
    buildPanel();
    EXPECT_EQ (page().preset_box().getNumItems(), 0);
    choose (page().preset_box(), 1);
    EXPECT_TRUE (EffectDouble::settings.empty() && EffectDouble::mics.empty());
}

TEST_F (PresetPageTest, PresetFileFillsTheBoxShowingTheFirstWithoutSending)
{
    SetLanguage (1);
    const auto full = FullRecord();
    WritePresetFile ({ { "Full_ONLINE", full }, { "Mic_ONLINE", MicOnly (full) } });
    buildPanel();

    EXPECT_EQ (BoxItems (page().preset_box()), juce::StringArray ("1 Full_ONLINE", "2 Mic_ONLINE"));
    EXPECT_EQ (page().preset_box().getSelectedId(), 1);
    EXPECT_TRUE (EffectDouble::settings.empty() && EffectDouble::mics.empty());
}

TEST_F (PresetPageTest, ChoosingSendsTheRecordByItsBlocks)
{
    SetLanguage (0);
    const auto full = FullRecord();
    const auto suffix = OnlineSuffix (0);
    WritePresetFile ({ { "A" + suffix, full }, { "M" + suffix, MicOnly (full) }, { "B" + suffix, full } });
    buildPanel();
    auto& box = page().preset_box();

    choose (box, 2);
    ASSERT_EQ (EffectDouble::mics.size(), 1u);
    EXPECT_EQ (EffectDouble::mics[0], MicOf (full));
    EXPECT_TRUE (EffectDouble::settings.empty());

    choose (box, 2); // the preset already shown
    EXPECT_EQ (EffectDouble::mics.size(), 1u);

    choose (box, 1);
    choose (box, 3);
    ASSERT_EQ (EffectDouble::settings.size(), 2u);
    EXPECT_EQ (EffectDouble::settings[0], full);
    EXPECT_EQ (EffectDouble::mics.size(), 1u);
}

TEST (PresetRecords, WholeRecordWhenEitherEffectBlockHoldsAByte)
{
    // The readers never yield a record with one effect block alone, but the rule is the
    // block contents, not the preset's form.
    struct Case
    {
        int byte;
        bool whole;
    };
    for (const auto c : { Case { -1, false },
                          Case { 0, false },
                          Case { 25, false },
                          Case { 26, true },
                          Case { 65, true },
                          Case { 66, true },
                          Case { 97, true } })
    {
        P37Setting record {};
        if (c.byte >= 0)
            record[(std::size_t) c.byte] = 1;
        EXPECT_EQ (SendsWholeRecord (record), c.whole) << c.byte;
    }
}

TEST_F (PresetPageTest, PairsActAsRadioButtonsOnBytes20And10)
{
    buildPanel();
    connect ("QD4", blockWith ({}));
    enum
    {
        on20,
        off20,
        on10,
        off10
    };
    // Both pairs follow the block: 0 lights off.
    EXPECT_TRUE (page().pair_btn (off20).getToggleState());
    EXPECT_TRUE (page().pair_btn (off10).getToggleState());

    click (page().pair_btn (on20));
    ASSERT_EQ (DeviceDouble::sent.size(), 1u);
    auto expected = blockWith ({ { ui_para::kPresetSwitch2, 1 } });
    EXPECT_EQ (DeviceDouble::sent[0], expected);
    EXPECT_TRUE (page().pair_btn (on20).getToggleState());
    EXPECT_FALSE (page().pair_btn (off20).getToggleState());

    click (page().pair_btn (on20)); // already on: stays lit, nothing sent
    EXPECT_EQ (DeviceDouble::sent.size(), 1u);
    EXPECT_TRUE (page().pair_btn (on20).getToggleState());
    EXPECT_FALSE (page().pair_btn (off20).getToggleState());

    click (page().pair_btn (on10));
    click (page().pair_btn (off10));
    ASSERT_EQ (DeviceDouble::sent.size(), 3u);
    EXPECT_EQ (DeviceDouble::sent[1][ui_para::kPresetSwitch1], 1);
    EXPECT_EQ (DeviceDouble::sent[2][ui_para::kPresetSwitch1], 0);
    EXPECT_EQ (DeviceDouble::sent[2][ui_para::kPresetSwitch2], 1);

    // A device block with 2 in byte 10 leaves that pair; 2 in byte 20 lights its on button.
    deviceBlock (blockWith ({ { ui_para::kPresetSwitch1, 2 }, { ui_para::kPresetSwitch2, 2 } }));
    EXPECT_TRUE (page().pair_btn (off10).getToggleState());
    EXPECT_FALSE (page().pair_btn (on10).getToggleState());
    EXPECT_TRUE (page().pair_btn (on20).getToggleState());
    EXPECT_FALSE (page().pair_btn (off20).getToggleState());
    deviceBlock (blockWith ({ { ui_para::kPresetSwitch1, 1 } }));
    EXPECT_TRUE (page().pair_btn (on10).getToggleState());
    EXPECT_TRUE (page().pair_btn (off20).getToggleState());
    EXPECT_EQ (DeviceDouble::sent.size(), 3u);
}

TEST_F (PresetPageTest, SaveSendsTheEnvironmentCommandOnly)
{
    SetLanguage (1);
    buildPanel();
    click (page().save_btn());
    EXPECT_EQ (DeviceDouble::environments, (std::vector<std::pair<int, int>> { { 0, 0 } }));
    EXPECT_TRUE (DeviceDouble::sent.empty());
    EXPECT_FALSE (PresetFilePath().exists());
}

TEST_F (PresetPageTest, JoinedToTheMainPanel)
{
    buildPanel();
    EXPECT_EQ (panel->page_component (4), &page());
    EXPECT_EQ (panel->page_component (5), &about());
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (186, 328, 822, 238));
    EXPECT_EQ (about().getBounds(), juce::Rectangle<int> (186, 328, 822, 238));

    click (panel->nav_btn (4));
    EXPECT_TRUE (page().isVisible());
    EXPECT_FALSE (about().isVisible());
    click (panel->nav_btn (5));
    EXPECT_TRUE (about().isVisible());
    EXPECT_FALSE (page().isVisible());

    // Disabled with the other device controls until a device is on; class 2 keeps the
    // download, save and box disabled but not the pairs.
    EXPECT_FALSE (page().isEnabled());
    connect ("RL7", blockWith ({}));
    EXPECT_TRUE (page().isEnabled());
    EXPECT_FALSE (page().refresh_btn().isEnabled());
    EXPECT_FALSE (page().save_btn().isEnabled());
    EXPECT_FALSE (page().preset_box().isEnabled());
    EXPECT_TRUE (page().pair_btn (0).isEnabled());
    status (HID_STATUS_DISCONNECTED);
    connect ("QD4", blockWith ({}));
    EXPECT_TRUE (page().refresh_btn().isEnabled());
    EXPECT_TRUE (page().preset_box().isEnabled());
}

TEST_F (PresetPageTest, DownloadFillsBoxAndFileFromTheSecondServer)
{
    SetLanguage (1);
    buildConnected();
    auto bad = ItemsFor (kMicParameterCount, false);
    bad[1].second = "101";
    const auto good = ItemsFor (kMicParameterCount, false);
    TestHttpServer server ({ 200,
                             ListXml (CategoryXml ("One", good) + CategoryXml ("Bad", bad)
                                      + CategoryXml ("Two", ItemsFor (kParameterCount, false)) + CategoryXml ("Three", good)) });

    download ({ RefusedServer(), ServerAt (server) });
    EXPECT_TRUE (alerts.empty());
    EXPECT_EQ (BoxItems (page().preset_box()), juce::StringArray ("1 One_ONLINE", "2 Two_ONLINE", "3 Three_ONLINE"));
    EXPECT_EQ (page().preset_box().getSelectedId(), 1);
    EXPECT_TRUE (EffectDouble::settings.empty() && EffectDouble::mics.empty());
    EXPECT_TRUE (page().refresh_btn().isEnabled());
    EXPECT_EQ (server.requests().size(), 1u);

    // The file holds the same list, and a new page reads it back.
    EXPECT_GT (PresetFilePath().loadFileAsString().indexOf ("<category description=\"Two_ONLINE\">\r\n"), 0);
    olvanq_zdy_set again;
    waitForLocalList (again);
    EXPECT_EQ (BoxItems (again.preset_box()), BoxItems (page().preset_box()));

    // A second run starts right after the first and finds nothing to keep: the box and
    // its records stay, so choosing still sends the shown entry's record.
    TestHttpServer rejecting ({ 200, ListXml (CategoryXml ("Bad", bad)) });
    download ({ ServerAt (rejecting), ServerAt (rejecting) });
    EXPECT_EQ (rejecting.requests().size(), 1u);
    EXPECT_EQ (page().combined_list().size(), 0);
    EXPECT_EQ (page().preset_box().getNumItems(), 3);
    choose (page().preset_box(), 2);
    ASSERT_EQ (EffectDouble::settings.size(), 1u);
    EXPECT_EQ (EffectDouble::settings[0], FullRecord());

    // A well-formed document with another root ends the run: no second server, no
    // alert, the file and the box as they were.
    const auto fileBefore = PresetFilePath().loadFileAsString();
    TestHttpServer otherRoot ({ 200, ListXml (CategoryXml ("X", good), "other_list") }),
        second ({ 200, ListXml (CategoryXml ("Y", good)) });
    download ({ ServerAt (otherRoot), ServerAt (second) });
    EXPECT_TRUE (second.requests().empty());
    EXPECT_TRUE (alerts.empty());
    EXPECT_EQ (page().preset_box().getNumItems(), 3);
    EXPECT_EQ (PresetFilePath().loadFileAsString(), fileBefore);
    EXPECT_TRUE (page().refresh_btn().isEnabled());
}

class PresetPageLanguageTest : public PresetPageTest, public ::testing::WithParamInterface<int>
{};

TEST_P (PresetPageLanguageTest, FailureAlertAndBusyTipTexts)
{
    SetLanguage (GetParam());
    WritePresetFile ({ { "Kept" + OnlineSuffix(), FullRecord() } });
    const auto fileBefore = PresetFilePath().loadFileAsString();
    buildConnected();

    TestHttpServer broken ({ 500, "" });
    download ({ RefusedServer(), ServerAt (broken) });
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (alerts[0].title, GetParam() == 1 ? juce::String ("Tip") : juce::String::fromUTF8 ("提示"));
    EXPECT_EQ (alerts[0].text,
               GetParam() == 1 ? juce::String ("Failed to retrieve online sound effects list!")
                               : juce::String::fromUTF8 ("获取网络音效列表失败!"));
    EXPECT_EQ (page().preset_box().getNumItems(), 1);
    EXPECT_EQ (PresetFilePath().loadFileAsString(), fileBefore);
    EXPECT_TRUE (page().refresh_btn().isEnabled());

    // A click while a download runs shows the busy tip and starts nothing more.
    TestHttpServer::Reply stall;
    stall.stall = true;
    TestHttpServer stalled (stall);
    page().set_preset_servers ({ ServerAt (stalled), ServerAt (stalled) });
    click (page().refresh_btn());
    EXPECT_TRUE (page().is_downloading());
    EXPECT_FALSE (page().refresh_btn().isEnabled());
    page().SetButtonsEnabled (true);
    click (page().refresh_btn());
    ASSERT_EQ (alerts.size(), 2u);
    EXPECT_EQ (alerts[1].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (alerts[1].title, GetParam() == 1 ? juce::String ("Tip") : juce::String::fromUTF8 ("提示"));
    EXPECT_EQ (alerts[1].text,
               GetParam() == 1 ? juce::String ("Downloading sound effects,^_^ ") : juce::String::fromUTF8 ("正在下载音效,^_^ "));

    // Destroying the page while the server holds the request stops the run: it ends
    // within the page's wait instead of being left behind, asks no further server and,
    // stopped rather than failed, logs nothing.
    EXPECT_TRUE (DispatchUntil ([&] { return ! stalled.requests().empty(); }, 120000));
    CapturedLog log;
    panel.reset();
    EXPECT_FALSE (log.lines().joinIntoString ("\n").contains ("still running"));
    EXPECT_FALSE (log.lines().joinIntoString ("\n").contains ("online preset list"));
    EXPECT_TRUE (DispatchUntil ([] { return olvanq_zdy_set::runStatesAlive() == 0; }, 120000));
    EXPECT_EQ (stalled.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P (Languages, PresetPageLanguageTest, ::testing::Values (0, 1));

TEST_F (PresetPageTest, RefusedDocumentsEndTheRunWithTheAlertAndRefreshBack)
{
    // Both servers hand out what used to crash, hang or exhaust the panel.
    SetLanguage (1);
    WritePresetFile ({ { "Kept_ONLINE", FullRecord() } });
    buildConnected();
    std::string bomb = "<!DOCTYPE r [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i)
    {
        bomb += "<!ENTITY a" + std::to_string (i) + " \"";
        for (int k = 0; k < 10; ++k)
            bomb += "&a" + std::to_string (i - 1) + ";";
        bomb += "\">";
    }
    std::string deep;
    for (int i = 0; i < 25000; ++i)
        deep += "<a>";
    TestHttpServer first ({ 200, bomb + "]><effect_d8ido_list a=\"&a9;\"/>" }), second ({ 200, "<effect_d8ido_list>" + deep });

    download ({ ServerAt (first), ServerAt (second) });
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0].text, "Failed to retrieve online sound effects list!");
    EXPECT_TRUE (page().refresh_btn().isEnabled());
    EXPECT_FALSE (page().is_downloading());
    EXPECT_EQ (BoxItems (page().preset_box()), juce::StringArray ("1 Kept_ONLINE"));
    EXPECT_EQ (first.requests().size(), 1u);
    EXPECT_EQ (second.requests().size(), 1u);
}

TEST_F (PresetPageTest, AnAllocationFailureInTheRunStillEndsItWithTheAlert)
{
    SetLanguage (1);
    buildConnected();
    TestHttpServer server ({ 200, ListXml (CategoryXml ("One", ItemsFor (kMicParameterCount, false))) });
    olvanq_zdy_set::afterFetchForTesting = [] { throw std::bad_alloc(); };
    download ({ ServerAt (server), ServerAt (server) });
    olvanq_zdy_set::afterFetchForTesting = nullptr;
    EXPECT_EQ (alerts.size(), 1u);
    EXPECT_TRUE (page().refresh_btn().isEnabled());
    EXPECT_FALSE (page().is_downloading());
    EXPECT_EQ (page().preset_box().getNumItems(), 0);
}

TEST_F (PresetPageTest, DestructionWaitsAtMost2000MsAndTheRunLeftBehindLeavesThePageAlone)
{
    SetLanguage (1);
    buildConnected();
    TestHttpServer server ({ 200, ListXml (CategoryXml ("One", ItemsFor (kMicParameterCount, false))) });

    // The run is held right after its fetch until the page has gone.
    juce::WaitableEvent held, release;
    olvanq_zdy_set::afterFetchForTesting = [&] {
        held.signal();
        release.wait (20000);
    };
    page().set_preset_servers ({ ServerAt (server), ServerAt (server) });
    click (page().refresh_btn());
    ASSERT_TRUE (held.wait (20000));

    // The page waits its time, then leaves the held run behind (it does not wait for it).
    CapturedLog log;
    const auto start = juce::Time::getMillisecondCounter();
    panel.reset();
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, (juce::uint32) olvanq_zdy_set::kStopWaitMs);
    EXPECT_EQ (olvanq_zdy_set::runStatesAlive(), 1);
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains ("download thread still running"));

    // Let go, the run finishes on its own state: no alert, no preset file, and (under the
    // sanitizers) no touch of the page's memory.
    release.signal();
    EXPECT_TRUE (DispatchUntil ([] { return olvanq_zdy_set::runStatesAlive() == 0; }, 20000));
    olvanq_zdy_set::afterFetchForTesting = nullptr;
    settle();
    EXPECT_TRUE (alerts.empty());
    EXPECT_FALSE (PresetFilePath().exists());
}

TEST_F (PresetPageTest, TwoSlowServersGiveRefreshBackAtTheOneDeadlineWhileTheRunIsStillBusy)
{
    SetLanguage (1);
    buildConnected();
    TestHttpServer::Reply trickle;
    trickle.trickle = true;
    TestHttpServer first (trickle), second (trickle);

    // The first run is held once both fetches have failed: it stands for a run still
    // reading a reply when the deadline passes, which the page does not wait for.
    juce::WaitableEvent held, release;
    struct ReleaseAtEnd
    {
        juce::WaitableEvent& event;
        ~ReleaseAtEnd() { event.signal(); }
    } releaseAtEnd { release };
    std::atomic<int> runsSeen { 0 };
    olvanq_zdy_set::afterFetchForTesting = [&] {
        if (runsSeen++ == 0)
        {
            held.signal();
            release.wait (120000);
        }
    };
    CapturedLog log;
    page().set_download_deadline (300);
    page().set_preset_servers ({ ServerAt (first), ServerAt (second) });
    click (page().refresh_btn());
    EXPECT_TRUE (DispatchUntil ([&] { return page().refresh_btn().isEnabled() && ! page().is_downloading(); }, 120000));
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::WarningIcon);
    ASSERT_TRUE (held.wait (120000));
    EXPECT_TRUE (page().isThreadRunning());

    // Refresh works again at once: a new run fills the box while the first is still held.
    TestHttpServer good ({ 200, ListXml (CategoryXml ("One", ItemsFor (kMicParameterCount, false))) });
    page().set_download_deadline (PresetFetcher::kDeadlineMs);
    page().set_preset_servers ({ ServerAt (good), ServerAt (good) });
    click (page().refresh_btn());
    EXPECT_TRUE (DispatchUntil ([&] { return page().preset_box().getNumItems() == 1 && ! page().is_downloading(); }, 120000));
    EXPECT_EQ (alerts.size(), 1u); // no busy tip

    // Let go, the first run ends without a second alert and leaves the box alone.
    release.signal();
    waitForDownload();
    olvanq_zdy_set::afterFetchForTesting = nullptr;
    EXPECT_EQ (alerts.size(), 1u);
    EXPECT_EQ (BoxItems (page().preset_box()), juce::StringArray ("1 One_ONLINE"));
    // At most one line for each server, in order (how far the first run got before the
    // deadline is the machine's affair), and none for the run that worked.
    juce::StringArray fetchLines;
    for (const auto& line : log.lines())
        if (line.startsWith ("online preset list"))
            fetchLines.add (line);
    const juce::StringArray lines ("online preset list from " + first.url() + ": no whole reply before the deadline",
                                   "online preset list from " + second.url() + ": no whole reply before the deadline");
    ASSERT_FALSE (fetchLines.isEmpty());
    ASSERT_LE (fetchLines.size(), 2);
    for (int i = 0; i < fetchLines.size(); ++i)
        EXPECT_EQ (fetchLines[i], lines[i]);
}

TEST_F (PresetPageTest, DestroyedDuringAParseTheRunSeesTheStopAndKeepsNothing)
{
    SetLanguage (1);
    buildConnected();
    TestHttpServer server ({ 200, ListXml (CategoryXml ("One", ItemsFor (kMicParameterCount, false))) });

    // The parse is held until the page's end has asked the fetch to stop: the parse then
    // runs, and its result is dropped.
    juce::WaitableEvent parsing;
    PresetFetcher::beforeParseForTesting = [&] (PresetFetcher& fetcher) {
        parsing.signal();
        while (! fetcher.isCancelled())
            juce::Thread::sleep (1);
    };
    page().set_preset_servers ({ ServerAt (server), ServerAt (server) });
    click (page().refresh_btn());
    ASSERT_TRUE (parsing.wait (120000));

    CapturedLog log;
    panel.reset();
    EXPECT_EQ (olvanq_zdy_set::runStatesAlive(), 0); // the page's wait saw the run end
    PresetFetcher::beforeParseForTesting = nullptr;
    const auto logged = log.lines().joinIntoString ("\n");
    EXPECT_FALSE (logged.contains ("online preset list") || logged.contains ("still running")) << logged;
    EXPECT_FALSE (PresetFilePath().exists());
    settle();
    EXPECT_TRUE (alerts.empty());
    EXPECT_EQ (server.requests().size(), 1u);
}

TEST_F (PresetPageTest, DisabledButtonsStayDisabledAfterADownload)
{
    SetLanguage (1);
    buildConnected();
    TestHttpServer server ({ 200, ListXml (CategoryXml ("One", ItemsFor (kMicParameterCount, false))) });
    page().set_preset_servers ({ ServerAt (server), ServerAt (server) });
    click (page().refresh_btn());
    // The run cannot finish before the message loop turns again.
    page().SetButtonsEnabled (false);
    waitForDownload();
    EXPECT_EQ (page().preset_box().getNumItems(), 1);
    EXPECT_FALSE (page().refresh_btn().isEnabled());
    EXPECT_FALSE (page().preset_box().isEnabled());
    EXPECT_FALSE (page().save_btn().isEnabled());
}

/** Holds the preset file's thread after its read until released or the page ends, and
    says where it ran. */
struct HeldLocalRead
{
    juce::WaitableEvent held, release;
    std::atomic<bool> onMessageThread { true }, sawPageEnd { false };

    HeldLocalRead()
    {
        olvanq_zdy_set::afterLocalReadForTesting = [this] (const std::atomic<bool>& pageEnding) {
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            held.signal();
            // The limit only ends a test that would otherwise hang.
            for (int waited = 0; waited < 120000 && ! pageEnding.load(); ++waited)
                if (release.wait (1))
                    return;
            sawPageEnd = pageEnding.load();
        };
    }
    ~HeldLocalRead() { olvanq_zdy_set::afterLocalReadForTesting = nullptr; }
};

TEST_F (PresetPageTest, ThePresetFileIsReadOffTheMessageThreadAndTakenWhenRead)
{
    SetLanguage (1);
    const auto full = FullRecord();
    WritePresetFile ({ { "Full_ONLINE", full }, { "Mic_ONLINE", MicOnly (full) } });
    HeldLocalRead reader;
    buildPanelReading();
    ASSERT_TRUE (reader.held.wait (120000));
    EXPECT_FALSE (reader.onMessageThread.load());

    // The message loop goes on meanwhile, with nothing in the box yet.
    settle();
    EXPECT_TRUE (page().is_reading_local_list());
    EXPECT_EQ (page().preset_box().getNumItems(), 0);

    reader.release.signal();
    waitForLocalList (page());
    EXPECT_EQ (BoxItems (page().preset_box()), juce::StringArray ("1 Full_ONLINE", "2 Mic_ONLINE"));
    EXPECT_EQ (page().preset_box().getSelectedId(), 1);
    EXPECT_TRUE (EffectDouble::settings.empty() && EffectDouble::mics.empty());
}

TEST_F (PresetPageTest, APresetFileReadAfterDownloadsIsTakenAsIfReadBeforeThem)
{
    // Before any click the preset file's list is shown; each download then replaces list A.
    // A read that ends after downloads must come to the same box and combined list.
    SetLanguage (1);
    const auto good = ItemsFor (kMicParameterCount, false);
    auto bad = good;
    bad[1].second = "101";
    const std::string kept = ListXml (CategoryXml ("One", good)), keptNothing = ListXml (CategoryXml ("Bad", bad)), fails;
    struct Case
    {
        const char* what;
        std::vector<std::string> replies; // one download each; empty: no server answers
        juce::String box, combined;       // items and names joined by |
    };
    const std::vector<Case> cases {
        { "a download keeps a list", { kept }, "1 One_ONLINE", "One_ONLINE" },
        { "a download keeps nothing", { keptNothing }, "1 Kept_ONLINE", "" },
        { "a download fails", { fails }, "1 Kept_ONLINE", "Kept_ONLINE" },
        { "one keeps a list, the next keeps nothing", { kept, keptNothing }, "1 One_ONLINE", "" },
        { "one keeps nothing, the next keeps a list", { keptNothing, kept }, "1 One_ONLINE", "One_ONLINE" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        panel.reset();
        WritePresetFile ({ { "Kept_ONLINE", FullRecord() } });
        HeldLocalRead reader;
        buildPanelReading();
        connect ("QD4", blockWith ({}));
        ASSERT_TRUE (reader.held.wait (120000));

        for (const auto& reply : c.replies)
        {
            if (reply.empty())
            {
                download ({ RefusedServer(), RefusedServer() });
                continue;
            }
            TestHttpServer server ({ 200, reply });
            download ({ ServerAt (server), ServerAt (server) });
        }
        EXPECT_TRUE (page().is_reading_local_list());

        reader.release.signal();
        waitForLocalList (page());
        EXPECT_EQ (BoxItems (page().preset_box()).joinIntoString ("|"), c.box);
        EXPECT_EQ (page().combined_list().names.joinIntoString ("|"), c.combined);
    }
}

TEST_F (PresetPageTest, DestroyedWhileReadingThePresetFileThePageWaitsForTheReadAndDropsIt)
{
    SetLanguage (1);
    WritePresetFile ({ { "Kept_ONLINE", FullRecord() } });
    HeldLocalRead reader;
    buildPanelReading();
    ASSERT_TRUE (reader.held.wait (120000));

    CapturedLog log;
    panel.reset();
    // The page's end let the held thread go and waited for it; what it read was posted
    // and finds the page gone (under the sanitizers: without touching its memory).
    EXPECT_TRUE (reader.sawPageEnd.load());
    settle();
    EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
}

TEST_F (PresetPageTest, AboutPageColumnsByModelClassAndPresence)
{
    struct Case
    {
        const char* what;
        std::string model;
        bool peer;
        const char* left[4];
        const char* right[4];
    };
    const Case cases[] = {
        { "a microphone with its peer", "QD4", true, { "QD4", "SN", "1.2", "3.4" }, { "RL5", "SN2", "5.6", "7.8" } },
        { "no peer", "QD4X", false, { "QD4X", "SN", "1.2", "3.4" }, { " ", " ", " ", " " } },
        { "a receiver shows the peer first", "RL7", true, { "RL5", "SN2", "5.6", "7.8" }, { "RL7", "SN", "1.2", "3.4" } },
        { "a receiver without a peer", "RL5", false, { " ", " ", " ", " " }, { "RL5", "SN", "1.2", "3.4" } },
    };
    static bool withPeer = true;
    static std::string ownModel;
    buildPanel();
    GetHardApi().hid_GetDeviceInfo = [] (DeviceInfo& info) {
        info = makeDeviceInfo ("Mic", ownModel, "1.2", "3.4", "SN");
        return 1;
    };
    GetHardApi().hid_GetPeerInfo = [] (DeviceInfo& info) {
        info = withPeer ? makeDeviceInfo ("Peer", "RL5", "5.6", "7.8", "SN2") : DeviceInfo {};
        return 1;
    };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (about().info_label (i / 4, i % 4).getText(), " ") << "no device";

    for (const auto& c : cases)
    {
        withPeer = c.peer;
        ownModel = c.model;
        connect (c.model, blockWith ({ { ui_para::kWirelessLink, 1 } }));
        status (HID_STATUS_PEER_INFO);
        for (int row = 0; row < 4; ++row)
        {
            EXPECT_EQ (about().info_label (0, row).getText(), c.left[row]) << c.what << " row " << row;
            EXPECT_EQ (about().info_label (1, row).getText(), c.right[row]) << c.what << " row " << row;
        }
        // Unplugging blanks all eight.
        status (HID_STATUS_DISCONNECTED);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (about().info_label (i / 4, i % 4).getText(), " ") << c.what;
    }
}

TEST (AboutPageText, FieldsWithoutZeroAndHighBytes)
{
    DeviceInfo info {};
    std::memset (info.model, 'M', kDeviceInfoFieldSize); // 50 bytes, no zero
    EXPECT_EQ (olvanq_about_set::FieldText (info.model), juce::String::repeatedString ("M", 50));

    const char latin[] = "V\xE9\xFF";
    std::memset (info.firmwareVersion, 0, kDeviceInfoFieldSize);
    std::memcpy (info.firmwareVersion, latin, 3);
    EXPECT_EQ (olvanq_about_set::FieldText (info.firmwareVersion), juce::String (juce::CharPointer_UTF8 ("V\xC3\xA9\xC3\xBF")));
}
