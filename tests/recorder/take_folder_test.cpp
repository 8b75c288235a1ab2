/*
 * Tests how takes are named and how the take folder is prepared for a new recording. TakeBaseName
 * builds the name from a local time, and EmptyWavFolder clears the WAV folder, given the data
 * folder and the previous take's WAV and FLAC files. The fixture builds a folder outside the data
 * tree whose file must survive, so that symbolic links cannot make emptying reach beyond the take
 * folder.
 */
#include "recorder/TakeFolder.h"
#include "recorder_test_support.h"

using namespace recorder_test;

namespace
{
TEST (TakeBaseName, MonthFromZeroThenDayHourMinuteSecondUnpadded)
{
    struct Row
    {
        int year, month, day, hours, minutes, seconds;
        const char* name;
    };

    // Month is 0-based as in juce::Time's constructor.
    const Row rows[] = {
        { 2026, 2, 3, 9, 5, 7, "data23957" },
        { 2026, 0, 1, 0, 0, 0, "data01000" },           // the year's first second
        { 2026, 11, 31, 23, 59, 59, "data1131235959" }, // and its last
        // Two different times that give one name, kept as the name's form demands.
        { 2026, 0, 11, 1, 1, 1, "data011111" },
        { 2026, 0, 1, 11, 1, 1, "data011111" },
        { 2026, 1, 1, 1, 1, 1, "data11111" },
        { 2026, 11, 1, 1, 1, 1, "data111111" },
        { 2026, 1, 11, 1, 1, 1, "data111111" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (TakeBaseName (juce::Time (row.year, row.month, row.day, row.hours, row.minutes, row.seconds, 0, true)), row.name);
}

class WavFolderFixture : public ::testing::Test
{
protected:
    WavFolderFixture()
    {
        outside.createDirectory();
        outsideFile.replaceWithText ("keep me");
    }

    // The true lets the link replace anything already at that path.
    bool makeLink (const juce::File& target, const juce::File& link) { return target.createSymbolicLink (link, true); }

    // Members are built in declaration order, so temp must come before the paths derived from it.
    TempFolder temp;
    juce::File data = temp.file ("data");
    juce::File wav = data.getChildFile ("wav");
    juce::File outside = temp.file ("outside");
    juce::File outsideFile = outside.getChildFile ("precious.txt");
};

TEST_F (WavFolderFixture, EmptiesEverythingButNeverFollowsAnInnerLink)
{
    wav.getChildFile ("sub").createDirectory();
    wav.getChildFile ("data111.wav").replaceWithText ("old take");
    wav.getChildFile (".hidden").replaceWithText ("x");
    wav.getChildFile ("sub/inner.txt").replaceWithText ("x");
    ASSERT_TRUE (makeLink (outside, wav.getChildFile ("link")));

    // A link inside the folder is removed as an entry, never followed, so the file it points to is
    // kept.
    EmptyWavFolder (wav, data, wav.getChildFile ("data111.wav"), wav.getChildFile ("data111.flac"));

    EXPECT_EQ (outsideFile.loadFileAsString(), "keep me");
    EXPECT_FALSE (wav.getChildFile ("link").isSymbolicLink());
    EXPECT_FALSE (wav.getChildFile ("data111.wav").exists());
    EXPECT_FALSE (wav.getChildFile (".hidden").exists());
    EXPECT_FALSE (wav.getChildFile ("sub/inner.txt").exists());
    // The sub-folder was listed (and tried) before its file, so it stays behind, empty.
    EXPECT_TRUE (wav.getChildFile ("sub").isDirectory());
    // After the emptying only the empty "sub" folder is left.
    EXPECT_EQ (wav.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (WavFolderFixture, AMissingFolderIsCreated)
{
    data.createDirectory();
    // Empty files are passed for the previous take, since there is none when the folder does not
    // exist yet.
    EmptyWavFolder (wav, data, {}, {});
    EXPECT_TRUE (wav.isDirectory());
}

TEST_F (WavFolderFixture, AFolderThatIsALinkIsNotEmptiedOnlyThePreviousTakeGoes)
{
    data.createDirectory();
    outside.getChildFile ("data1.wav").replaceWithText ("previous take");
    ASSERT_TRUE (makeLink (outside, wav));

    // Because wav is itself a link, only the named previous take is deleted through it, and the
    // link stays in place.
    EmptyWavFolder (wav, data, wav.getChildFile ("data1.wav"), wav.getChildFile ("data1.flac"));

    EXPECT_EQ (outsideFile.loadFileAsString(), "keep me");
    EXPECT_FALSE (outside.getChildFile ("data1.wav").exists());
    EXPECT_TRUE (wav.isSymbolicLink());
}
} // namespace
