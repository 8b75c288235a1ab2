#include "CapturedLog.h"
#include "effect_pad_fixture.h"

#include <X11/keysym.h>

#include <atomic>
#include <memory>

namespace
{
using namespace effect_pad_test;

// The modifier bits of an X key event's state, as the X protocol fixes them. Not taken from
// <X11/X.h>: its macros (KeyPress, None, ...) would reach the other test files compiled
// together with this one and break JUCE's names of the same spelling.
constexpr unsigned kShiftMask = 1u << 0;
constexpr unsigned kLockMask = 1u << 1;
constexpr unsigned kControlMask = 1u << 2;
constexpr unsigned kMod1Mask = 1u << 3;
constexpr unsigned kMod2Mask = 1u << 4;
constexpr unsigned kMod4Mask = 1u << 6;

TEST (HotKeyMapping, KeysymsAndModifierStates)
{
    const struct
    {
        unsigned long level0, level1;
        int key;
    } keys[] = {
        { XK_a, XK_A, 'A' },
        { XK_z, XK_Z, 'Z' },
        { XK_0, XK_parenright, '0' },
        { XK_9, XK_parenleft, '9' },
        { XK_KP_End, XK_KP_1, 0x61 }, // NumLock off or on: same key
        { XK_KP_Prior, XK_KP_9, 0x69 },
        { XK_KP_Begin, XK_KP_5, 0x65 },
        { XK_KP_Insert, XK_KP_0, 0 },
        { XK_KP_Enter, XK_KP_Enter, 0 },
        { XK_F1, 0, 0 },
        { XK_Shift_L, 0, 0 },
        { XK_space, 0, 0 },
        { XK_exclam, 0, 0 },
    };
    for (const auto& k : keys)
        EXPECT_EQ (platform::HotKeyKeyForKeysyms (k.level0, k.level1), k.key) << std::hex << k.level0;

    const struct
    {
        unsigned state;
        int mods;
    } states[] = {
        { 0, 0 },
        { kMod1Mask, 1 },
        { kLockMask, 2 },
        { kShiftMask, 4 },
        { kControlMask, 8 },
        { kControlMask | kMod1Mask, 9 },
        { kMod2Mask, 0 }, // NumLock
        { kMod4Mask, 0 }, // Super
        { kShiftMask | kLockMask | kMod2Mask | kMod4Mask, 6 },
    };
    for (const auto& s : states)
        EXPECT_EQ (platform::HotKeyModsForState (s.state), s.mods) << std::hex << s.state;
}

class MatcherTest : public PadTest
{
protected:
    std::unique_ptr<enum_panel> grid;
    juce::StringArray delivered;

    void SetUp() override
    {
        PadTest::SetUp();
        touch ("fx.mp3");
        grid = makeGrid();
        grid->hotKeysEnabled = true;
        ASSERT_TRUE (HotKeyManager::getInstance()->startTap());
    }

    void TearDown() override
    {
        grid.reset();
        PadTest::TearDown();
    }

