/*
 * Tests that pin the INI reader and writer down to exact bytes. Parameterised tables give the file
 * bytes, the key and either the expected value or the whole file after the write. The reader cases
 * cover section and key matching, blanks, byte order marks and line endings. The writer cases
 * cover inserting, replacing, CRLF line ends and bytes kept as they were. Failure tests check that
 * a file or folder in the way is left untouched. Safety tests check a link written through, an
 * unchanged value that skips the write, and a kept UTF-8 mark.
 */
#include "TempFolder.h"
#include "shell/IniStore.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
// Writes the string's bytes as they are, so byte order marks and non-UTF-8 bytes reach the file
// unchanged.
void writeBytes (const juce::File& file, const std::string& bytes) { ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size())); }

// Returns raw bytes, so comparisons see each CR, LF and mark exactly.
std::string readBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return std::string (static_cast<const char*> (data.getData()), data.getSize());
}

struct ReadCase
{
    const char* name;
    // An empty string means no file is written at all, so no case here reads an existing empty
    // file.
    std::string fileBytes; // empty: no file at all
    const char* key;
    const char* expected; // nullptr: the default
};

void PrintTo (const ReadCase& c, std::ostream* os) { *os << c.name; }

class IniReadTable : public ::testing::TestWithParam<ReadCase>
{};

TEST_P (IniReadTable, ReadsTheValueTheRulesGive)
{
    const auto& c = GetParam();
    TempFolder temp;
    const auto file = temp.file ("set.ini");

    if (! c.fileBytes.empty())
        writeBytes (file, c.fileBytes);

    // "DEFAULT" is returned when the rules find no value; a null expected stands for it.
    const auto value = ReadIniString ("sset", c.key, "DEFAULT", file);
    EXPECT_EQ (value, c.expected == nullptr ? juce::String ("DEFAULT") : juce::String::fromUTF8 (c.expected));
}

// Starts with the UTF-16LE mark FF FE and then gives each char16_t as its low byte followed by its
// high byte. For example, '[' (0x5B) becomes 5B 00. The loop stops at the terminator, so no 00 00
// is appended.
const std::string utf16WithBom = [] {
    const char16_t text[] = u"[sset]\r\nmode=5\r\n";
    std::string bytes = "\xFF\xFE";
    for (const char16_t* p = text; *p != 0; ++p)
    {
        bytes += static_cast<char> (*p & 0xFF);
        bytes += static_cast<char> (*p >> 8);
    }
    return bytes;
}();

