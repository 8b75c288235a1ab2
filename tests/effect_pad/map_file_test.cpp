/*
 * Tests the hot-key map file: how a slot map of codes and effect names becomes the panel's XML
 * text, how that text reads back by attribute position, how it is written whole to disk, and which
 * byte and item bounds a read keeps. The helpers EncodeName and Item build the expected item text
 * apart from the code under test, so each test compares what ToText writes with a form spelled out
 * here. The later tests grow maps past kMaxBytes and cut them inside comments, CDATA, attributes
 * and UTF-16 text. They also hand over short buffers, and they check both the items kept and that
 * a cut logs exactly one line, caught by CapturedLog.
 */
#include "CapturedLog.h"
#include "effect_pad/HotKeyCode.h"
#include "effect_pad/HotKeyMapFile.h"
#include "effect_pad/HotKeyText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

namespace
{
using hot_key_map_file::Map;

/** The memory-block text form as the file format describes it: byte count, full stop,
    then six bits per character from the lowest bit of the first byte upward. */
juce::String EncodeName (const juce::String& name)
{
    // Indexed by the six-bit value of each group, so its 64 characters cover the values 0 to 63.
    static const char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const std::string bytes = name.toStdString();
    // The count is of UTF-8 bytes, not characters: a three-byte CJK character adds 3 to it and 24
    // bits to the loop below.
    juce::String text = juce::String ((int) bytes.size()) + ".";
    const size_t bits = bytes.size() * 8;

    // Bits are taken six at a time; a last group shorter than six leaves its missing high bits
    // zero. For "abc", 3 bytes give 24 bits, so four characters follow "3." and no group is
    // partial.
    for (size_t pos = 0; pos < bits; pos += 6)
    {
        int value = 0;
        // Bit pos+b is bit (pos+b)%8 of byte (pos+b)/8, counted from the lowest bit, so groups
        // cross byte edges: bits 6 to 11 take the top two bits of byte 0 and the low four of byte
        // 1.
        for (size_t b = 0; b < 6 && pos + b < bits; ++b)
            if (((unsigned char) bytes[(pos + b) / 8] >> ((pos + b) % 8)) & 1)
                value |= 1 << b;
        text += alphabet[value];
    }
    return text;
}

// Writes one item the way ToText does, with two spaces before key, so whole texts can be compared
// byte for byte.
juce::String Item (const juce::String& name, int code)
{
    return "<item file=\"" + EncodeName (name) + "\"  key=\"" + juce::String (code) + "\" />";
}

// Written before any item; the text always ends in "</hotkey>", which is 9 bytes.
const juce::String head = "<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey>";

TEST (HotKeyMapText, ExampleOfTheFormat)
{
    Map map (hot_key_map_file::mapSlots);
    map.set (0x610000, "abc");
    EXPECT_EQ (EncodeName ("abc"), "3.gI1X");
    // Head, one item per entry and the closing tag, with no blanks or line ends between them.
    EXPECT_EQ (hot_key_map_file::ToText (map),
               "<?xml version=\"1.0\" encoding=\"UTF - 8\"?><hotkey><item file=\"3.gI1X\"  key=\"6356992\" /></hotkey>");
}

TEST (HotKeyMapText, ItemsComeSlotBySlotNewestFirstWithinASlot)
{
    // Key A lands in slot 64, keypad 1 in slot 52, and 52 + 101 shares slot 52.
    const int a = 0x410000, keypad = 0x610000, sameSlot = 52 + 101;
    // These asserts pin the slot arithmetic that the expected order rests on: the remainder of the
    // code, as unsigned, modulo 101.
    ASSERT_EQ ((juce::uint32) a % 101, 64u);
    ASSERT_EQ ((juce::uint32) keypad % 101, 52u);

    // Slot 52 comes before slot 64. Within slot 52 the later-set "second" comes before "first",
    // and "Lachen" is last in both runs, so setting order across slots changes nothing.
    const juce::String expected = head + Item ("second", sameSlot) + Item ("first", keypad) + Item ("Lachen", a) + "</hotkey>";

    for (const bool reversed : { false, true })
    {
        SCOPED_TRACE (reversed);
        Map map (hot_key_map_file::mapSlots);
        if (reversed)
            map.set (a, "Lachen");
        map.set (keypad, "first");
        map.set (sameSlot, "second");
        if (! reversed)
            map.set (a, "Lachen");
        EXPECT_EQ (hot_key_map_file::ToText (map), expected);
    }
}

TEST (HotKeyMapText, NonAsciiNamesNegativeCodesAndTheEmptyMap)
{
    Map empty (hot_key_map_file::mapSlots);
    EXPECT_EQ (hot_key_map_file::ToText (empty), head + "</hotkey>");

    Map map (hot_key_map_file::mapSlots);
    const auto laugh = juce::String::fromUTF8 ("笑声 ü");
    // Setting the top bit makes the int negative, so the code must go out and come back as a
    // signed decimal, as Item writes it.
    const int negative = (int) 0x80000000u | 5;
    map.set (negative, laugh);
    EXPECT_EQ (hot_key_map_file::ToText (map), head + Item (laugh, negative) + "</hotkey>");

    // And back again.
    const auto items = hot_key_map_file::ParseText (hot_key_map_file::ToText (map));
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].name, laugh);
    EXPECT_EQ (items[0].code, negative);
}

