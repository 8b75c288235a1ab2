/*
 * Checks the preset code against hand-built XML. The parameter table must cover the block's bytes
 * exactly once. The two readers, by position and by key, must accept or refuse whole presets and
 * store values little-endian. The writer must emit exact CRLF text with escaped names. The local
 * preset file must save and load only under the current language's mark, within its byte and part
 * bounds, and online documents must fill the list and write the file once. PresetFolders sets the
 * language (1 gives the English "_ONLINE" suffix, 0 the Chinese one) and the folders the file
 * functions use, so most tests create one before reading or writing.
 */
#include "CapturedLog.h"
#include "preset_test_support.h"
#include "shell/SafeXml.h"

using namespace presets;

namespace
{
// Parses one category holding every parameter, keyed by position or by name, through the reader
// for that key form. A non-empty returned name means the preset was accepted. The record starts
// zeroed, so any byte the reader leaves alone stays 0.
P37Setting ReadFullPreset (bool positionKeys)
{
    const auto doc = ParseBytes (CategoryXml ("Full", ItemsFor (kParameterCount, positionKeys)));
    P37Setting record {};
    EXPECT_TRUE ((positionKeys ? ParsePresetByPara (doc.get(), record) : ParsePresetByKey (doc.get(), record)).isNotEmpty());
    return record;
}

// The exact text PresetToXml must produce for a category: CRLF line ends, items keyed para1 upward
// in order, and values taken from kFullValues. The name is passed already escaped.
std::string ExpectedCategory (const std::string& escapedName, int itemCount)
{
    std::string text = "<category description=\"" + escapedName + "\">\r\n";
    for (int i = 0; i < itemCount; ++i)
        text += "<item para" + std::to_string (i + 1) + "=\"" + std::to_string (kFullValues[(std::size_t) i]) + "\"/>\r\n";
    return text + "</category>\r\n";
}
} // namespace

TEST (PresetTable, PlacesMatchTheBlockLayout)
{
    // Each parameter's bytes against the block's own offsets.
    const std::vector<std::pair<int, int>> places = {
        { 1, p37::kFxVol },
        { 2, p37::kFxDirect },
        { 3, p37::MicBand (0) + p37::kBandEnable },
        { 5, p37::MicBand (0) + p37::kBandQ },
        { 11, p37::MicBand (1) + p37::kBandGain },
        { 17, p37::MicBand (2) + p37::kBandFreq },
        { 22, p37::kRevDiffustion },
        { 33, p37::kRevHsGain },
        { 36, p37::kRevEq + p37::kLowPassFreq },
        { 42, p37::kRevEq + p37::kEq2Gain },
        { 46, p37::kRevEq + p37::kEq3Q },
        { 47, p37::kEchoMute },
        { 56, p37::kEchoWidth },
        { 58, p37::kEchoEq + p37::kHighPassFreq },
        { 67, p37::kEchoEq + p37::kEq3Q },
    };
    // kParameters is 0-based, so parameter number n sits at index n - 1.
    for (const auto& [number, offset] : places)
        EXPECT_EQ (kParameters[(std::size_t) number - 1].offset, offset) << "para" << number;

    // The table covers the 98 bytes once, without gaps or overlaps.
    std::array<int, kP37SettingSize> owners {};
    // Counts how many table entries claim each byte; a two-byte parameter claims its offset and
    // the next byte.
    for (const auto& p : kParameters)
        for (int b = 0; b < p.width; ++b)
            ++owners[(std::size_t) (p.offset + b)];
    // A count of 0 is a gap and 2 or more an overlap; both fail here.
    for (std::size_t b = 0; b < owners.size(); ++b)
        EXPECT_EQ (owners[b], 1) << "byte " << b;
}

TEST (PresetReaders, FullPresetFillsAllBytesLittleEndianInBothKeyForms)
{
    const auto byPosition = ReadFullPreset (true);
    // Positional and named keys must yield identical bytes, so the two readers share one value
    // path.
    EXPECT_EQ (byPosition, ReadFullPreset (false));

    EXPECT_EQ (byPosition[0], 0xFB); // fxVol -5
    EXPECT_EQ (byPosition[4], 0x00); // eqQ 12800 = 0x3200, low byte first
    EXPECT_EQ (byPosition[5], 0x32);
    EXPECT_EQ (byPosition[6], 0x6A); // eqGain -150 = 0xFF6A
    EXPECT_EQ (byPosition[7], 0xFF);
    EXPECT_EQ (byPosition[28], 200);                       // revPreDly
    EXPECT_EQ (byPosition[41], 0xD0);                      // revHsGain -48
    // ReadU16LE and ReadS16LE read two bytes, low byte first, matching the writes checked above.
    EXPECT_EQ (ReadU16LE (byPosition.data() + 44), 20000); // reverb low pass
    EXPECT_EQ (ReadS16LE (byPosition.data() + 94), -150);  // echo eq3 gain
    EXPECT_EQ (ReadU16LE (byPosition.data() + 96), 12800); // echo eq3 Q
    // Every parameter read back through the table equals the value it was written from.
    for (int i = 0; i < kParameterCount; ++i)
        EXPECT_EQ (ReadParameter (byPosition, i), kFullValues[(std::size_t) i]) << "para" << i + 1;
}

