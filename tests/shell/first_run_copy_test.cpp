/*
 * Tests of the first-run copy from a read-only resources folder into the data folder.
 * CopyTemplatesOnFirstRun copies the setting templates, the wav folder and both languages' sound
 * folders once. Later runs restore only pieces that are missing, or a set.ini left empty, and
 * remove leftovers of interrupted writes. The fixture points the app roots at a temporary
 * Resources folder and an absent data folder, and it compares captured log lines exactly.
 * RemoveLeftoverImports, once-per-run logging of failed settings writes and the language-dependent
 * paths are checked as well.
 */
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/FirstRunCopy.h"
#include "shell/IniStore.h"
#include "shell_test_support.h"

#include <cctype>
#include <ostream>
#include <string>

namespace
{
class FirstRunCopyTest : public ::testing::Test
{
protected:
    TempFolder temp;
    juce::File resources = temp.file ("Resources");
    // Two levels below the temporary folder and absent at first, so the first copy must create the
    // folders on the way.
    juce::File data = temp.file ("data/com.olvanq.panel");

    void SetUp() override
    {
        // Contents are compared byte for byte after copying, CRLF included, so copies must be
        // exact.
        writeText (resources.getChildFile ("setting/set.ini"), "[sset]\r\nmode=128\r\n");
        writeText (resources.getChildFile ("setting/hotkey_cn.xml"), "cn-template");
        writeText (resources.getChildFile ("setting/hotkey_en.xml"), "en-template");
        resources.getChildFile ("wav").createDirectory();
        writeText (resources.getChildFile ("sound/qdcn/laugh.mp3"), "cn-sound");
        writeText (resources.getChildFile ("sound/qden/laugh.mp3"), "en-sound");
        // Must run before any copy so that every path resolves into the temporary folder. TearDown
        // sets the roots back to empty.
        SetAppRootsForTesting (data, resources);
    }

    void TearDown() override { SetAppRootsForTesting ({}, {}); }

    juce::StringArray copyAndLog()
    {
        // Scoped to this one copy, so only the lines that copy writes are returned.
        CapturedLog log;
        CopyTemplatesOnFirstRun();
        return log.lines();
    }