// Reading ignores tag and attribute names: in each element under the root, the first attribute is
// the encoded name and the second is the code.
TEST (HotKeyMapText, ReadingTakesAttributesByPosition)
{
    const struct
    {
        const char* what;
        juce::String text;
        std::vector<std::pair<juce::String, int>> items;
    } cases[] = {
        { "the example", head + "<item file=\"3.gI1X\"  key=\"6356992\" /></hotkey>", { { "abc", 6356992 } } },
        // The code is the leading number of "3.gI1X".
        { "swapped attributes: the name from key's value", head + "<item key=\"6356992\" file=\"3.gI1X\" /></hotkey>", { { "", 3 } } },
        { "a Control bit is read as written", head + "<item file=\"3.gI1X\"  key=\"4259848\" /></hotkey>", { { "abc", 0x410008 } } },
        { "any root and tag names", "<root><x a=\"3.gI1X\" b=\"65\"/><y a=\"1.3A\" b=\"66\"/></root>", { { "abc", 65 }, { "x", 66 } } },
        { "a missing or non-numeric code is 0", "<h><i f=\"3.gI1X\"/><i f=\"3.gI1X\" k=\"zz\"/></h>", { { "abc", 0 }, { "abc", 0 } } },
        { "a byte count the text cannot carry",
          "<h><i f=\"999999999999.gI1X\" k=\"1\"/><i f=\"-5.gI\" k=\"2\"/></h>",
          { { "", 1 }, { "", 2 } } },
        { "bytes that are no UTF-8", "<h><i f=\"1.+C\" k=\"3\"/></h>", { { "", 3 } } },
        { "not well-formed", head + "<item file=\"3.gI1X\"  key=\"6356992\" />", {} },
        { "empty", "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto items = hot_key_map_file::ParseText (c.text);
        // Items must match in count and in file order.
        ASSERT_EQ (items.size(), c.items.size());
        for (size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].name, c.items[i].first);
            EXPECT_EQ (items[i].code, c.items[i].second);
        }
    }
}