TEST (PresetReaders, MarksByReaderAndLanguage)
{
    // Language 1, under which the key reader marks names with "_ONLINE".
    PresetFolders folders (1);
    const auto positional = ParseBytes (CategoryXml ("Rock", ItemsFor (kMicParameterCount, true)));
    const auto named = ParseBytes (CategoryXml ("Rock", ItemsFor (kMicParameterCount, false)));
    P37Setting record {};

    // The positional reader appends its import mark, and the key reader its online suffix.
    EXPECT_EQ (ParsePresetByPara (positional.get(), record), juce::String::fromUTF8 ("Rock_导入"));
    EXPECT_EQ (ParsePresetByKey (named.get(), record), "Rock_ONLINE");
    // Switching to language 0 changes the key reader's suffix for the same document.
    SetLanguage (0);
    EXPECT_EQ (ParsePresetByKey (named.get(), record), juce::String::fromUTF8 ("Rock_在线"));

    // Each reader knows only its own column.
    EXPECT_TRUE (ParsePresetByPara (named.get(), record).isEmpty());
    EXPECT_TRUE (ParsePresetByKey (positional.get(), record).isEmpty());
    // A null element is refused with an empty name rather than dereferenced.
    EXPECT_TRUE (ParsePresetByKey (nullptr, record).isEmpty());
}

// Each case starts from a valid preset and makes one edit, so the edit alone decides acceptance by
// the positional reader.
TEST (PresetReaders, AcceptanceTable)
{
    using Edit = std::function<void (PresetItems&)>;
    // Only 67 (full) and 17 (microphone block) items are valid counts; 66, 68 and 18 are refused
    // below.
    auto full = [] { return ItemsFor (kParameterCount, true); };
    auto mic = [] { return ItemsFor (kMicParameterCount, true); };
    struct Case
    {
        const char* what;
        std::function<PresetItems()> base;
        Edit edit;
        bool accepted;
        // The default tag; two cases override it to show the tag is matched case-insensitively but
        // must be this word.
        std::string tag = "category";
    };
    // it[35] is para36, the reverb low-pass frequency, whose full value is 20000 (see the read at
    // byte 44), so "20001" is one past the bound. "A key twice" copies para66 over para67, leaving
    // 67 items with one key missing.
    const std::vector<Case> cases = {
        { "67 items", full, [] (PresetItems&) {}, true },
        { "17 microphone items", mic, [] (PresetItems&) {}, true },
        { "items in another order", full, [] (PresetItems& it) { std::reverse (it.begin(), it.end()); }, true },
        { "a frequency of 20001", full, [] (PresetItems& it) { it[35].second = "20001"; }, false },
        { "a Q of 0", full, [] (PresetItems& it) { it[39].second = "0"; }, false },
        { "17 items, one of them a reverb key", mic, [] (PresetItems& it) { it[16].first = "para18"; }, false },
        { "a key twice among 67", full, [] (PresetItems& it) { it[66] = it[65]; }, false },
        { "66 items", full, [] (PresetItems& it) { it.pop_back(); }, false },
        { "68 items", full, [] (PresetItems& it) { it.emplace_back ("para67", "1"); }, false },
        { "18 items", mic, [] (PresetItems& it) { it.emplace_back ("para18", "1"); }, false },
        { "a foreign key among 67", full, [] (PresetItems& it) { it[50].first = "para68"; }, false },
        { "a key in another case", full, [] (PresetItems& it) { it[0].first = "PARA1"; }, false },
        { "a key with a leading zero", mic, [] (PresetItems& it) { it[4].first = "para05"; }, false },
        { "tag in capitals", mic, [] (PresetItems&) {}, true, "CATEGORY" },
        { "another tag", mic, [] (PresetItems&) {}, false, "preset" },
    };

    for (const auto& c : cases)
    {
        auto items = c.base();
        c.edit (items);
        // The case's tag replaces "category" on the element the reader looks at.
        const auto doc = ParseBytes (CategoryXml ("X", items, c.tag));
        // The document must parse, so a refusal comes from the reader and not from the XML.
        ASSERT_NE (doc, nullptr) << c.what;
        P37Setting record {};
        // Only acceptance is compared; the record's contents are checked elsewhere.
        EXPECT_EQ (ParsePresetByPara (doc.get(), record).isNotEmpty(), c.accepted) << c.what;
    }
}

TEST (PresetReaders, OnlyTheFirstAttributeCounts)
{
    // The name comes from whatever attribute is first; an item's key likewise.
    std::string body = "<category name=\"First\" description=\"Second\">\n";
    for (int i = 0; i < kMicParameterCount; ++i)
        body += "<x " + NamedKey (i) + "=\"" + std::to_string (kFullValues[(std::size_t) i]) + "\" rev:revMute=\"9\"/>\n";
    body += "</category>";
    const auto doc = ParseBytes (body);
    PresetFolders folders (1);
    P37Setting record {};
    // The category's first attribute, name="First", supplies the name, not description.
    EXPECT_EQ (ParsePresetByKey (doc.get(), record), "First_ONLINE");
    // 0xFB is -5, the first attribute's value for para1, so the extra attribute did not overwrite
    // it.
    EXPECT_EQ (record[0], 0xFB);
}