    juce::StringArray lines (std::initializer_list<const char*> utf8Lines) const
    {
        juce::StringArray result;
        // Every run begins with these two lines naming the resources and data roots. Expected
        // lists are built with them first, which is why log[2] elsewhere is the first line after
        // them.
        result.add (juce::String::fromUTF8 ("启动拷贝：Bundle Resources路径 = ") + resources.getFullPathName());
        result.add (juce::String::fromUTF8 ("启动拷贝：沙盒根目录 = ") + data.getFullPathName());
        for (auto* line : utf8Lines)
            result.add (juce::String::fromUTF8 (line));
        return result;
    }
};

TEST_F (FirstRunCopyTest, FirstStartCopiesEverythingAndCreatesTheDataFolder)
{
    // The first line after the roots ends in 1 here and in 0 when Resources/setting is missing.
    // The next two lines are written only when a first-start copy happens.
    EXPECT_EQ (copyAndLog(), lines ({ "模板ini目录是否存在：1", "首次启动：复制ini模板到沙盒", "首次启动：复制wav模板到沙盒" }));

    EXPECT_EQ (data.getChildFile ("setting/set.ini").loadFileAsString(), "[sset]\r\nmode=128\r\n");
    EXPECT_EQ (data.getChildFile ("setting/hotkey_en.xml").loadFileAsString(), "en-template");
    EXPECT_TRUE (data.getChildFile ("wav").isDirectory());
    EXPECT_EQ (data.getChildFile ("sound/qdcn/laugh.mp3").loadFileAsString(), "cn-sound");
    EXPECT_EQ (data.getChildFile ("sound/qden/laugh.mp3").loadFileAsString(), "en-sound");
}

TEST_F (FirstRunCopyTest, SecondStartCopiesNothingAndKeepsUserChanges)
{
    CopyTemplatesOnFirstRun();
    // Changed after the first copy, so a second run that copied again would overwrite them.
    writeText (data.getChildFile ("setting/set.ini"), "[sset]\r\nmode=3\r\n");
    writeText (data.getChildFile ("sound/qdcn/mine.mp3"), "user-sound");

    // Only the roots and the template line: nothing was copied.
    EXPECT_EQ (copyAndLog(), lines ({ "模板ini目录是否存在：1" }));
    EXPECT_EQ (data.getChildFile ("setting/set.ini").loadFileAsString(), "[sset]\r\nmode=3\r\n");
    EXPECT_TRUE (data.getChildFile ("sound/qdcn/mine.mp3").existsAsFile());
}

struct RestoreCase
{
    const char* removed;
    const char* expectedLine;
    const char* restoredFile;
};

// Gives gtest a readable description of each case in failure messages.
void PrintTo (const RestoreCase& c, std::ostream* os) { *os << c.removed << " removed"; }

/** The removed path in letters, digits and underscores: "setting_set_ini". */
std::string RestoreName (const ::testing::TestParamInfo<RestoreCase>& info)
{
    // For example "sound/qden" becomes "sound_qden", because gtest parameter names may hold only
    // letters, digits and underscores.
    std::string name = info.param.removed;
    for (auto& c : name)
        if (! std::isalnum (static_cast<unsigned char> (c)))
            c = '_';
    return name;
}

class FirstRunRestore : public FirstRunCopyTest, public ::testing::WithParamInterface<RestoreCase>
{};

TEST_P (FirstRunRestore, RestoresOnlyWhatIsMissing)
{
    CopyTemplatesOnFirstRun();
    // User changes beside the removed piece must survive its restore.
    writeText (data.getChildFile ("setting/hotkey_cn.xml"), "user-keys");
    writeText (data.getChildFile ("sound/qdcn/mine.mp3"), "user-sound");
    ASSERT_TRUE (data.getChildFile (GetParam().removed).deleteRecursively());

    juce::StringArray expected = lines ({ "模板ini目录是否存在：1" });
    // A null expectedLine means the restore writes no line of its own.
    if (GetParam().expectedLine != nullptr)
        expected.add (GetParam().expectedLine);

    EXPECT_EQ (copyAndLog(), expected);
    EXPECT_TRUE (data.getChildFile (GetParam().restoredFile).existsAsFile());
    EXPECT_EQ (data.getChildFile ("setting/hotkey_cn.xml").loadFileAsString(), "user-keys");
    EXPECT_EQ (data.getChildFile ("sound/qdcn/mine.mp3").loadFileAsString(), "user-sound");
}

// Each case removes one piece and gives the line its restore logs and a file that must exist
// afterwards. Removing one language's sound folder brings back its laugh.mp3.
INSTANTIATE_TEST_SUITE_P (Cases, FirstRunRestore,
                          ::testing::Values (RestoreCase { "setting/set.ini", "copy file2", "setting/set.ini" },
                                             RestoreCase { "setting/hotkey_en.xml", "copy file3", "setting/hotkey_en.xml" },
                                             RestoreCase { "sound/qden", "copy dir en", "sound/qden/laugh.mp3" }),
                          RestoreName);

TEST_F (FirstRunCopyTest, WholeSoundFolderRestoredWithoutALogLine)
{
    CopyTemplatesOnFirstRun();
    ASSERT_TRUE (data.getChildFile ("sound").deleteRecursively());

    // Unlike a single language folder, which logs "copy dir en", the whole sound folder comes back
    // without a line.
    EXPECT_EQ (copyAndLog(), lines ({ "模板ini目录是否存在：1" }));
    EXPECT_TRUE (data.getChildFile ("sound/qdcn/laugh.mp3").existsAsFile());
    EXPECT_TRUE (data.getChildFile ("sound/qden/laugh.mp3").existsAsFile());
}

TEST_F (FirstRunCopyTest, MissingSettingTemplatesAreReportedAndCopyNothing)
{
    ASSERT_TRUE (resources.getChildFile ("setting").deleteRecursively());

    const auto log = copyAndLog();
    // Index 2 is the line after the two root lines. Its digit is 0 now that the setting templates
    // are gone.
    EXPECT_EQ (log[2], juce::String::fromUTF8 ("模板ini目录是否存在：0"));
    EXPECT_TRUE (log.contains ("copy failed: " + resources.getChildFile ("setting").getFullPathName() + " -> "
                               + data.getChildFile ("setting").getFullPathName()));
    EXPECT_FALSE (data.getChildFile ("setting/set.ini").exists());
    // The wav folder is still created, so missing setting templates do not stop the rest of the
    // copy.
    EXPECT_TRUE (data.getChildFile ("wav").isDirectory());
}

TEST_F (FirstRunCopyTest, ASettingsFileLeftEmptyIsRestoredOnceWithALine)
{
    CopyTemplatesOnFirstRun();
    writeText (data.getChildFile ("setting/set.ini"), "");

    const auto log = copyAndLog();
    // An empty set.ini is replaced from the template with one line. The following run logs nothing
    // extra, so the restore happens once.
    EXPECT_EQ (log, lines ({ "模板ini目录是否存在：1", "set.ini was left empty by an interrupted copy; restoring it from the template" }));
    EXPECT_EQ (data.getChildFile ("setting/set.ini").loadFileAsString(), "[sset]\r\nmode=128\r\n");
    EXPECT_EQ (copyAndLog(), lines ({ "模板ini目录是否存在：1" }));
}

TEST_F (FirstRunCopyTest, WhatInterruptedWritesLeftIsRemovedAtStart)
{
    CopyTemplatesOnFirstRun();
    const auto settings = data.getChildFile ("setting");
    for (auto* name :
         { ".set.ini.tmp-1a2b", ".set_temp12AB34.ini", ".hotkey_en.xml.tmp-77", ".list_new_cn.xml.tmp-5e0c9d", ".list_new_en.xml.tmp-0" })
        writeText (settings.getChildFile (name), "partial");
    // These are kept, so removal goes by target name and not by the ".tmp-" pattern alone.
    for (auto* name : { ".kept", ".notes.tmp-", ".x.tmp-zz" })
        writeText (settings.getChildFile (name), "the user's");

    CopyTemplatesOnFirstRun();
    juce::StringArray left;
    for (const auto& f : settings.findChildFiles (juce::File::findFiles, false, ".*"))
        left.add (f.getFileName());
    // Case-sensitive sort gives a fixed order to compare against.
    left.sort (false);
    EXPECT_EQ (left, juce::StringArray ({ ".kept", ".notes.tmp-", ".x.tmp-zz" }));
}

// An import cut short leaves its copy in the sound folder: gone once the window has drawn,
// in both languages' folders, and nothing else there is touched.
TEST_F (FirstRunCopyTest, WhatInterruptedImportsLeftIsRemoved)
{
    CopyTemplatesOnFirstRun();
    const auto sound = data.getChildFile ("sound");
    // Leftovers in both languages' folders; the upper-case ".Clap.MP3.tmp-ffff" is removed too.
    for (auto* name : { "qdcn/.laugh.mp3.tmp-3f2a1b", "qden/.Clap.MP3.tmp-ffff", "qden/.clap_temp1a2b3c.mp3" })
        writeText (sound.getChildFile (name), "partial");
    for (auto* name : { "qden/clap.mp3", "qden/.directory", "qdcn/.x.mp3" })
        writeText (sound.getChildFile (name), "kept");

    RemoveLeftoverImports();

    juce::StringArray left;
    // Only files this test wrote are compared, so the template laugh.mp3 files do not enter the
    // list.
    for (const auto& f : sound.findChildFiles (juce::File::findFiles, true, "*"))
        if (f.loadFileAsString() == "partial" || f.loadFileAsString() == "kept")
            left.add (f.getRelativePathFrom (sound));
    left.sort (false);
    EXPECT_EQ (left, juce::StringArray ({ "qdcn/.x.mp3", "qden/.directory", "qden/clap.mp3" }));
}

TEST_F (FirstRunCopyTest, CopiesLeaveNoTemporaryFiles)
{
    CopyTemplatesOnFirstRun();
    ASSERT_TRUE (data.getChildFile ("setting/set.ini").deleteFile());
    CopyTemplatesOnFirstRun();

    EXPECT_EQ (data.getChildFile ("setting").findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
    // Exactly three files: set.ini and the two hotkey templates, so restoring set.ini added
    // nothing else.
    EXPECT_EQ (data.getChildFile ("setting").getNumberOfChildFiles (juce::File::findFiles), 3);
}

// The volume slider writes on every step of a drag: a broken settings folder must be
// reported, but not once per step.
TEST_F (FirstRunCopyTest, FailedSettingsWritesAreLoggedOncePerRunOfFailures)
{
    // A regular file where the setting folder belongs makes each set.ini write fail.
    writeText (data.getChildFile ("setting"), "a file where the folder belongs");
    CapturedLog log;

    WriteSetIniInt ("sset", "texiaoVol", 10);
    WriteSetIniInt ("sset", "texiaoVol", 11);
    // Two failing writes in a row produce a single line.
    ASSERT_EQ (log.lines().size(), 1);
    EXPECT_TRUE (log.lines()[0].startsWith ("set.ini: cannot write " + data.getChildFile ("setting/set.ini").getFullPathName() + ": "));

    ASSERT_TRUE (data.getChildFile ("setting").deleteFile());
    // A successful write ends the run of failures, so the failure below logs a second line.
    WriteSetIniInt ("sset", "texiaoVol", 12);
    EXPECT_EQ (ReadSetIniInt ("sset", "texiaoVol", 0), 12);
    writeText (data.getChildFile ("other"), "");
    ASSERT_TRUE (data.getChildFile ("setting").deleteRecursively());
    writeText (data.getChildFile ("setting"), "a file again");
    WriteSetIniInt ("sset", "texiaoVol", 13);
    EXPECT_EQ (log.lines().size(), 2);
}

TEST (AppPaths, LanguageChoosesTheUiAndSoundFoldersOnly)
{
    SetAppRootsForTesting (juce::File ("/data/root"), juce::File ("/res/root"));

    // 0 selects qdcn and 1 selects qden, for the UI and sound folders only; settings and wav stay
    // shared. Each path ends in a slash.
    SetLanguage (0);
    EXPECT_EQ (GetUiDir(), "/res/root/ui/qdcn/");
    EXPECT_EQ (GetSoundDir(), "/data/root/sound/qdcn/");
    EXPECT_EQ (GetSettingDir(), "/data/root/setting/");
    EXPECT_EQ (GetWavDir(), "/data/root/wav/");

    SetLanguage (1);
    EXPECT_EQ (GetUiDir(), "/res/root/ui/qden/");
    EXPECT_EQ (GetSoundDir(), "/data/root/sound/qden/");
    EXPECT_EQ (GetSettingDir(), "/data/root/setting/");
    EXPECT_EQ (GetWavDir(), "/data/root/wav/");

    // Language and roots are process-wide, so both are restored for later tests.
    SetLanguage (0);
    SetAppRootsForTesting ({}, {});
}
} // namespace