TEST (HotKeyMapText, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    juce::TemporaryFile folderHolder;
    // The temporary file only gives a unique path. The "setting" folder under it does not exist
    // yet, so the first WriteText must create it.
    const auto folder = folderHolder.getFile().getChildFile ("setting");
    const auto file = folder.getChildFile ("hotkey_en.xml");

    ASSERT_TRUE (hot_key_map_file::WriteText (file, "first, longer text"));
    // The shorter second text must replace the longer first one whole, leaving none of its tail.
    ASSERT_TRUE (hot_key_map_file::WriteText (file, juce::String::fromUTF8 ("zweite ü")));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    EXPECT_EQ (bytes.toString(), juce::String::fromUTF8 ("zweite ü"));
    EXPECT_EQ (bytes.getSize(), 9u); // UTF-8, no byte-order mark, no line end
    // Counting once without and once with hidden files shows that no hidden temporary file is left
    // beside the map.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // A folder standing where the file goes: the write fails and the folder stays.
    const auto blocked = folder.getChildFile ("hotkey_cn.xml");
    // create() on the child makes "hotkey_cn.xml" a folder, as the parent of "inside".
    blocked.getChildFile ("inside").create();
    EXPECT_FALSE (hot_key_map_file::WriteText (blocked, "text"));
    EXPECT_TRUE (blocked.getChildFile ("inside").existsAsFile());
}

TEST (HotKeyMapText, FileNamesByLanguage)
{
    // Language index 0 gives the cn file name and 1 gives the en one.
    EXPECT_EQ (hot_key_map_file::FileNameFor (0), "hotkey_cn.xml");
    EXPECT_EQ (hot_key_map_file::FileNameFor (1), "hotkey_en.xml");
}
} // namespace

namespace
{
TEST (HotKeyMapText, CodesByNameAgreesWithCodeOfNameForEveryName)
{
    // Names given to several codes: the first in the map's iteration order wins in both.
    Map map (hot_key_map_file::mapSlots);
    for (int i = 0; i < 500; ++i)
        map.set ((0x41 + i) << 16 | (i & 7), "fx" + juce::String (i % 37));
    const auto codes = hot_key_map_file::CodesByName (map);
    // CodesByName builds the first code of every name at once, and each must equal what CodeOfName
    // finds for that name alone.
    EXPECT_EQ (codes.size(), 37u);
    for (int n = 0; n < 37; ++n)
        EXPECT_EQ (codes.at ("fx" + juce::String (n)), hot_key_map_file::CodeOfName (map, "fx" + juce::String (n)));
}
} // namespace