TEST (PresetReaders, ValueRules)
{
    struct Case
    {
        int parameter; // 1-based
        const char* text;
        bool accepted;
        int stored;
    };
    // Leading blanks, a plus sign, a fractional part and trailing letters are tolerated, and text
    // with no digits reads as 0. Acceptance then depends only on the parameter's range: para1
    // takes -127 but not -128, and values too large for 32 or 64 bits are refused rather than
    // wrapped.
    const Case cases[] = {
        { 2, " 15", true, 15 },
        { 2, "\t\n15", true, 15 },
        { 2, "+15", true, 15 },
        { 2, "12.7", true, 12 },
        { 2, "15abc", true, 15 },
        { 2, "abc", true, 0 },
        { 2, "", true, 0 },
        { 3, "abc", true, 0 },
        { 4, "abc", false, 0 },   // type must be 4..6
        { 33, "-48", true, -48 }, // revHsGain
        { 33, "1", false, 0 },
        { 1, "-127", true, -127 },
        { 1, "-128", false, 0 },
        { 2, "- 5", true, 0 },         // a blank after the sign ends the digits
        { 2, "4294967311", false, 0 }, // 2^32 + 15 must not wrap to 15
        { 2, "18446744073709551631", false, 0 },
        { 1, "-4294967295", false, 0 },
        { 7, "99999999999999999999999", false, 0 },
    };
    for (const auto& c : cases)
    {
        // A full, otherwise valid preset with one value replaced, so only that value decides
        // acceptance.
        auto items = ItemsFor (kParameterCount, true);
        items[(std::size_t) c.parameter - 1].second = c.text;
        const auto doc = ParseBytes (CategoryXml ("V", items));
        ASSERT_NE (doc, nullptr);
        P37Setting record {};
        const bool accepted = ParsePresetByPara (doc.get(), record).isNotEmpty();
        EXPECT_EQ (accepted, c.accepted) << "para" << c.parameter << " \"" << c.text << "\"";
        // The stored value is read only when both sides say accepted, so a wrong refusal does not
        // also report a bogus value.
        if (accepted && c.accepted)
        {
            EXPECT_EQ (ReadParameter (record, c.parameter - 1), c.stored) << c.text;
        }
    }
}

TEST (PresetWriter, FullAndMicrophoneOnlyLines)
{
    const auto full = ReadFullPreset (true);
    // A full record writes all kParameterCount lines.
    EXPECT_EQ (PresetToXml ("Full", full).toStdString(), ExpectedCategory ("Full", kParameterCount));

    P37Setting micOnly {};
    // Only the microphone block's bytes are copied; the reverb and echo bytes stay zero, so only
    // 17 lines are written.
    std::copy (full.begin(), full.begin() + kP37MicSize, micOnly.begin());
    EXPECT_EQ (PresetToXml ("Mic", micOnly).toStdString(), ExpectedCategory ("Mic", kMicParameterCount));

    // A block with a single non-zero byte is written whole; the other block is left out.
    auto echoOnly = micOnly;
    // Bytes 96-97 hold para67, the echo eq3 Q, low byte first, so setting the high byte gives 1 <<
    // 8 = 256.
    echoOnly[97] = 1;
    const auto echoText = PresetToXml ("E", echoOnly);
    EXPECT_TRUE (echoText.contains ("<item para67=\"256\"/>\r\n"));
    // The rest of the echo block is written too, zeros included, starting at para47.
    EXPECT_TRUE (echoText.contains ("<item para47=\"0\"/>\r\n"));
    EXPECT_FALSE (echoText.contains ("para18="));
    auto reverbOnly = micOnly;
    // A non-zero reverb byte brings in the reverb block, which ends at para46 just before the
    // closing tag, so no echo line follows.
    reverbOnly[26] = 1;
    EXPECT_TRUE (PresetToXml ("R", reverbOnly).contains ("<item para46=\"0\"/>\r\n</category>\r\n"));
}

TEST (PresetWriter, NamesEscapedAndReadBackUnchanged)
{
    struct Case
    {
        std::string name, written;
    };
    // &, < and " become entity references, and control characters become numeric references; > and
    // the apostrophe are written as they are.
    const Case cases[] = {
        { "Rock & Roll", "Rock &amp; Roll" },
        { "a<b>c", "a&lt;b>c" },
        { "say \"hi\" it's", "say &quot;hi&quot; it's" },
        { "摇滚_在线", "摇滚_在线" },
        { "tab\there", "tab&#9;here" },
        { "two\r\nlines", "two&#13;&#10;lines" },
        { std::string ("bell\x07"), "bell&#7;" },
    };
    // Language 0; the expected name carries ImportMark(), whatever that mark is for this language.
    PresetFolders folders (0);
    for (const auto& c : cases)
    {
        const auto name = juce::String::fromUTF8 (c.name.c_str());
        // A zero record is enough here: only the category's first line, the one holding the name,
        // is compared.
        const auto text = PresetToXml (name, P37Setting {});
        // Cuts the text at the first CRLF, leaving the opening tag alone.
        EXPECT_EQ (text.toStdString().substr (0, text.toStdString().find ("\r\n")), "<category description=\"" + c.written + "\">");

        // Round trip through the file reader (the mic block must be valid to be accepted).
        auto record = ReadFullPreset (true);
        // Clears the reverb and echo bytes, so the record round-trips as a microphone-only preset.
        std::fill (record.begin() + kP37MicSize, record.end(), 0);
        const auto bytes = ListXml (PresetToXml (name, record).toStdString());
        const auto doc = ParseBytes (bytes);
        ASSERT_NE (doc, nullptr) << c.name;
        P37Setting back {};
        // The positional reader returns the unescaped name with the import mark appended, and the
        // bytes come back unchanged.
        EXPECT_EQ (ParsePresetByPara (doc->getChildElement (0), back), name + ImportMark()) << c.name;
        EXPECT_EQ (back, record);
    }
}