// A key must start a line or follow its header directly, must match exactly and in case, and needs
// "=" without spaces and a non-empty value. A longer key ending in the key is skipped. Only the
// first [sset] section is searched. The header is found even inside another value. Trailing blanks
// and tabs are dropped and leading spaces kept. Byte order marks, LF-only ends and non-UTF-8 bytes
// elsewhere do not stop the read.
INSTANTIATE_TEST_SUITE_P (
    Cases, IniReadTable,
    ::testing::Values (ReadCase { "MissingFile", "", "mode", nullptr }, ReadCase { "Plain", "[sset]\r\nmode=3\r\n", "mode", "3" },
                       ReadCase { "SpacesAroundEqualsAreNotAnEntry", "[sset]\r\nmode = 3\r\n", "mode", nullptr },
                       ReadCase { "LongerKeyEndingInTheKeyIsSkipped", "[sset]\r\nxmode=5\r\nmode=3\r\n", "mode", "3" },
                       ReadCase { "TrailingBlanksAndTabDropped", "[sset]\r\nmode=12 \t \r\n", "mode", "12" },
                       ReadCase { "LeadingSpacesKept", "[sset]\r\nmode=  12\r\n", "mode", "  12" },
                       ReadCase { "EmptyValueIsAbsent", "[sset]\r\nmode=\r\n", "mode", nullptr },
                       ReadCase { "OnlyTheFirstOfTwoSections", "[sset]\r\na=1\r\n[sset]\r\nmode=9\r\n", "mode", nullptr },
                       ReadCase { "KeyInALaterSectionIsAbsent", "[sset]\r\na=1\r\n[other]\r\nmode=4\r\n", "mode", nullptr },
                       ReadCase { "EntryOnTheHeaderLine", "[sset]mode=7\r\n", "mode", "7" },
                       ReadCase { "Utf8ByteOrderMark", "\xEF\xBB\xBF[sset]\r\nmode=5\r\n", "mode", "5" },
                       ReadCase { "Utf16WithByteOrderMark", utf16WithBom, "mode", "5" },
                       ReadCase { "KeyCaseCounts", "[sset]\r\nMODE=5\r\n", "mode", nullptr },
                       ReadCase { "LineFeedsOnly", "[sset]\nmode=6\nb=1\n", "mode", "6" },
                       ReadCase { "EntryNotAtLineStart", "[sset]\r\n;mode=5\r\n", "mode", nullptr },
                       ReadCase { "HeaderFoundInsideAValue", "x=[sset]\r\nmode=2\r\n", "mode", "2" },
                       ReadCase { "NoFinalLineEnd", "[sset]\r\nmode=8", "mode", "8" },
                       ReadCase { "NonUtf8BytesElsewhere", "; \xC4\xE3\r\n[sset]\r\nmode=4\r\n", "mode", "4" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (IniReadInt, ConvertsLikeTheFrameworkDoes)
{
    TempFolder temp;
    const auto file = temp.file ("set.ini");
    // Leading spaces are skipped and leading digits taken, so "42px" gives 42. "abc" gives 0
    // rather than the default, while an empty or missing value gives the default.
    writeBytes (file, "[sset]\r\nneg=-7\r\njunk=abc\r\nspaced=  12\r\nmixed=42px\r\nempty=\r\n");

    EXPECT_EQ (ReadIniInt ("sset", "neg", 1, file), -7);
    EXPECT_EQ (ReadIniInt ("sset", "junk", 1, file), 0);
    EXPECT_EQ (ReadIniInt ("sset", "spaced", 1, file), 12);
    EXPECT_EQ (ReadIniInt ("sset", "mixed", 1, file), 42);
    EXPECT_EQ (ReadIniInt ("sset", "empty", 128, file), 128);
    EXPECT_EQ (ReadIniInt ("sset", "missing", 128, file), 128);
}

struct WriteCase
{
    const char* name;
    // An empty string means no file, so "NewFileAndFolder" also makes the setting folder.
    std::string before; // empty: no file
    const char* key;
    const char* value;
    std::string after;
};

void PrintTo (const WriteCase& c, std::ostream* os) { *os << c.name; }

class IniWriteTable : public ::testing::TestWithParam<WriteCase>
{};

TEST_P (IniWriteTable, WritesExactlyTheseBytes)
{
    const auto& c = GetParam();
    TempFolder temp;
    const auto file = temp.file ("setting/set.ini");

    if (! c.before.empty())
    {
        file.getParentDirectory().createDirectory();
        writeBytes (file, c.before);
    }

    ASSERT_TRUE (WriteIniString ("sset", c.key, c.value, file));
    EXPECT_EQ (readBytes (file), c.after);
}

// A new key goes after the section's last entry and is followed by one empty line, before any next
// section. A replacement rewrites only its value line, and a spaced entry is not a match. A
// missing section is appended after a CRLF. LF ends become CRLF, a lone CR stays, and trailing
// blanks go. The UTF-8 mark is dropped unless UTF-16-looking bytes follow it.
INSTANTIATE_TEST_SUITE_P (
    Cases, IniWriteTable,
    ::testing::Values (
        WriteCase { "NewFileAndFolder", "", "mode", "128", "[sset]\r\nmode=128\r\n" },
        WriteCase { "InsertLeavesOneEmptyLine", "[sset]\r\nmode=128\r\n", "texiaoVol", "50", "[sset]\r\nmode=128\r\ntexiaoVol=50\r\n\r\n" },
        WriteCase { "ReplaceKeepsTheRest",
                    "[sset]\r\nmode=128\r\ntexiaoVol=50\r\n\r\n",
                    "mode",
                    "3",
                    "[sset]\r\nmode=3\r\ntexiaoVol=50\r\n\r\n" },
        WriteCase { "AppendSectionAfterTextWithoutLineEnd", "[a]\r\nx=1", "mode", "1", "[a]\r\nx=1\r\n[sset]\r\nmode=1\r\n" },
        WriteCase { "LineFeedsBecomeCrLf", "[sset]\nmode=1\nb=2\n", "mode", "5", "[sset]\r\nmode=5\r\nb=2\r\n" },
        WriteCase { "ByteOrderMarkDropped", "\xEF\xBB\xBF[sset]\r\nmode=1\r\n", "mode", "2", "[sset]\r\nmode=2\r\n" },
        WriteCase { "LoneCrKept", "[x]\ra=1\r\n[sset]\r\nmode=1\r\n", "mode", "2", "[x]\ra=1\r\n[sset]\r\nmode=2\r\n" },
        WriteCase { "NonUtf8BytesKept",
                    "; \xC4\xE3\xBA\xC3\r\n[sset]\r\nmode=1\r\n",
                    "mode",
                    "2",
                    "; \xC4\xE3\xBA\xC3\r\n[sset]\r\nmode=2\r\n" },
        WriteCase { "InsertBeforeTheNextSection",
                    "[sset]\r\nmode=1\r\n[pset]\r\nauto_debug=0\r\n",
                    "texiaoVol",
                    "50",
                    "[sset]\r\nmode=1\r\ntexiaoVol=50\r\n\r\n[pset]\r\nauto_debug=0\r\n" },
        WriteCase { "SpacedEntryStaysAndANewOneIsAdded", "[sset]\r\nmode = 3\r\n", "mode", "4", "[sset]\r\nmode = 3\r\nmode=4\r\n\r\n" },
        WriteCase { "HeaderAtTheEndOfTheText", "[sset]", "mode", "1", "[sset]\r\nmode=1\r\n" },
        WriteCase { "OnlyTheFirstOfTwoSections",
                    "[sset]\r\na=1\r\n[sset]\r\nmode=9\r\n",
                    "mode",
                    "2",
                    "[sset]\r\na=1\r\nmode=2\r\n\r\n[sset]\r\nmode=9\r\n" },
        // Lines ending in a bare CR: the lines after the value are not the write's to drop.
        WriteCase { "BareCrLinesAfterTheValueKept",
                    "[sset]\rmode=1\r[pset]\rauto_debug=0\rother=xyz\r",
                    "mode",
                    "2",
                    "[sset]\rmode=2\r[pset]\rauto_debug=0\rother=xyz\r" },
        WriteCase { "TrailingBlanksBeforeCrLfDropped", "[sset]\r\nmode=1 \t\r\nb=2\r\n", "mode", "2", "[sset]\r\nmode=2\r\nb=2\r\n" },
        // Without the UTF-8 mark these bytes would be taken for UTF-16 when read back.
        WriteCase { "Utf16LookalikeKeepsItsUtf8Mark",
                    "\xEF\xBB\xBF\xFF\xFE[sset]\r\nmode=1\r\n",
                    "mode",
                    "2",
                    "\xEF\xBB\xBF\xFF\xFE[sset]\r\nmode=2\r\n" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (IniWriteFailure, SettingsFolderIsAFile)
{
    TempFolder temp;
    // A file where the folder belongs: the write fails and that file keeps its bytes.
    writeBytes (temp.file ("setting"), "not a folder");

    EXPECT_FALSE (WriteIniInt ("sset", "mode", 1, temp.file ("setting").getChildFile ("set.ini")));
    EXPECT_EQ (readBytes (temp.file ("setting")), "not a folder");
}

TEST (IniWriteFailure, FileThatCannotBeReadIsNeverRebuilt)
{
    TempFolder temp;
    const auto notAFile = temp.file ("set.ini");
    // A folder at the file's path cannot be read as settings, so the write fails rather than
    // replacing it.
    ASSERT_TRUE (notAFile.createDirectory());
    writeBytes (notAFile.getChildFile ("inside"), "kept");

    EXPECT_FALSE (WriteIniInt ("sset", "mode", 1, notAFile));
    EXPECT_TRUE (notAFile.isDirectory());
    EXPECT_EQ (readBytes (notAFile.getChildFile ("inside")), "kept");
}

TEST (IniWriteFailure, NoTemporaryFileLeftBehind)
{
    TempFolder temp;
    const auto file = temp.file ("set.ini");
    ASSERT_TRUE (WriteIniInt ("sset", "mode", 1, file));
    ASSERT_TRUE (WriteIniInt ("sset", "mode", 2, file));

    // The first count skips hidden entries and the second includes them. Both being 1 shows no
    // hidden temporary file survived two writes.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}
} // namespace

TEST (IniWriteSafety, Utf16LookalikeReadsBackAfterTheWrite)
{
    TempFolder temp;
    const auto file = temp.file ("set.ini");
    writeBytes (file, "\xEF\xBB\xBF\xFF\xFE[sset]\r\nmode=1\r\n");

    // Each of two writes must keep the UTF-8 mark, or the second write and the reads would see the
    // file as UTF-16.
    ASSERT_TRUE (WriteIniInt ("sset", "mode", 2, file));
    ASSERT_TRUE (WriteIniInt ("sset", "texiaoVol", 7, file));
    EXPECT_EQ (ReadIniInt ("sset", "mode", 0, file), 2);
    EXPECT_EQ (ReadIniInt ("sset", "texiaoVol", 0, file), 7);
}

TEST (IniWriteSafety, ASymbolicLinkIsWrittenThrough)
{
    TempFolder temp;
    const auto real = temp.file ("elsewhere/set.ini");
    real.getParentDirectory().createDirectory();
    writeBytes (real, "[sset]\r\nmode=1\r\n");
    const auto link = temp.file ("setting/set.ini");
    link.getParentDirectory().createDirectory();
    // The link is made at setting/set.ini and points into another folder.
    ASSERT_TRUE (real.createSymbolicLink (link, false));

    ASSERT_TRUE (WriteIniInt ("sset", "mode", 2, link));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (readBytes (real), "[sset]\r\nmode=2\r\n");
}

TEST (IniWriteSafety, AnUnchangedValueLeavesTheFileAlone)
{
    TempFolder temp;
    const auto file = temp.file ("set.ini");
    writeBytes (file, "[sset]\r\nmode=3\r\n");
    const auto old = juce::Time (2001, 0, 1, 0, 0);
    // The file gets a fixed past time. Writing the same value must leave it in place, and a new
    // value must change it.
    ASSERT_TRUE (file.setLastModificationTime (old));

    ASSERT_TRUE (WriteIniInt ("sset", "mode", 3, file));
    EXPECT_EQ (file.getLastModificationTime(), old);

    ASSERT_TRUE (WriteIniInt ("sset", "mode", 4, file));
    EXPECT_NE (file.getLastModificationTime(), old);
}