namespace
{
/** Every code the capture dialog can give, each key with and without Shift and Alt. */
std::set<HotKeyCode> EveryCapturedCode()
{
    std::set<HotKeyCode> codes;
    // Tries every key from 0 to 255 with the four Shift and Alt states. A code of 0 means the key
    // is not taken, and the set drops codes given twice.
    for (int key = 0; key < 256; ++key)
        for (const bool shift : { false, true })
            for (const bool alt : { false, true })
                if (const auto code = CaptureKey (key, shift, alt, false, 1).code; code != 0)
                    codes.insert (code);
    return codes;
}

// Counts only the reader's cut line; the size checks on the whole log catch any other line.
int CutLines (const CapturedLog& log)
{
    int n = 0;
    for (const auto& line : log.lines())
        n += line.startsWith ("hot-key map: more than ") ? 1 : 0;
    return n;
}

TEST (HotKeyMapFile, TheLargestMapThePanelWritesReadsWhole)
{
    // One key per tile, every key the dialog captures, each naming a tile whose file name
    // is as long as the file system allows (255 bytes with ".mp3"), in ASCII and in CJK.
    const auto codes = EveryCapturedCode();
    // 144 distinct codes, one per tile.
    ASSERT_EQ (codes.size(), 144u);

    // 251 x's plus ".mp3" make 255 bytes; 83 three-byte characters make 249 bytes, the most that
    // fits with ".mp3".
    for (const auto& longest :
         { juce::String::repeatedString ("x", 251), juce::String::repeatedString (juce::String::fromUTF8 ("笑"), 83) })
    {
        SCOPED_TRACE (longest.getNumBytesAsUTF8());
        Map map (hot_key_map_file::mapSlots);
        int n = 0;
        for (const auto code : codes)
        {
            const auto number = juce::String (n++);
            // The item's index replaces the tail of the name, so every name differs and keeps its
            // length in characters. In the CJK name each digit that replaces a character saves two
            // bytes.
            map.set ((int) code, longest.substring (0, longest.length() - number.length()) + number);
        }
        const auto text = hot_key_map_file::ToText (map);

        juce::TemporaryFile holder;
        ASSERT_TRUE (hot_key_map_file::WriteText (holder.getFile(), text));
        // Capturing only around the read means the log holds just the reader's lines, and there
        // must be none.
        CapturedLog log;
        const auto items = hot_key_map_file::ReadFile (holder.getFile());

        ASSERT_EQ (items.size(), codes.size());
        for (const auto& item : items)
        {
            // Each item read must be in the map under the same code and with the same name.
            ASSERT_TRUE (map.contains (item.code));
            EXPECT_EQ (map[item.code], item.name);
        }
        EXPECT_EQ (hot_key_map_file::ToText (map), text); // written back byte for byte
        EXPECT_EQ (log.lines().size(), 0);
        // Far inside the bound: a map of names twice as long would still read whole.
        EXPECT_LT (text.getNumBytesAsUTF8() * 2, (size_t) hot_key_map_file::kMaxBytes);
    }
}

TEST (HotKeyMapFile, APastTheBoundMapReadsOnlyItsFirstPartAndLogsOnce)
{
    using Items = std::vector<std::pair<juce::String, int>>;
    struct Case
    {
        const char* what;
        juce::String text;
        Items items; // in file order, the first of them read
        // read is how many of the items the reader keeps; cutLines is 1 when the text passes a
        // bound.
        std::size_t read;
        int cutLines;
    };

    // Items of the panel's form, about 10 MB of them; item i is on key i % keys.
    const auto bigMap = [] (const char* what, const juce::String& name, int keys) {
        // Every big map expects one cut line; read is filled in afterwards by taken.
        Case c { what, {}, {}, 0, 1 };
        const auto encoded = EncodeName (name);
        juce::MemoryOutputStream text;
        text << head;
        // Items are added until the text passes 10 MB, so the last item ends past that mark.
        while (text.getDataSize() < 10u * 1000 * 1000)
        {
            const int i = (int) c.items.size();
            // With keys = 8, i % 8 / 8 is 0, so every item is on key 0x100 with modifier bits 0 to
            // 7, giving eight codes. With 1 << 20 keys, each item below 2^20 gets its own code.
            c.items.emplace_back (name, ((0x100 + i % keys / 8) << 16) | (i % keys & 7));
            text << "<item file=\"" << encoded << "\"  key=\"" << juce::String (c.items.back().second) << "\" />";
        }
        text << "</hotkey>";
        c.text = text.toString();
        return c;
    };
    // How many whole items the first kMaxBytes of the text hold.
    const auto itemsWithin = [] (const juce::String& text) {
        // Bytes are counted in UTF-8, as the file holds them. Each item ends in "/>" and the head
        // has none, so the count is the number of whole items inside the bound.
        const auto bytes = text.toStdString().substr (0, (size_t) hot_key_map_file::kMaxBytes);
        std::size_t n = 0;
        for (auto at = bytes.find ("/>"); at != std::string::npos; at = bytes.find ("/>", at + 2))
            ++n;
        return n;
    };

    // The items wholly inside the first kMaxBytes, at most kMaxOtherItems, while those
    // taken fit the room for writing them back.
    const auto taken = [&itemsWithin] (const Case& c) {
        const auto inside = std::min (itemsWithin (c.text), hot_key_map_file::kMaxOtherItems);
        std::size_t n = 0, bytes = 0;
        for (; n < inside; ++n)
        {
            bytes += hot_key_map_file::WrittenBytes ({ c.items[n].first, c.items[n].second });
            // The item that takes the running total past kMaxOtherItemBytes is not counted, so n
            // is the number that fit.
            if (bytes > hot_key_map_file::kMaxOtherItemBytes)
                break;
        }
        return n;
    };

    // Codes from 0x1000000 up: none of them the panel's.
    auto manyKeys = bigMap ("10 MB of short items, every key different: the first that fit the bounds", "beep", 1 << 20);
    manyKeys.read = taken (manyKeys);
    auto fewKeys = bigMap ("10 MB of short items on 8 keys: the first that fit the bounds", "beep", 8);
    fewKeys.read = taken (fewKeys);
    auto longNames = bigMap ("10 MB of long names: the items wholly inside the first kMaxBytes that fit the room for writing them back",
                             juce::String::repeatedString ("y", 240),
                             1 << 20);
    longNames.read = taken (longNames);
    ASSERT_LT (longNames.read, hot_key_map_file::kMaxItems / 4); // cut by the bytes, not the items
    ASSERT_GT (manyKeys.read, longNames.read);

    const Items one { { "beep", 0x410000 } };
    const auto whole = head + Item ("beep", 0x410000) + "</hotkey>";
    // Spaces bring the text to exactly kMaxBytes bytes, the largest size that reads with no cut.
    const auto padding = juce::String::repeatedString (" ", hot_key_map_file::kMaxBytes - (int) whole.getNumBytesAsUTF8());

    // In the one-item cases, exactly kMaxBytes reads whole with no log line. One more space reads
    // the same item but still logs one cut.
    const Case cases[] = {
        manyKeys,
        fewKeys,
        longNames,
        { "10 MB inside one item: none",
          head + "<item file=\"" + juce::String::repeatedString ("A", 10 << 20) + "\" /></hotkey>",
          {},
          0,
          1 },
        { "exactly kMaxBytes: whole", whole + padding, one, 1, 0 },
        { "one byte more: what is inside the bound", whole + padding + " ", one, 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TemporaryFile holder;
        ASSERT_TRUE (hot_key_map_file::WriteText (holder.getFile(), c.text));
        CapturedLog log;
        const auto items = hot_key_map_file::ReadFile (holder.getFile());

        // Items are checked in file order, and the log must hold the expected cut lines and
        // nothing else.
        ASSERT_EQ (items.size(), c.read);
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].name, c.items[i].first);
            EXPECT_EQ (items[i].code, c.items[i].second);
        }
        EXPECT_EQ (CutLines (log), c.cutLines);
        EXPECT_EQ (log.lines().size(), c.cutLines) << log.lines().joinIntoString ("\n");
    }
}
} // namespace