TEST (PresetFile, WrittenByteForByteAndOnlyWhenListHoldsNames)
{
    PresetFolders folders (1);
    PresetList listA (kListACapacity);

    // An empty list is not saved, and no file is created.
    EXPECT_FALSE (SaveLocalPresetList (listA));
    EXPECT_FALSE (PresetFilePath().exists());

    listA.names.add ("Full_ONLINE");
    listA.records[0] = ReadFullPreset (true);
    listA.names.add ("Mic_ONLINE");
    // The second record copies only the microphone bytes, so it is written with 17 items.
    std::copy (listA.records[0].begin(), listA.records[0].begin() + kP37MicSize, listA.records[1].begin());
    ASSERT_TRUE (SaveLocalPresetList (listA));

    EXPECT_EQ (PresetFilePath().getFileName(), "list_new_en.xml");
    EXPECT_EQ (PresetFilePath().getParentDirectory(), folders.data.getChildFile ("setting"));
    // The whole file: XML declaration, root, then each category in list order, all with CRLF line
    // ends.
    const auto expected = std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<effect_d8ido_list>\r\n")
                          + ExpectedCategory ("Full_ONLINE", kParameterCount) + ExpectedCategory ("Mic_ONLINE", kMicParameterCount)
                          + "</effect_d8ido_list>\r\n";
    EXPECT_EQ (folders.presetFileBytes(), expected);

    // An empty list leaves the file as it was, and no temporary file stays behind.
    listA.names.clear();
    // Saving an empty list fails and leaves the previous file as it was.
    EXPECT_FALSE (SaveLocalPresetList (listA));
    EXPECT_EQ (folders.presetFileBytes(), expected);
    // A single entry in the setting folder shows no temporary file is left beside the preset file.
    EXPECT_EQ (folders.data.getChildFile ("setting").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    SetLanguage (0);
    // The file name follows the language: "_cn" for 0, "_en" for 1.
    EXPECT_EQ (PresetFilePath().getFileName(), "list_new_cn.xml");
}

TEST (PresetFile, LoadTakesOnlyImportedPresetsOfTheLanguage)
{
    PresetFolders folders (0);
    const auto mic = ItemsFor (kMicParameterCount, true);
    auto bad = mic;
    // 200 is out of range for para1, so the "Bad" preset is refused even though its name has the
    // right suffix.
    bad[0].second = "200";
    // Under language 0, only the first and last categories are taken. "Pop_ONLINE" has the other
    // language's suffix, and the category named by the suffix alone is also refused.
    const auto body = CategoryXml ("摇滚_在线", mic) + CategoryXml ("Pop_ONLINE", mic) + CategoryXml ("Bad_在线", bad)
                      + CategoryXml ("在线", mic) + CategoryXml ("Jazz_在线", ItemsFor (kParameterCount, true));
    ASSERT_TRUE (PresetFilePath().replaceWithData (ListXml (body).data(), ListXml (body).size()));

    PresetList listA (kListACapacity);
    // "old" must not survive: a successful load replaces the list's contents.
    listA.names.add ("old");
    int merges = 0;
    // The merge callback runs once per load that kept presets.
    EXPECT_TRUE (LoadLocalPresetList (listA, [&] { ++merges; }));
    EXPECT_EQ (merges, 1);
    ASSERT_EQ (listA.size(), 2);
    EXPECT_EQ (listA.names[0], juce::String::fromUTF8 ("摇滚_在线"));
    EXPECT_EQ (listA.names[1], juce::String::fromUTF8 ("Jazz_在线"));
    // The full 67-item preset loads whole, not only its microphone block.
    EXPECT_EQ (listA.records[1], ReadFullPreset (true));

    // The same file read in English keeps only the English one.
    SetLanguage (1);
    PresetFilePath().replaceWithData (ListXml (body).data(), ListXml (body).size());
    EXPECT_TRUE (LoadLocalPresetList (listA, [&] { ++merges; }));
    EXPECT_EQ (merges, 2);
    // Read in English, only the "_ONLINE" name is kept, and the list is replaced again.
    EXPECT_EQ (listA.names, juce::StringArray ("Pop_ONLINE"));

    // A right root whose presets are all left out clears the names and merges nothing.
    const auto rejected = ListXml (CategoryXml ("Bad_ONLINE", bad) + CategoryXml ("NoSuffix", mic));
    PresetFilePath().replaceWithData (rejected.data(), rejected.size());
    // The root is right, so the load returns true, but with nothing accepted the list is emptied
    // and the callback does not run.
    EXPECT_TRUE (LoadLocalPresetList (listA, [&] { ++merges; }));
    EXPECT_EQ (merges, 2);
    EXPECT_EQ (listA.size(), 0);
}

TEST (PresetFile, UnreadableFilesChangeNothing)
{
    PresetFolders folders (1);
    const auto mic = ItemsFor (kMicParameterCount, true);
    const std::vector<std::pair<const char*, std::string>> files = {
        { "missing", "" },
        { "not well-formed", ListXml (CategoryXml ("A_ONLINE", mic)).substr (0, 120) },
        { "another root", ListXml (CategoryXml ("A_ONLINE", mic), "other_list") },
        { "no children", ListXml ("") },
    };
    for (const auto& [what, bytes] : files)
    {
        // Starts from no file; an empty byte string stands for the missing case and is not
        // written.
        PresetFilePath().deleteFile();
        if (! bytes.empty())
            PresetFilePath().replaceWithData (bytes.data(), bytes.size());
        PresetList listA (kListACapacity);
        listA.names.add ("kept");
        bool merged = false;
        // Each unreadable form returns false, keeps the list's current names and skips the merge.
        EXPECT_FALSE (LoadLocalPresetList (listA, [&] { merged = true; })) << what;
        EXPECT_EQ (listA.names, juce::StringArray ("kept")) << what;
        EXPECT_FALSE (merged);
    }
}

TEST (PresetFile, AStoppedReadChangesNothingAndLogsNothing)
{
    PresetFolders folders (1);
    const auto bytes = ListXml (CategoryXml ("A_ONLINE", ItemsFor (kMicParameterCount, true)));
    PresetFilePath().replaceWithData (bytes.data(), bytes.size());
    PresetList listA (kListACapacity);
    listA.names.add ("kept");
    bool merged = false;

    // A stop requested before the read makes the load give up without touching the list or
    // logging.
    StopFlag stop { true };
    CapturedLog log;
    EXPECT_FALSE (LoadLocalPresetList (
        listA,
        [&] { merged = true; },
        &stop));
    EXPECT_EQ (listA.names, juce::StringArray ("kept"));
    EXPECT_FALSE (merged);
    EXPECT_TRUE (log.lines().isEmpty());

    // With the flag cleared, the same file loads normally, which shows the stop alone blocked it.
    stop = false;
    EXPECT_TRUE (LoadLocalPresetList (
        listA,
        [&] { merged = true; },
        &stop));
    EXPECT_EQ (listA.names, juce::StringArray ("A_ONLINE"));
    EXPECT_TRUE (merged);
}

TEST (PresetFile, ByteOrderMarkAndCapacity)
{
    PresetFolders folders (1);
    std::string body;
    for (int i = 0; i < 3000; ++i)
        body += CategoryXml ("P" + std::to_string (i) + "_ONLINE", ItemsFor (kMicParameterCount, true));
    // A byte-order mark before the declaration must not stop the parse.
    const auto bytes = "\xEF\xBB\xBF" + ListXml (body);
    PresetFilePath().replaceWithData (bytes.data(), bytes.size());

    PresetList listA (kListACapacity);
    EXPECT_TRUE (LoadLocalPresetList (listA, {}));
    // Of 3000 valid presets, only the first kListACapacity are kept, ending at index 2047.
    ASSERT_EQ (listA.size(), kListACapacity);
    EXPECT_EQ (listA.names[2047], "P2047_ONLINE");

    // A 2048-entry list is written whole, and only the first 2048 of a longer list.
    listA.names.add ("extra");
    // PresetFileText writes at most the capacity, so a name past it never reaches the file.
    EXPECT_EQ (PresetFileText (listA).indexOf ("extra"), -1);
}

TEST (PresetNames, ToValidTextAndGb18030)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    // Valid UTF-8 is kept as it is. Otherwise the bytes are read as GB18030, and text valid as
    // neither, or cut off, becomes empty. Overlong and surrogate UTF-8 sequences count as invalid
    // UTF-8.
    const Case cases[] = {
        { "empty", "", "" },
        { "ASCII", "Rock", "Rock" },
        { "UTF-8 kept", "摇滚", "摇滚" },
        { "GB18030 converted", "\xD6\xD0\xCE\xC4", "中文" },
        { "GB18030 four-byte form", "\x94\x39\xFC\x36", "😀" },
        { "GB18030 that is also UTF-8 stays as it is", "\xC3\xA9", "é" },
        { "cut-off GB18030", "\xD6\xD0\xCE", "" },
        { "neither", "\xFF\xFE", "" },
        { "overlong NUL is not UTF-8 (read as GB18030)", "A\xC0\x80", "A纮" },
        { "UTF-8 surrogate is not UTF-8", "\xED\xA0\x80", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ToValidText (c.bytes).toStdString(), c.expected) << c.what;

    // A null pointer or a zero length gives an empty string instead of reading memory.
    EXPECT_EQ (GbkToUtf8 (nullptr, 3), juce::String());
    EXPECT_EQ (GbkToUtf8 ("\xD6\xD0", 0), juce::String());
    EXPECT_EQ (GbkToUtf8 ("\xD6\xD0", 2), juce::String::fromUTF8 ("中"));
}

TEST (PresetNames, RawGb18030NameDoesNotLoseTheDocument)
{
    // "中文" in GB18030 ends in 0xC4, which as UTF-8 would swallow the closing quote.
    PresetFolders folders (1);
    const auto mic = ItemsFor (kMicParameterCount, false);
    // A byte-order mark in front and blank lines after the root must not stop the parse.
    const auto bytes = "\xEF\xBB\xBF" + ListXml (CategoryXml ("\xD6\xD0\xCE\xC4", mic) + CategoryXml ("Rock", mic)) + "\r\n \t\n";
    const auto root = ParseBytes (bytes);
    ASSERT_NE (root, nullptr);

    PresetList listA (kListACapacity);
    // Both presets are accepted, the raw-byte name converted before the suffix is added.
    EXPECT_EQ (FillFromOnlineDocument (*root, listA), 2);
    EXPECT_EQ (listA.names[0], juce::String::fromUTF8 ("中文_ONLINE"));
    EXPECT_EQ (listA.names[1], "Rock_ONLINE");

    // The file now holds the name in UTF-8 and reads back.
    EXPECT_NE (folders.presetFileBytes().find ("<category description=\"中文_ONLINE\">\r\n"), std::string::npos);
    PresetList again (kListACapacity);
    // Reads back the file FillFromOnlineDocument wrote, so the converted name survives a restart.
    LoadLocalPresetList (again, {});
    EXPECT_EQ (again.names, listA.names);
}

TEST (PresetNames, BytesSurviveTheParseExactly)
{
    std::string all;
    // Every byte from 0x20 to 0xFF except ", & and <, which would end the value or start markup. >
    // is legal inside a quoted value and stays in.
    for (int b = 0x20; b < 0x100; ++b)
        if (b != '"' && b != '&' && b != '<')
            all.push_back (static_cast<char> (b));
    const auto doc = ParseBytes ("<c a=\"" + all + "\"/>");
    ASSERT_NE (doc, nullptr);
    // RestoreBytes must turn the parsed value back into the exact original bytes, high bytes
    // included.
    EXPECT_EQ (RestoreBytes (doc->getAttributeValue (0)), all);
}

TEST (PresetOnline, FillKeepsAcceptedPresetsInOrderAndWritesOnce)
{
    PresetFolders folders (1);
    const auto named = ItemsFor (kParameterCount, false);
    auto bad = named;
    // 128 is out of range for para1, so "B" is refused.
    bad[0].second = "128";
    // "D" has 16 items, neither valid count, so it is refused as well.
    const auto root = ParseBytes (ListXml (CategoryXml ("A", named) + CategoryXml ("B", bad) + CategoryXml ("C", named)
                                           + CategoryXml ("D", ItemsFor (16, false)) + CategoryXml ("E", named)));
    ASSERT_NE (root, nullptr);
    PresetList listA (kListACapacity);
    listA.names.add ("old");
    // Three accepted, in document order; "old" is gone.
    EXPECT_EQ (FillFromOnlineDocument (*root, listA), 3);
    EXPECT_EQ (listA.names, juce::StringArray ({ "A_ONLINE", "C_ONLINE", "E_ONLINE" }));
    // The file written matches PresetFileText of the filled list byte for byte.
    EXPECT_EQ (folders.presetFileBytes(), PresetFileText (listA).toStdString());

    // All rejected: names cleared, the file untouched.
    const auto before = folders.presetFileBytes();
    const auto rejected = ParseBytes (ListXml (CategoryXml ("B", bad)));
    // Nothing accepted: the list is emptied and the earlier file stays as it was.
    EXPECT_EQ (FillFromOnlineDocument (*rejected, listA), 0);
    EXPECT_EQ (listA.size(), 0);
    EXPECT_EQ (folders.presetFileBytes(), before);
}

TEST (PresetOnline, ThreeThousandPresetsKeepTheFirst2048)
{
    PresetFolders folders (0);
    std::string body;
    for (int i = 0; i < 3000; ++i)
        body += CategoryXml ("N" + std::to_string (i), ItemsFor (kMicParameterCount, false));
    const auto root = ParseBytes (ListXml (body));
    ASSERT_NE (root, nullptr);
    PresetList listA (kListACapacity);
    // Stops at kListACapacity; with language 0 the names carry the Chinese suffix.
    EXPECT_EQ (FillFromOnlineDocument (*root, listA), kListACapacity);
    EXPECT_EQ (listA.names[2047], juce::String::fromUTF8 ("N2047_在线"));
    const auto file = folders.presetFileBytes();
    EXPECT_NE (file.find ("N2047_在线"), std::string::npos);
    // No name from index 2048 on reaches the written file.
    EXPECT_EQ (file.find ("N2048_"), std::string::npos);
}

TEST (PresetXml, DeepNestingAndNonsenseRefusedWithoutCrashing)
{
    std::string deep;
    // 200000 unclosed opening tags must be refused before nesting that deep can exhaust the stack.
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    EXPECT_EQ (ParseBytes (deep), nullptr);
    // Empty input, a lone byte-order mark and unclosed elements all give null.
    EXPECT_EQ (ParseBytes (""), nullptr);
    EXPECT_EQ (ParseBytes ("\xEF\xBB\xBF"), nullptr);
    EXPECT_EQ (ParseBytes ("<a><b>"), nullptr);

    // Comments, declarations and quoted '>' do not count as nesting.
    EXPECT_NE (ParseBytes ("<?xml version=\"1.0\"?><!-- <x><x><x><x><x><x><x><x><x> --><r a=\"<>\"><c/><c/></r>"), nullptr);
}

namespace
{
/** A category element of the online list with the name's attribute value as given, between
    the given quotes, and the microphone block's items. */
std::string OnlineCategory (const std::string& value, char quote = '"')
{
    // The quote character is a parameter, so a value may contain the other kind of quote.
    std::string text = std::string ("<category description=") + quote + value + quote + ">\n";
    // Named keys, the form the online reader takes.
    for (const auto& [key, item] : ItemsFor (kMicParameterCount, false))
        text += "  <item " + key + "=\"" + item + "\"/>\n";
    return text + "</category>\n";
}

std::string Repeated (const std::string& unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}
} // namespace

TEST (PresetOnline, NamesThatNeedEscapingReadBackWholeAtTheNextStart)
{
    // Downloaded names whose written form, escaped and with the online suffix, is longer
    // than the guard admits for a value with references: each is cut when it is accepted,
    // so the file written reads back whole, with the presets around it.
    const struct
    {
        const char* what;
        std::string value; // as it stands in the downloaded list
        char quote;
    } cases[] = {
        { "4,096 bytes, no references", std::string (4096, 'n'), '"' },
        { "4,096 bytes ending in a reference", std::string (4091, 'n') + "&amp;", '"' },
        { "1,100 tabs", std::string (1100, '\t'), '"' },
        { "900 quotation marks", std::string (900, '"'), '\'' },
        { "76 raw '<' in 3,960 bytes", Repeated ("<" + std::string (51, 'x'), 76) + std::string (3960 - 76 * 52, 'y'), '"' },
        { "line breaks as references", Repeated ("&#13;&#10;", 409), '"' },
        { "1,400 CJK characters", Repeated ("\xE4\xB8\xAD", 1400), '"' },
        { "ampersands just inside the bound", Repeated ("&amp;", 101), '"' },
    };

    // Both languages, since the suffix added to each name differs between them in length.
    for (const int language : { 1, 0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what + std::string (language == 1 ? " in English" : " in Chinese"));
            // The guard accepts each category on its own, so any failure below comes from fitting,
            // writing or reading back the name.
            ASSERT_EQ (safe_xml::WhyRefused (OnlineCategory (c.value, c.quote).data(), OnlineCategory (c.value, c.quote).size()), nullptr);
            PresetFolders folders (language);
            // Neighbours on each side show the long name costs neither the preset before it nor
            // the one after.
            const auto root = ParseBytes (ListXml (OnlineCategory ("first") + OnlineCategory (c.value, c.quote) + OnlineCategory ("last")));
            ASSERT_NE (root, nullptr);
            PresetList listA (kListACapacity);
            ASSERT_EQ (FillFromOnlineDocument (*root, listA), 3);

            const auto& stored = listA.names[1];
            // The stored name, suffix included, fits within the written-name bound once escaped.
            EXPECT_LE (WrittenNameBytes (stored), kMaxWrittenNameBytes);
            EXPECT_TRUE (stored.endsWith (OnlineSuffix()));
            const auto original = juce::String::fromUTF8 (root->getChildElement (1)->getAttributeValue (0).toRawUTF8());
            // Without its suffix, the stored name is a prefix of the downloaded one: cut, never
            // altered.
            EXPECT_TRUE (original.startsWith (stored.dropLastCharacters (OnlineSuffix().length())));

            CapturedLog log;
            PresetList again (kListACapacity);
            // The file written by the fill reads back whole, with no log line.
            EXPECT_TRUE (LoadLocalPresetList (again, {}));
            EXPECT_EQ (again.names, listA.names);
            EXPECT_EQ (again.records[1], listA.records[1]);
            EXPECT_EQ (log.lines().size(), 0) << log.lines().joinIntoString ("\n");
        }
    }
}