    /** A press and a release of one key. */
    void pressAndRelease (unsigned keycode, unsigned long level0, unsigned long level1, unsigned state)
    {
        Inject (*tap, keycode, level0, level1, state, true);
        Inject (*tap, keycode, level0, level1, state, false);
        pump();
    }
};

TEST_F (MatcherTest, EachKeyClassMatchesItsEntryExactlyOnce)
{
    const struct
    {
        const char* what;
        HotKeyCode code;
        unsigned keycode;
        unsigned long level0, level1;
        unsigned state;
        bool plays;
    } cases[] = {
        { "letter", 0x410000, 38, XK_a, XK_A, 0, true },
        { "digit", 0x310000, 10, XK_1, XK_exclam, 0, true },
        { "keypad with NumLock on", 0x610000, 87, XK_KP_End, XK_KP_1, kMod2Mask, true },
        { "keypad with NumLock off", 0x610000, 87, XK_KP_End, XK_KP_1, 0, true },
        { "Shift+keypad against a plain keypad entry", 0x610000, 87, XK_KP_End, XK_KP_1, kShiftMask, false },
        { "Caps Lock against an entry without bit 2", 0x410000, 38, XK_a, XK_A, kLockMask, false },
        { "Caps Lock against an entry with bit 2", 0x410002, 38, XK_a, XK_A, kLockMask, true },
        { "Ctrl+Alt is 9", 0x410009, 38, XK_a, XK_A, kControlMask | kMod1Mask, true },
        { "Super is ignored", 0x410000, 38, XK_a, XK_A, kMod4Mask, true },
        { "keypad 0 has no code", 0x600000, 90, XK_KP_Insert, XK_KP_0, kMod2Mask, false },
        { "keypad Enter has no code", 0x600000, 104, XK_KP_Enter, XK_KP_Enter, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        grid->setHotKey (1, "fx", c.code);
        *played = {};
        logLines.clear();

        pressAndRelease (c.keycode, c.level0, c.level1, c.state);

        EXPECT_EQ (played->plays, c.plays ? 1 : 0);
        EXPECT_EQ (countLines ("HKCB: MATCH! name=fx"), c.plays ? 1 : 0);
        grid->setHotKey (2, {}, c.code);
    }
}

TEST_F (MatcherTest, AutoRepeatAndReleasesPlayNothing)
{
    grid->setHotKey (1, "fx", 0x610000);

    for (int i = 0; i < 5; ++i) // X reports a held key as repeated presses
        Inject (*tap, 87, XK_KP_End, XK_KP_1, 0, true);
    Inject (*tap, 87, XK_KP_End, XK_KP_1, 0, false);
    pump();
    EXPECT_EQ (played->plays, 1);

    // Pressed again after the release: plays again.
    Inject (*tap, 87, XK_KP_End, XK_KP_1, 0, true);
    pump();
    EXPECT_EQ (played->plays, 2);
}

TEST_F (MatcherTest, ADisabledGridStillLogsTheMatchButPlaysNothing)
{
    grid->setHotKey (1, "fx", 0x410000);
    grid->hotKeysEnabled = false;
    pressAndRelease (38, XK_a, XK_A, 0);
    EXPECT_EQ (countLines ("HKCB: MATCH! name=fx"), 1);
    EXPECT_EQ (played->plays, 0);
    EXPECT_EQ (countLines ("enum_panel::onHotKey"), 0);
}

TEST_F (MatcherTest, AGridGoneBeforeTheDeliveryIsNotCalled)
{
    grid->setHotKey (1, "fx", 0x410000);
    Inject (*tap, 38, XK_a, XK_A, 0, true); // the call to the grid is now queued
    grid.reset();
    pump();
    EXPECT_EQ (played->plays, 0);
    EXPECT_EQ (countLines ("HKCB: MATCH! name=fx"), 1);
}

TEST_F (MatcherTest, RegisteringTheSamePairReplacesAndUnknownPairsAreIgnored)
{
    auto& manager = *HotKeyManager::getInstance();
    const auto& entries = manager.getRegistry().getEntries();
    manager.registerHotKey (0x41, 4, grid.get(), "one");
    manager.registerHotKey (0x42, 0, grid.get(), "b");
    manager.registerHotKey (0x41, 4, grid.get(), "two");
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].name, "two");
    EXPECT_TRUE (logLines.contains ("HK: registered keyCode=65 mods=0x04 name=two total=2"));

    manager.unregisterHotKey (0x41, 0); // no such pair
    EXPECT_EQ (entries.size(), 2u);
    manager.unregisterHotKey (0x41, 4);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, "b");
}

class TapStartTest : public PadTest
{};

TEST_F (TapStartTest, OneListenerHoweverOftenStarted)
{
    auto* manager = HotKeyManager::getInstance();
    EXPECT_TRUE (logLines.contains ("HotKeyManager ctor"));
    EXPECT_TRUE (logLines.contains ("HK: loadCGLib OK"));

    EXPECT_TRUE (manager->startTap()); // the main window's direct call
    pump();                            // the call the construction posted
    EXPECT_EQ (tap->startCalls, 1);
    EXPECT_EQ (countLines ("HK: startTap enter"), 2);
    EXPECT_TRUE (manager->isTapRunning());

    manager->stopTap();
    EXPECT_FALSE (manager->isTapRunning());
    EXPECT_EQ (tap->stopCalls, 1);
}

TEST_F (TapStartTest, StartIsRefusedOffTheMessageThread)
{
    auto* manager = HotKeyManager::getInstance();
    // Shared with the thread, so neither outlives the other's last use.
    struct Outcome
    {
        std::atomic<bool> started { true };
        juce::WaitableEvent returned;
    };
    auto outcome = std::make_shared<Outcome>();
    ASSERT_TRUE (juce::Thread::launch ([manager, outcome] {
        outcome->started = manager->startTap();
        outcome->returned.signal();
    }));
    ASSERT_TRUE (outcome->returned.wait (60000)) << "startTap did not return on the other thread";
    EXPECT_FALSE (outcome->started);
    EXPECT_TRUE (logLines.contains ("HK: ERROR startTap must run on main thread!"));
    EXPECT_EQ (tap->startCalls, 0);
}

TEST_F (TapStartTest, FailuresAreLoggedAndHotKeysStayOff)
{
    tap->resolves = false;
    auto* manager = HotKeyManager::getInstance();
    EXPECT_TRUE (logLines.contains ("HK: missing CG symbols"));
    EXPECT_TRUE (logLines.contains ("HK: loadCGLib FAILED"));
    pump(); // nothing was posted
    EXPECT_EQ (countLines ("HK: startTap enter"), 0);
    EXPECT_FALSE (manager->startTap());
    EXPECT_TRUE (logLines.contains ("HK: no CGEventTapCreate"));

    HotKeyManager::resetForTesting();
    tap->resolves = true;
    tap->starts = false;
    logLines.clear();
    HotKeyManager::getInstance();
    pump();
    EXPECT_TRUE (logLines.contains ("HK: startTap FAILED in callAsync"));
}
} // namespace