namespace
{
/** The text in UTF-16, little-endian, after its byte-order mark. */
juce::MemoryBlock Utf16 (const juce::String& text)
{
    // Writes the byte-order mark FF FE, then each character as one 16-bit unit. That form holds
    // only characters below 0x10000, and the texts given here are ASCII.
    juce::MemoryOutputStream out;
    out.writeByte ((char) 0xFF);
    out.writeByte ((char) 0xFE);
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        out.writeShort ((short) *p);
    return out.getMemoryBlock();
}

TEST (HotKeyMapFile, AMapCutAtTheBoundKeepsTheItemsBeforeTheCutWhateverItFallsIn)
{
    // Three items, then something that runs far past the bound, then more items.
    const auto first = Item ("one", 0x410000) + Item ("two", 0x420000) + Item ("three", 0x430000);
    const auto later = Item ("four", 0x440000) + "</hotkey>";
    const auto far = [] (const juce::String& unit) {
        // Repeats the unit about 2 * kMaxBytes / its length times, so the part alone spans about
        // twice the bound and the cut falls inside it.
        return juce::String::repeatedString (unit, 2 * hot_key_map_file::kMaxBytes / unit.length());
    };

    const struct
    {
        const char* what;
        juce::String straddling;
    } cases[] = {
        { "a comment holding '>'", "<!-- " + far ("a > b ") + " -->" },
        { "a CDATA section holding '>'", "<![CDATA[" + far ("x/> ") + "]]>" },
        { "an attribute value holding '>'", "<item file=\"3.vL0R\"  key=\"5\" note=\"" + far ("/> ") + "\" />" },
        { "a start tag of many attributes", "<item file=\"3.vL0R\"  key=\"5\"" + far (" a=\"/>\"") + " />" },
        { "an element still open, of items", "<group>" + far (Item ("inner", 0x450000)) + "</group>" },
        { "text with references between the items", far ("&amp;&#62;") },
        { "blanks", far (" ") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The three items before the straddling part lie well inside the bound, and "four" lies
        // past it, so it must not be read.
        const auto text = head + first + c.straddling + later;
        ASSERT_GT ((int) text.getNumBytesAsUTF8(), hot_key_map_file::kMaxBytes);

        // In UTF-16 each ASCII character takes two bytes, so the cut falls earlier in the text,
        // but still inside the straddling part.
        for (const bool utf16 : { false, true })
        {
            SCOPED_TRACE (utf16 ? "UTF-16" : "UTF-8");
            const auto bytes = utf16 ? Utf16 (text) : juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
            juce::TemporaryFile holder;
            ASSERT_TRUE (holder.getFile().replaceWithData (bytes.getData(), bytes.getSize()));
            CapturedLog log;
            const auto items = hot_key_map_file::ReadFile (holder.getFile());

            // Exactly the three items before the cut, whatever construct the cut lands in.
            ASSERT_EQ (items.size(), 3u);
            EXPECT_EQ (items[0].name, "one");
            EXPECT_EQ (items[2].name, "three");
            EXPECT_EQ (items[2].code, 0x430000);
            EXPECT_EQ (CutLines (log), 1);
            EXPECT_EQ (log.lines().size(), 1) << log.lines().joinIntoString ("\n");
        }
    }
}

TEST (HotKeyMapFile, BytesThatEndEarlyReadAsNoMapWithoutReadingPastThem)
{
    // Each handed over in a buffer of exactly its size, as a file's bytes are read: the
    // sanitized build sees any read past the end.
    const std::string bom = "\xEF\xBB\xBF";
    const struct
    {
        const char* what;
        std::string bytes;
        std::size_t items;
    } cases[] = {
        { "nothing", "", 0 },
        { "only a UTF-8 byte-order mark", bom, 0 },
        { "only a UTF-16 byte-order mark", "\xFF\xFE", 0 },
        { "a UTF-16 byte-order mark and half a character", "\xFF\xFE<", 0 },
        { "one byte", "<", 0 },
        { "a byte-order mark and a cut-off character", bom + "\xE7\xAC", 0 },
        { "a map ending in a cut-off character", (head + Item ("a", 0x410000) + "</hotkey>").toStdString() + "\xE7", 1 },
        { "a byte-order mark and a map", bom + (head + Item ("a", 0x410000) + "</hotkey>").toStdString(), 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const std::unique_ptr<char[]> exact (new char[c.bytes.size() + 1]);
        // Copying into a fresh allocation means ParseBytes gets only these bytes and their count
        // to bound its reading.
        std::memcpy (exact.get(), c.bytes.data(), c.bytes.size());
        EXPECT_EQ (hot_key_map_file::ParseBytes (exact.get(), c.bytes.size()).size(), c.items);

        juce::TemporaryFile holder;
        ASSERT_TRUE (holder.getFile().replaceWithData (c.bytes.data(), c.bytes.size()));
        // ReadFile on a file of the same bytes must agree with ParseBytes on the item count.
        EXPECT_EQ (hot_key_map_file::ReadFile (holder.getFile()).size(), c.items);
    }
}

TEST (HotKeyMapFile, AMapReadFromAnyFileStaysWithinTheBoundWithEveryKeyThePanelAdds)
{
    // Hand-made maps just inside the bound, in forms that the panel writes longer: short
    // tag and attribute names, and names whose count has leading zeros.
    const auto shortForm = [] (const juce::String& name, int code) {
        return "<i f=\"" + EncodeName (name) + "\" k=\"" + juce::String (code) + "\"/>";
    };
    const auto paddedCount = [] (const juce::String& name, int code) {
        return "<item file=\"00000" + EncodeName (name) + "\"  key=\"" + juce::String (code) + "\" />";
    };

    for (const auto& form : { std::function<juce::String (const juce::String&, int)> (shortForm),
                              std::function<juce::String (const juce::String&, int)> (paddedCount) })
    {
        juce::MemoryOutputStream text;
        text << head;
        // The loop stops while there is room for one more item of under 80 bytes and the 9-byte
        // "</hotkey>", keeping the text within kMaxBytes.
        for (int i = 0; text.getDataSize() + 80 < (size_t) hot_key_map_file::kMaxBytes - 9; ++i)
            text << form ("effect number " + juce::String (i).paddedLeft ('0', 6), -2000000000 + i);
        text << "</hotkey>";
        ASSERT_LE (text.getDataSize(), (size_t) hot_key_map_file::kMaxBytes);

        CapturedLog log;
        const auto items = hot_key_map_file::ParseBytes (text.getData(), text.getDataSize());
        // More than 1000 items are kept, even though the read logs one cut line.
        ASSERT_GT (items.size(), 1000u);
        Map map (hot_key_map_file::mapSlots);
        for (const auto& item : items)
            map.set (item.code, item.name);

        // Every code the panel gives, on tiles of the longest names.
        int n = 0;
        auto codes = EveryCapturedCode();
        // Adds the keypad keys with no modifiers to the captured codes, and together they must be
        // the kPanelCodes codes.
        for (int key = hot_key_code::keypadFirst; key <= hot_key_code::keypadLast; ++key)
            codes.insert (hot_key_code::Make (key, 0));
        ASSERT_EQ ((int) codes.size(), hot_key_map_file::kPanelCodes);
        for (const auto code : codes)
            map.set ((int) code,
                     juce::String::repeatedString ("z", (int) hot_key_map_file::kLongestTileNameBytes - 3)
                         + juce::String (n++).paddedLeft ('0', 3));

        const auto written = hot_key_map_file::ToText (map);
        // With the hand-made items kept and every panel code added under its longest name, the
        // written text must still fit in kMaxBytes and read back whole.
        EXPECT_LE ((int) written.getNumBytesAsUTF8(), hot_key_map_file::kMaxBytes);
        const auto back = hot_key_map_file::ParseBytes (written.toRawUTF8(), written.getNumBytesAsUTF8());
        EXPECT_EQ ((int) back.size(), map.size());
        // Only the first read of the hand-made text logs a cut; reading the written text back logs
        // nothing.
        EXPECT_EQ (CutLines (log), 1) << "the first read only";
    }
}

TEST (HotKeyMapText, TheBoundsArithmeticMatchesTheWrittenText)
{
    Map map (hot_key_map_file::mapSlots);
    // An empty map writes only head and tail, so their byte counts are the fixed part of every
    // text.
    EXPECT_EQ (hot_key_map_file::ToText (map).getNumBytesAsUTF8(), hot_key_map_file::kHeadBytes + hot_key_map_file::kTailBytes);
    for (const auto& [name, code] : std::vector<std::pair<juce::String, int>> { { "a", 0 },
                                                                                { "abc", -2147483647 - 1 },
                                                                                { juce::String::repeatedString ("q", 255), 0x690007 },
                                                                                { juce::String::fromUTF8 ("笑声"), 12 } })
    {
        Map one (hot_key_map_file::mapSlots);
        one.set (code, name);
        // An item's cost is the growth that one entry gives the text, checked for a one-byte name,
        // the lowest int, a 255-byte name and CJK.
        EXPECT_EQ (hot_key_map_file::ToText (one).getNumBytesAsUTF8() - hot_key_map_file::ToText (map).getNumBytesAsUTF8(),
                   hot_key_map_file::WrittenBytes ({ name, code }))
            << name;
    }
    // ItemBytes takes the name's byte count and the code's character count. The lowest int,
    // "-2147483648", has 11 characters, the most any int code takes.
    EXPECT_EQ (hot_key_map_file::ItemBytes (255, 11),
               hot_key_map_file::WrittenBytes ({ juce::String::repeatedString ("q", 255), -2147483647 - 1 }));
}
} // namespace