TEST (PresetNames, CutWholeCharactersToWhatThePresetFileHolds)
{
    const auto suffix = juce::String ("_ONLINE");
    // Bytes left for the name once the suffix is counted.
    const auto room = (int) kMaxWrittenNameBytes - suffix.length();
    const struct
    {
        const char* what;
        juce::String name;
        juce::String fitted;
    } cases[] = {
        { "short", "Rock", "Rock" },
        { "exactly fitting", juce::String::repeatedString ("a", room), juce::String::repeatedString ("a", room) },
        { "one byte more", juce::String::repeatedString ("a", room + 1), juce::String::repeatedString ("a", room) },
        { "references are never cut in two", juce::String::repeatedString ("&", 200), juce::String::repeatedString ("&", room / 5) },
        { "nor characters",
          juce::String::repeatedString (juce::String::fromUTF8 ("中"), 200),
          juce::String::repeatedString (juce::String::fromUTF8 ("中"), room / 3) },
        { "control characters take their reference's length",
          juce::String::repeatedString ("\t", 200),
          juce::String::repeatedString ("\t", room / 4) },
    };
    // & is written as &amp; (5 bytes) and a tab as &#9; (4 bytes), while the UTF-8 character shown
    // takes 3. So the cut keeps room / 5, room / 4 or room / 3 of them and drops the remainder
    // rather than part of one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (FitNameForWriting (c.name, suffix), c.fitted);
        EXPECT_LE (WrittenNameBytes (FitNameForWriting (c.name, suffix) + suffix), kMaxWrittenNameBytes);
    }

    // The preset file's reader cuts before the suffix, so the name stays in the list.
    PresetFolders folders (1);
    // 2000 bytes before the suffix, far past the bound.
    const auto longName = std::string (2000, 'p') + "_ONLINE";
    const auto doc = ParseBytes (CategoryXml (longName, ItemsFor (kMicParameterCount, true)));
    P37Setting record {};
    // The reader keeps the first room p's, then the suffix, then the import mark, so the name
    // still ends in a suffix the loader keeps.
    EXPECT_EQ (ParsePresetByPara (doc.get(), record), juce::String::repeatedString ("p", room) + suffix + ImportMark());
}