TEST_F (PadTest, AHugeMapRegistersEveryItemOnceAndLogsABoundedNumberOfLines)
{
    // A hand-made map far larger than any grid: every distinct code is registered, a code
    // given twice keeps its last name, and only the first registrations are logged one by one.
    const int count = HotKeyRegistry::kLoggedLines + 300;
    hot_key_map_file::Map map (hot_key_map_file::mapSlots);
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey>");
    auto item = [] (const juce::String& name, int code) {
        const auto utf8 = name.toUTF8();
        const juce::MemoryBlock bytes (utf8.getAddress(), utf8.sizeInBytes() - 1);
        return "<item file=\"" + bytes.toBase64Encoding() + "\"  key=\"" + juce::String (code) + "\" />";
    };
    for (int i = 0; i < count; ++i)
        text << item ("fx" + juce::String (i), ((0x100 + i) << 16) | (i & 7));
    text << item ("again", (0x100 << 16)) << "</hotkey>";
    mapFile().replaceWithText (text);

    auto grid = makeGrid();
    const auto& registry = HotKeyManager::getInstance()->getRegistry();
    ASSERT_EQ (registry.getEntries().size(), (std::size_t) count);
    EXPECT_EQ (registry.getEntries()[0].name, "again");
    EXPECT_EQ (countLines ("HK: registered "), HotKeyRegistry::kLoggedLines);
    EXPECT_EQ (countLines ("HK: more than "), 1);

    // The index still finds an entry after one before it has gone.
    std::vector<juce::String> matched;
    HotKeyManager::getInstance()->getRegistry().deliver = [&] (enum_panel*, const juce::String& name) { matched.push_back (name); };
    HotKeyManager::getInstance()->unregisterHotKey (0x100, 0);
    platform::KeyEvent press;
    press.keycode = 38;
    press.key = 0x100 + count - 1;
    press.mods = (count - 1) & 7;
    press.isDown = true;
    HotKeyManager::getInstance()->getRegistry().handleKeyEvent (press);
    EXPECT_EQ (matched, std::vector<juce::String> { "fx" + juce::String (count - 1) });
}

namespace
{
TEST_F (PadTest, AGridStartLogsABoundedNumberOfLinesWhateverTheMap)
{
    // 10 MB maps, read up to the map's bound and registered: whether their items fall on a
    // few keys or each on its own, the start logs what a one-item map logs, plus the
    // registrations up to the bound, one line after them and one about the map's size.
    const auto map = [] (int keys, std::size_t bytes) {
        juce::MemoryOutputStream text;
        text << "<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey>";
        for (int i = 0; i == 0 || text.getDataSize() < bytes; ++i)
            text << "<item file=\"4.hUVYvA\"  key=\"" << juce::String (((0x100 + i % keys / 8) << 16) | (i % keys & 7)) << "\" />";
        return text.toString() + "</hotkey>";
    };
    // Item i is on key i % keys: eight modifier states on each key code.
    // The lines a grid's start logs (the pad's and the framework's), and its table's size.
    const auto start = [this] (const juce::String& text, std::size_t& entries) {
        mapFile().replaceWithText (text);
        HotKeyManager::resetForTesting();
        logLines.clear();
        CapturedLog log;
        auto grid = makeGrid();
        entries = HotKeyManager::getInstance()->getRegistry().getEntries().size();
        return logLines.size() + log.lines().size();
    };

    std::size_t entries = 0;
    const int oneItemLines = start (map (1, 1), entries);
    ASSERT_EQ (entries, 1u);
    ASSERT_EQ (countLines ("HK: registered "), 1);

    const struct
    {
        int keys;
        std::size_t entries;
    } cases[] = { { 8, 8 }, { 1 << 20, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keys);
        const auto text = map (c.keys, 10u * 1000 * 1000);
        const int lines = start (text, entries);
        // On a key each, the table holds every item the map's reader takes.
        const auto taken = hot_key_map_file::ParseBytes (text.toRawUTF8(), text.getNumBytesAsUTF8()).size();
        EXPECT_EQ (entries, c.entries != 0 ? c.entries : taken);
        EXPECT_EQ (countLines ("HK: registered "), HotKeyRegistry::kLoggedLines);
        EXPECT_EQ (countLines ("HK: more than "), 1);
        EXPECT_EQ (lines, oneItemLines + HotKeyRegistry::kLoggedLines - 1 + 2);
    }
}
} // namespace
