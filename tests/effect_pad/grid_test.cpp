#include "effect_pad_fixture.h"

#include "effect_pad/CLibMP3DLL.h"
#include "effect_pad/EffectFiles.h"
#include "effect_pad/SoundButton.h"
#include "shell/MyMessage.h"

#include <chrono>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace effect_pad_test;

class GridTest : public PadTest
{
protected:
    static juce::StringArray tileNames (enum_panel& grid)
    {
        juce::StringArray names;
        for (int i = 0; i < grid.getTileCount(); ++i)
            names.add (grid.getTile (i)->getName());
        return names;
    }

    // The sound folder made anew, holding just these files.
    static void soundFolderWith (const juce::StringArray& files)
    {
        soundDir().deleteRecursively();
        soundDir().createDirectory();
        for (const auto& f : files)
            touch (f);
    }
};

TEST_F (GridTest, TilesAreTheMp3FilesAtTheTopOfTheSoundFolder)
{
    const struct
    {
        const char* what;
        juce::StringArray files;
        juce::StringArray tiles;
        int height;
    } cases[] = {
        { "empty folder", {}, {}, 84 },
        { "three effects and a hidden non-MP3", { "b.mp3", "a.mp3", "C.mp3", ".directory" }, { "a", "b", "C" }, 148 },
        { "four effects: a second row", { "1.mp3", "2.mp3", "3.mp3", "4.mp3" }, { "1", "2", "3", "4" }, 148 },
        { "dots, upper-case extension; hidden MP3s and temporary copies are no effects",
          { "a.b.mp3", "Laugh.MP3", ".quiet.mp3", ".Laugh.MP3.tmp-1f2e", ".Laugh_temp1f2e.MP3", "notes.txt", "mp3" },
          { "a.b", "Laugh" },
          84 },
        { "a sub-folder is not searched", { "sub/x.mp3", "sub/y.mp3", "top.mp3" }, { "top" }, 84 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        soundFolderWith (c.files);

        auto grid = makeGrid();
        EXPECT_EQ (tileNames (*grid), c.tiles);
        EXPECT_EQ (grid->getWidth(), 345);
        EXPECT_EQ (grid->getHeight(), c.height);
        EXPECT_EQ (grid->getNumChildComponents(), c.tiles.size());
    }

    // A missing folder is an empty one.
    soundDir().deleteRecursively();
    EXPECT_EQ (makeGrid()->getHeight(), 84);
}

// The order is the effect name's (the file name less ".mp3"), letter case aside, so a name
// that is the start of another comes first whatever follows the dot; names equal but for
// case are ordered by file name.
TEST_F (GridTest, TilesAreOrderedByEffectNameIgnoringCaseThenByFileName)
{
    const struct
    {
        const char* what;
        juce::StringArray files;
        juce::StringArray tiles;
    } cases[] = {
        { "names that differ only after a dot", { "a.mp3", "a.b.mp3", "a-b.mp3", "a b.mp3" }, { "a", "a b", "a-b", "a.b" } },
        { "letter case is no order", { "b.mp3", "C.mp3", "a.mp3", "B2.mp3" }, { "a", "b", "B2", "C" } },
        { "same name but for case: by file name", { "a.mp3", "A.mp3", "a.MP3" }, { "A", "a", "a" } },
        { "a longer name after its start", { "Laugh long.mp3", "laugh.mp3", "Laugh.b.mp3" }, { "laugh", "Laugh long", "Laugh.b" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        soundFolderWith (c.files);

        auto grid = makeGrid();
        EXPECT_EQ (tileNames (*grid), c.tiles);
    }

    // The tie between "A.mp3", "a.MP3" and "a.mp3" is the file name's, so each tile keeps its file.
    soundFolderWith ({ "a.mp3", "a.MP3", "A.mp3" });
    juce::StringArray files;
    for (const auto& f : effect_files::List (soundDir()))
        files.add (f.getFileName());
    EXPECT_EQ (files, juce::StringArray ({ "A.mp3", "a.MP3", "a.mp3" }));
}

// A FIFO (or any other non-regular file) named like an effect makes no tile, and playing
// its name, or a name whose file became a FIFO after the tiles were made, never waits
// for a writer.
TEST_F (GridTest, OnlyRegularFilesAreEffectsAndAFifoNeverBlocksPlaying)
{
    touch ("real.mp3");
    ASSERT_EQ (::mkfifo (soundDir().getChildFile ("pipe.mp3").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink ("pipe.mp3", soundDir().getChildFile ("linked.mp3").getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (soundDir().getChildFile ("folder.mp3").createDirectory());

    auto grid = makeGrid();
    EXPECT_EQ (tileNames (*grid), juce::StringArray ("real"));

    // The real player behind the grid's name lookup: the load fails at once.
    soundDir().getChildFile ("real.mp3").deleteFile();
    ASSERT_EQ (::mkfifo (soundDir().getChildFile ("real.mp3").getFullPathName().toRawUTF8(), 0600), 0);

    for (const auto* name : { "pipe", "linked", "real" })
    {
        SCOPED_TRACE (name);
        const auto file = effect_files::Resolve (soundDir(), name);
        auto loading = std::async (std::launch::async, [file] { return CLibMP3DLL().Load (file.getFullPathName()); });

        // A load that blocks never returns: the deadline only ends the test then.
        if (loading.wait_for (std::chrono::seconds (30)) != std::future_status::ready)
        {
            // Unblock the stuck open before failing, so the test ends.
            juce::FileOutputStream (file).writeText ("x", false, false, nullptr);
            FAIL() << "loading blocked on a FIFO";
        }

        EXPECT_FALSE (loading.get());
    }
}

TEST_F (GridTest, TilesSitThreeToARow)
{
    for (int i = 0; i < 7; ++i)
        touch ("e" + juce::String (i) + ".mp3");

    auto grid = makeGrid();
    ASSERT_EQ (grid->getTileCount(), 7);
    const juce::Rectangle<int> expected[] = { { 15, 20, 92, 44 },  { 122, 20, 92, 44 }, { 229, 20, 92, 44 }, { 15, 84, 92, 44 },
                                              { 122, 84, 92, 44 }, { 229, 84, 92, 44 }, { 15, 148, 92, 44 } };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (grid->getTile (i)->getBounds(), expected[i]) << i;
    EXPECT_EQ (grid->getHeight(), 212);
}

TEST_F (GridTest, PlayingFindsTheRealFileAndRefusesPathsOutsideTheFolder)
{
    touch ("Laugh.MP3");
    touch ("laugh.mp3");
    touch ("Clap.Mp3");
    auto grid = makeGrid();
    grid->setVolume (50);

    const struct
    {
        juce::String name;
        juce::String loaded; // empty: refused, nothing loaded
    } cases[] = {
        { "laugh", soundDir().getChildFile ("laugh.mp3").getFullPathName() },
        { "Laugh", soundDir().getChildFile ("Laugh.MP3").getFullPathName() },
        { "Clap", soundDir().getChildFile ("Clap.Mp3").getFullPathName() },
        { "gone", soundDir().getChildFile ("gone.mp3").getFullPathName() }, // the player reports it
        { "../Laugh", {} },
        { "..", {} },
        { ".", {} },
        { "", {} },
        { "/etc/x", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        played->loads.clear();
        logLines.clear();
        grid->playSound (c.name);

        if (c.loaded.isEmpty())
        {
            EXPECT_TRUE (played->loads.isEmpty());
            EXPECT_EQ (logLines, juce::StringArray ("enum_panel::playSound: refused name=" + c.name));
        }
        else
        {
            EXPECT_EQ (played->loads, juce::StringArray (c.loaded));
        }
    }
}

TEST_F (GridTest, PlayStopsLoadsSetsTheVolumeAndStarts)
{
    touch ("a.mp3");
    auto grid = makeGrid();

    for (const auto& [volume, expected] :
         { std::pair<int, juce::int64> { 0, -10000 }, { -5, -10000 }, { 1, -9900 }, { 50, -5000 }, { 100, 0 } })
    {
        SCOPED_TRACE (volume);
        grid->setVolume (volume);
        EXPECT_EQ (played->volumes.getLast(), (juce::int64) volume * 100 - 10000);
        *played = {};
        grid->playSound ("a");
        EXPECT_EQ (played->stops, 1);
        EXPECT_EQ (played->loads.size(), 1);
        EXPECT_EQ (played->volumes, juce::Array<juce::int64> ({ expected }));
        EXPECT_EQ (played->plays, 1); // volume 0 still starts, at gain 0
    }
}

TEST_F (GridTest, MessagesFromTheTiles)
{
    touch ("a.mp3");
    auto grid = makeGrid();
    PostMyMessage (*grid, "play", "a");
    PostMyMessage (*grid, "something else", "a");
    pump();
    EXPECT_EQ (played->plays, 1);

    touch ("b.mp3");
    PostMyMessage (*grid, "reload all sounds");
    pump();
    EXPECT_EQ (grid->getTileCount(), 2);
}

TEST_F (GridTest, SetHotKeyKeepsOneNamePerCodeAndRewritesTheFile)
{
    touch ("abc.mp3");
    touch ("xyz.mp3");
    auto grid = makeGrid();
    const auto& entries = HotKeyManager::getInstance()->getRegistry().getEntries();

    grid->setHotKey (1, "abc", 0x610000);
    EXPECT_EQ (mapFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey><item file=\"3.gI1X\"  key=\"6356992\" /></hotkey>");
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].keyCode, 0x61);
    EXPECT_EQ (entries[0].mods, 0);
    EXPECT_EQ (entries[0].owner, grid.get());

    // The same code for another effect moves it; the Control bit stays at run time.
    grid->setHotKey (1, "xyz", 0x610000);
    grid->setHotKey (1, "xyz", 0x41000D);
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].name, "xyz");
    EXPECT_EQ (entries[1].mods, 0xD);
    EXPECT_EQ (grid->getHotKeyMap().size(), 2);

    grid->setHotKey (2, {}, 0x610000);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].keyCode, 0x41);
    EXPECT_FALSE (grid->getHotKeyMap().contains (0x610000));
    EXPECT_EQ (countLines ("SaveHotMap:" + GetSettingDir()), 4);

    // Nothing but the map file in the settings folder: the temporary file was renamed.
    EXPECT_EQ (settingDir().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (GridTest, StartUpReadsTheMapFileAndRegistersItsEntries)
{
    // Two codes for one name, and a Control bit written by hand.
    mapFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey>"
                               "<item file=\"3.gI1X\"  key=\"6356992\" /><item file=\"3.gI1X\"  key=\"4259848\" />"
                               "</hotkey>");
    touch ("abc.mp3");

    auto grid = makeGrid();
    const auto& entries = HotKeyManager::getInstance()->getRegistry().getEntries();
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[1].keyCode, 0x41);
    EXPECT_EQ (entries[1].mods, 0) << "only the three lowest bits are registered at start-up";
    EXPECT_EQ (grid->getHotKeyMap()[0x410008], "abc");

    // The tile shows the first code in the map's order: slot 52 (keypad 1) before slot 64.
    EXPECT_EQ (grid->getTile (0)->hotKeyCode, 0x610000u);
}

TEST_F (GridTest, AMissingOrBrokenMapFileGivesAnEmptyMap)
{
    auto grid = makeGrid();
    EXPECT_TRUE (logLines.contains ("ReadHotMapFromFile: file not found"));
    EXPECT_EQ (grid->getHotKeyMap().size(), 0);
    grid.reset();

    mapFile().replaceWithText ("<hotkey><item file=");
    logLines.clear();
    grid = makeGrid();
    EXPECT_FALSE (logLines.contains ("ReadHotMapFromFile: file not found"));
    EXPECT_EQ (grid->getHotKeyMap().size(), 0);
}

TEST_F (GridTest, HotKeysPlayOnlyWhileEnabled)
{
    touch ("a.mp3");
    auto grid = makeGrid();

    grid->onHotKey ("a");
    EXPECT_EQ (played->plays, 0);
    EXPECT_EQ (countLines ("enum_panel::onHotKey"), 0);

    grid->hotKeysEnabled = true;
    grid->onHotKey ("a");
    EXPECT_EQ (played->plays, 1);
    EXPECT_TRUE (logLines.contains ("enum_panel::onHotKey: name=a"));
}

TEST_F (GridTest, TheGridEmptiesTheHotKeyTableWhenItGoes)
{
    auto grid = makeGrid();
    grid->setHotKey (1, "a", 0x410000);
    grid.reset();
    EXPECT_TRUE (HotKeyManager::getInstance()->getRegistry().getEntries().empty());
    EXPECT_TRUE (logLines.contains ("HK: unregistered all"));
}
} // namespace