TEST (PresetFile, TheLargestFileThePanelWritesReadsBackWholeWithinItsBounds)
{
    // Every record whole, each value as long as its parameter allows, each name at the
    // longest written form, references in it too.
    PresetFolders folders (1);
    P37Setting longest {};
    for (int i = 0; i < kParameterCount; ++i)
    {
        const auto& p = kParameters[(std::size_t) i];
        // Takes whichever bound has more characters, the maximum on a tie. For a minimum of -150
        // and a maximum of 150, "-150" wins.
        const int value = juce::String (p.minimum).length() > juce::String (p.maximum).length() ? p.minimum : p.maximum;
        auto* bytes = longest.data() + p.offset;
        // Little-endian: the low byte first, and the high byte only for two-byte parameters.
        bytes[0] = (std::uint8_t) (value & 0xFF);
        if (p.width == 2)
            bytes[1] = (std::uint8_t) ((value >> 8) & 0xFF);
    }
    // Each & writes 5 bytes, so kMaxWrittenNameBytes / 5 of them plus two letters; the assert
    // confirms this reaches the bound exactly.
    const auto longestName = juce::String::repeatedString ("&", (int) kMaxWrittenNameBytes / 5) + "xx";
    ASSERT_EQ (WrittenNameBytes (longestName), kMaxWrittenNameBytes);
    // The longest name with the longest values gives exactly the largest record the bound allows.
    EXPECT_EQ (PresetToXml (longestName, longest).getNumBytesAsUTF8(), kMaxRecordBytes);

    // The list at its capacity, in bytes and parts: a quarter of room above it, for both.
    PresetList listA (kListACapacity);
    // The text of an empty list: declaration and root only.
    const auto frame = PresetFileText (listA).getNumBytesAsUTF8();
    const auto largest = frame + kListACapacity * kMaxRecordBytes;
    // The byte bound must exceed a full list of largest records by a factor of 1.2.
    EXPECT_GE ((double) kMaxPresetFileBytes, 1.2 * (double) largest);
    // Each record counts two parts plus two per item, and the root adds one.
    const std::size_t partsEach = 2 + 2 * kParameterCount, parts = kListACapacity * partsEach + 1;
    EXPECT_GE ((double) kMaxPresetFileParts, 1.2 * (double) parts);

    // A few of them, read back whole, with every part counted.
    const int few = 3;
    // Three names make the list's size 3, so three records are written.
    listA.names.add ({});
    listA.names.add ({});
    listA.names.add ({});
    for (int i = 0; i < few; ++i)
        listA.records[(std::size_t) i] = longest;
    listA.names.set (0, FitNameForWriting (longestName, OnlineSuffix()) + OnlineSuffix());
    // Mixes every character that needs escaping and cuts the name with FitNameForWriting before
    // adding the suffix.
    listA.names.set (1, FitNameForWriting ("&\"<\t" + juce::String::repeatedString ("&", 200), OnlineSuffix()) + OnlineSuffix());
    listA.names.set (2, "plain" + OnlineSuffix());
    ASSERT_TRUE (SaveLocalPresetList (listA));
    const auto bytes = folders.presetFileBytes();
    EXPECT_LE (bytes.size(), frame + few * kMaxRecordBytes);
    // A part limit of exactly few * partsEach + 1 is accepted and one fewer is refused, so the
    // count is exact.
    EXPECT_EQ (safe_xml::WhyRefused (bytes.data(), bytes.size(), true, few * partsEach + 1), nullptr);
    EXPECT_NE (safe_xml::WhyRefused (bytes.data(), bytes.size(), true, few * partsEach), nullptr) << "every part counted";

    CapturedLog log;
    PresetList again (kListACapacity);
    EXPECT_TRUE (LoadLocalPresetList (again, {}));
    EXPECT_EQ (again.names, listA.names);
    for (int i = 0; i < few; ++i)
        EXPECT_EQ (again.records[(std::size_t) i], longest);
    // No log line on a file within both bounds.
    EXPECT_EQ (log.lines().size(), 0);
}

TEST (PresetFile, PastEitherBoundRefusedWholeWithOneLogLine)
{
    PresetFolders folders (1);
    const auto preset = CategoryXml ("A_ONLINE", ItemsFor (kMicParameterCount, true));
    // Builds a file of exactly size bytes: padding units go before the root's closing tag, then
    // blanks make up the rest.
    const auto fill = [&] (std::size_t size, const std::string& unit) {
        auto text = ListXml (preset);
        // The last "</" is the root's closing tag, so the padding stays inside the root.
        const auto end = text.rfind ("</");
        std::string padding;
        while (text.size() + padding.size() + unit.size() <= size)
            padding += unit;
        // With a one-byte unit the loop already reaches size, and this appends nothing.
        padding.append (size - text.size() - padding.size(), ' ');
        return text.insert (end, padding);
    };
    // Each empty element is one part, each 4 bytes.
    const auto partsOver = ListXml (preset + Repeated ("<a/>", kMaxPresetFileParts));

    const struct
    {
        const char* what;
        std::string bytes;
        bool read;
    } cases[] = {
        { "exactly the byte bound", fill (kMaxPresetFileBytes, " "), true },
        { "one byte more", fill (kMaxPresetFileBytes + 1, " "), false },
        { "more parts than the bound", partsOver, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (PresetFilePath().replaceWithData (c.bytes.data(), c.bytes.size()));
        CapturedLog log;
        PresetList listA (kListACapacity);
        EXPECT_EQ (LoadLocalPresetList (listA, {}), c.read);
        // listA starts empty, so a refused file leaves 0 entries, and a read one holds its single
        // preset.
        EXPECT_EQ (listA.size(), c.read ? 1 : 0);
        // A refusal logs exactly one line; a file within the bounds logs none.
        EXPECT_EQ (log.lines().size(), c.read ? 0 : 1) << log.lines().joinIntoString ("\n");
    }
}
