#include "presets/PresetFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FileKinds.h"
#include "platform/Gb18030.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/SafeXml.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace presets
{
namespace
{
// These fill the isSigned column of the table below, which decides how ReadParameter widens a
// stored byte or pair of bytes.
constexpr bool S = true, U = false;
} // namespace

// clang-format off
const std::array<Parameter, kParameterCount> kParameters { {
    { "mic:fxVol",                0, 1, S, -127, 127 },
    { "mic:fxDirect",             1, 1, U, 0, 100 },
    { "mic:modeEQ0:eqEnable",     2, 1, U, 0, 1 },
    { "mic:modeEQ0:eqType",       3, 1, U, 4, 6 },
    { "mic:modeEQ0:eqQ",          4, 2, U, 1, 12800 },
    { "mic:modeEQ0:eqGain",       6, 2, S, -150, 150 },
    { "mic:modeEQ0:eqFreq",       8, 2, U, 20, 20000 },
    { "mic:modeEQ1:eqEnable",    10, 1, U, 0, 1 },
    { "mic:modeEQ1:eqType",      11, 1, U, 4, 6 },
    { "mic:modeEQ1:eqQ",         12, 2, U, 1, 12800 },
    { "mic:modeEQ1:eqGain",      14, 2, S, -150, 150 },
    { "mic:modeEQ1:eqFreq",      16, 2, U, 20, 20000 },
    { "mic:modeEQ2:eqEnable",    18, 1, U, 0, 1 },
    { "mic:modeEQ2:eqType",      19, 1, U, 4, 6 },
    { "mic:modeEQ2:eqQ",         20, 2, U, 1, 12800 },
    { "mic:modeEQ2:eqGain",      22, 2, S, -150, 150 },
    { "mic:modeEQ2:eqFreq",      24, 2, U, 20, 20000 },
    { "rev:revMute",             26, 1, U, 0, 1 },
    { "rev:revBypass",           27, 1, U, 0, 1 },
    { "rev:revPreDly",           28, 1, U, 0, 255 },
    { "rev:revPreRepeat",        29, 1, U, 0, 100 },
    { "rev:revDiffustion",       30, 1, U, 0, 100 },
    { "rev:revDecay",            31, 1, U, 0, 100 },
    { "rev:revDensity",          32, 1, U, 0, 100 },
    { "rev:revDirect",           33, 1, U, 0, 100 },
    { "rev:revVol",              34, 1, U, 0, 100 },
    { "rev:revEarlyRef",         35, 1, U, 0, 100 },
    { "rev:revLateRev",          36, 1, U, 0, 100 },
    { "rev:revWidth",            37, 1, U, 0, 100 },
    { "rev:revLfoDepth",         38, 1, U, 0, 100 },
    { "rev:revLfoFreq",          39, 1, U, 0, 100 },
    { "rev:revHsFreq",           40, 1, U, 0, 255 },
    { "rev:revHsGain",           41, 1, S, -48, 0 },
    { "rev:revBassFreq",         42, 1, U, 4, 200 },
    { "rev:revBassQ",            43, 1, U, 1, 100 },
    { "rev:revEQ:lowPassFreq",   44, 2, U, 20, 20000 },
    { "rev:revEQ:highPassFreq",  46, 2, U, 20, 20000 },
    { "rev:revEQ:eq1Freq",       48, 2, U, 20, 20000 },
    { "rev:revEQ:eq1Gain",       50, 2, S, -150, 150 },
    { "rev:revEQ:eq1Q",          52, 2, U, 1, 12800 },
    { "rev:revEQ:eq2Freq",       54, 2, U, 20, 20000 },
    { "rev:revEQ:eq2Gain",       56, 2, S, -150, 150 },
    { "rev:revEQ:eq2Q",          58, 2, U, 1, 12800 },
    { "rev:revEQ:eq3Freq",       60, 2, U, 20, 20000 },
    { "rev:revEQ:eq3Gain",       62, 2, S, -150, 150 },
    { "rev:revEQ:eq3Q",          64, 2, U, 1, 12800 },
    { "echo:echoMute",           66, 1, U, 0, 1 },
    { "echo:echoBypass",         67, 1, U, 0, 1 },
    { "echo:echoLPreDly",        68, 1, U, 0, 250 },
    { "echo:echoLTime",          69, 1, U, 0, 255 },
    { "echo:echoRepeat",         70, 1, U, 0, 100 },
    { "echo:echoRPreDly",        71, 1, U, 0, 250 },
    { "echo:echoRTime",          72, 1, U, 0, 255 },
    { "echo:echoDirect",         73, 1, U, 0, 100 },
    { "echo:echoVol",            74, 1, U, 0, 100 },
    { "echo:echoWidth",          75, 1, U, 0, 100 },
    { "echo:echoEQ:lowPassFreq", 76, 2, U, 20, 20000 },
    { "echo:echoEQ:highPassFreq",78, 2, U, 20, 20000 },
    { "echo:echoEQ:eq1Freq",     80, 2, U, 20, 20000 },
    { "echo:echoEQ:eq1Gain",     82, 2, S, -150, 150 },
    { "echo:echoEQ:eq1Q",        84, 2, U, 1, 12800 },
    { "echo:echoEQ:eq2Freq",     86, 2, U, 20, 20000 },
    { "echo:echoEQ:eq2Gain",     88, 2, S, -150, 150 },
    { "echo:echoEQ:eq2Q",        90, 2, U, 1, 12800 },
    { "echo:echoEQ:eq3Freq",     92, 2, U, 20, 20000 },
    { "echo:echoEQ:eq3Gain",     94, 2, S, -150, 150 },
    { "echo:echoEQ:eq3Q",        96, 2, U, 1, 12800 },
} };
// clang-format on

namespace
{
// These are byte offsets into the record, half-open: reverb bytes 26..65 and echo bytes 66..97,
// matching the offsets of rev:revMute and echo:echoMute in the table.
constexpr int kRevFirst = 26, kRevEnd = 66, kEchoFirst = 66, kEchoEnd = 98;
// Unlike the bounds above, this is a parameter index, compared with the loop index in PresetToXml;
// index 46 is echo:echoMute.
constexpr int kRevParameterEnd = 46; // parameters 18..46 are the reverb block
// Bytes that are not UTF-8 ride through the parser as U+DC80..U+DCFF.
constexpr juce::juce_wchar kByteStandIn = 0xDC00;

// Scans the half-open byte range [first, end); an empty range gives false.
bool AnyNonZero (const P37Setting& record, int first, int end)
{
    for (int i = first; i < end; ++i)
        if (record[(std::size_t) i] != 0)
            return true;
    return false;
}

// Which parameter a child element's key names, built once: a preset list holds
// thousands of records of sixty-odd keys each.
using KeyIndex = std::unordered_map<juce::String, int>;

// Maps each key to its zero-based table index, either "para1".."para67" or the table's named key,
// so a lookup costs one hash instead of a scan of 67 entries.
KeyIndex BuildKeyIndex (bool positionKeys)
{
    KeyIndex keys;
    for (int index = 0; index < kParameterCount; ++index)
        keys.emplace (positionKeys ? "para" + juce::String (index + 1) : juce::String (kParameters[(std::size_t) index].namedKey), index);
    return keys;
}

const KeyIndex& KeysFor (bool positionKeys)
{
    // Both maps are built on the first call only, and C++ makes that static initialisation happen
    // once even when several threads call in.
    static const KeyIndex positions = BuildKeyIndex (true), named = BuildKeyIndex (false);
    return positionKeys ? positions : named;
}

// Stores the value little-endian, two's complement. For example, -150 in a two-byte field gives
// 0x6A then 0xFF, which ReadS16LE reads back as -150. The range check in ParsePreset runs first,
// so the value fits the field.
void WriteParameter (P37Setting& record, int index, std::int64_t value)
{
    const auto& p = kParameters[(std::size_t) index];
    auto* bytes = record.data() + p.offset;
    bytes[0] = static_cast<std::uint8_t> (value & 0xFF);
    if (p.width == 2)
        bytes[1] = static_cast<std::uint8_t> ((value >> 8) & 0xFF);
}

// Only the ampersand, the less-than sign and the quotation mark need escaping in
// an attribute; control characters become references so that a name holding a
// line break or a tab reads back as it was written.
juce::String EscapeCharacter (juce::juce_wchar c)
{
    if (c == '&')
        return "&amp;";
    if (c == '<')
        return "&lt;";
    if (c == '"')
        return "&quot;";
    if (c < 0x20)
        return "&#" + juce::String ((int) c) + ";";
    return juce::String::charToString (c);
}

// This must agree byte for byte with EscapeCharacter, because FitNameForWriting counts with it
// what EscapeName later writes. '&' counts 5 bytes, a tab ("&#9;") 4, and a character outside
// ASCII its UTF-8 length.
std::size_t EscapedBytes (juce::juce_wchar c)
{
    if (c == '&' || c == '<' || c == '"' || c < 0x20)
        return EscapeCharacter (c).getNumBytesAsUTF8();
    return juce::CharPointer_UTF8::getBytesRequiredFor (c);
}

juce::String EscapeName (const juce::String& name)
{
    juce::String out;
    // The 16 spare bytes leave room for a few references before the string has to grow.
    out.preallocateBytes (name.getNumBytesAsUTF8() + 16);
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        out << EscapeCharacter (*p);
    return out;
}

// Valid UTF-8 sequences become their characters; any other byte b becomes
// U+DC00 + b, so the parser sees well-formed text and RestoreBytes gets b back.
juce::String DecodeLosslessly (const std::uint8_t* data, std::size_t size)
{
    // One UTF-32 unit per input byte at most, plus the terminator, so the reserve never has to
    // grow.
    std::vector<juce::juce_wchar> chars;
    chars.reserve (size + 1);
    std::size_t i = 0;
    while (i < size)
    {
        const auto b = data[i];
        int length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (length > 1
            && ! IsWellFormedUtf8 (reinterpret_cast<const char*> (data + i), std::min<std::size_t> ((std::size_t) length, size - i)))
            length = 0;
        if (length == 0)
        {
            chars.push_back (kByteStandIn + b);
            ++i;
            continue;
        }
        juce::juce_wchar c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (data[i + (std::size_t) k] & 0x3F);
        // Only a single zero byte decodes to zero, since a well-formed multi-byte sequence can
        // never encode U+0000.
        if (c == 0)
            c = kByteStandIn; // a NUL byte would end the text; the parser rejects the stand-in there
        chars.push_back (c);
        i += (std::size_t) length;
    }
    chars.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (chars.data())));
}

// Letter case is ignored, so "Category" and "CATEGORY" also match.
bool IsTag (const juce::XmlElement& element, const char* tag) { return element.getTagName().equalsIgnoreCase (tag); }

// Text nodes such as the line breaks between items are not counted, so the count matches the
// number of item lines.
int CountChildElements (const juce::XmlElement& element)
{
    int count = 0;
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            ++count;
    return count;
}

juce::String ParsePreset (const juce::XmlElement* element, P37Setting& record, bool positionKeys, const juce::String& mark)
{
    if (element == nullptr)
        return {};

    // The exact count doubles as a duplicate check. With 67 children and one key repeated, some
    // other index is never marked present, so the loop below rejects the element.
    const int children = CountChildElements (*element);
    if ((children != kParameterCount && children != kMicParameterCount) || ! IsTag (*element, "category"))
        return {};

    const auto name = ToValidText (RestoreBytes (element->getAttributeValue (0)));

    const auto& keys = KeysFor (positionKeys);
    std::array<bool, kParameterCount> present {};
    for (auto* child : element->getChildIterator())
    {
        if (child->isTextElement())
            continue;
        // The key is the item's first attribute name. An item whose key is not in the map is
        // skipped, but it still counts as a child, so it costs the element a required index.
        const auto found = keys.find (child->getAttributeName (0));
        if (found == keys.end())
            continue;
        const int index = found->second;
        const auto& p = kParameters[(std::size_t) index];
        const auto value = ParseDecimal (child->getAttributeValue (0));
        // One value out of range, or an unparsable value that gives 0 where the minimum is above
        // 0, rejects the whole preset. The record may already be partly written by then.
        if (value < p.minimum || value > p.maximum)
            return {};
        WriteParameter (record, index, value);
        present[(std::size_t) index] = true;
    }

    // A 17-child element only has to supply the microphone parameters, indices 0..16.
    const int needed = children == kParameterCount ? kParameterCount : kMicParameterCount;
    for (int index = 0; index < needed; ++index)
        if (! present[(std::size_t) index])
            return {};

    // Cut to what the preset file holds: the online list's name is stored with its online
    // suffix, the preset file's as it is, its suffix kept at its end.
    if (! positionKeys)
        return FitNameForWriting (name, mark) + mark;
    // Example from a position-key file: the name "Hall" plus the online suffix is cut before the
    // suffix if need be, and then gets the suffix and the import mark. A name without the suffix
    // is cut on its own and gets only the mark.
    const auto suffix = OnlineSuffix();
    if (name.endsWith (suffix))
        return FitNameForWriting (name.dropLastCharacters (suffix.length()), suffix) + suffix + mark;
    return FitNameForWriting (name, {}) + mark;
}
} // namespace

// The reverb and echo ranges are byte ranges, so this tests the stored bytes, not parameter
// values.
bool SendsWholeRecord (const P37Setting& record)
{
    return AnyNonZero (record, kEchoFirst, kEchoEnd) || AnyNonZero (record, kRevFirst, kRevEnd);
}

int ReadParameter (const P37Setting& record, int index)
{
    const auto& p = kParameters[(std::size_t) index];
    const auto* bytes = record.data() + p.offset;
    // The table's isSigned decides the widening: an unsigned byte 0xD0 reads 208, while the same
    // byte in a signed field such as rev:revHsGain reads -48.
    if (p.width == 2)
        return p.isSigned ? (int) ReadS16LE (bytes) : (int) ReadU16LE (bytes);
    return p.isSigned ? (int) static_cast<std::int8_t> (bytes[0]) : (int) bytes[0];
}

juce::String ImportMark() { return juce::String::fromUTF8 ("_导入"); }

juce::String OnlineSuffix (int languageFlag) { return languageFlag == 1 ? juce::String ("_ONLINE") : juce::String::fromUTF8 ("_在线"); }

juce::String OnlineSuffix() { return OnlineSuffix (GetLanguage()); }

juce::File PresetFilePath() { return juce::File (GetSettingDir() + (GetLanguage() == 0 ? "list_new_cn.xml" : "list_new_en.xml")); }

std::size_t WrittenNameBytes (const juce::String& name)
{
    std::size_t bytes = 0;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        bytes += EscapedBytes (*p);
    return bytes;
}

juce::String FitNameForWriting (const juce::String& name, const juce::String& suffix)
{
    // When the suffix alone takes 512 bytes or more, there is no room left for any name, so the
    // result is empty.
    const auto suffixBytes = WrittenNameBytes (suffix);
    if (suffixBytes >= kMaxWrittenNameBytes)
        return {};
    const auto room = kMaxWrittenNameBytes - suffixBytes;
    std::size_t used = 0;
    const auto start = name.getCharPointer();
    for (auto p = start; ! p.isEmpty(); ++p)
    {
        used += EscapedBytes (*p);
        // The cut happens before the character that would overflow, so a multi-byte character or a
        // reference is never split. For example, with the 7-byte suffix "_ONLINE" the room is 505
        // bytes, so a 600-letter ASCII name keeps its first 505 letters.
        if (used > room)
            return juce::String (start, p);
    }
    return name;
}

juce::String PresetToXml (const juce::String& name, const P37Setting& record)
{
    juce::String text;
    text << "<category description=\"" << EscapeName (name) << "\">\r\n";

    // Only the stored bytes are tested. A record whose reverb and echo bytes are all zero writes
    // just its 17 microphone items, which the reader takes as a microphone-only preset.
    const bool reverb = AnyNonZero (record, kRevFirst, kRevEnd);
    const bool echo = AnyNonZero (record, kEchoFirst, kEchoEnd);
    for (int index = 0; index < kParameterCount; ++index)
    {
        if (index >= kMicParameterCount && index < kRevParameterEnd && ! reverb)
            continue;
        if (index >= kRevParameterEnd && ! echo)
            continue;
        // Items are keyed by position, "para" plus index + 1, which is why the local file is read
        // with position keys.
        text << "<item para" << (index + 1) << "=\"" << ReadParameter (record, index) << "\"/>\r\n";
    }

    text << "</category>\r\n";
    return text;
}

juce::String PresetFileText (const PresetList& listA)
{
    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         << "<effect_d8ido_list>\r\n";
    // The count is bounded by the list, the file's 2048-record limit and the record array, so a
    // short record array is never indexed past its end.
    const int count = std::min ({ listA.size(), kListACapacity, listA.capacity() });
    for (int i = 0; i < count; ++i)
        text << PresetToXml (listA.names[i], listA.records[(std::size_t) i]);
    text << "</effect_d8ido_list>\r\n";
    return text;
}

bool SaveLocalPresetList (const PresetList& listA)
{
    // An empty list returns false and leaves the existing file untouched.
    if (listA.size() == 0)
        return false;

    // Replaced whole, so a failed write keeps the previous list instead of none.
    const auto text = PresetFileText (listA);
    // The byte count comes from the same string whose UTF-8 pointer is passed, so the two agree.
    const auto result = platform::ReplaceFileContent (PresetFilePath(), text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (result.failed())
        juce::Logger::writeToLog ("preset file not written: " + result.getErrorMessage());
    return result.wasOk();
}

namespace
{
// A null flag means the read cannot be stopped.
bool Stopped (const StopFlag* stop) { return stop != nullptr && stop->load(); }
} // namespace

CheckedXml CheckXmlBytes (const void* data, std::size_t size, std::size_t maxBytes, std::size_t maxParts)
{
    auto* bytes = static_cast<const std::uint8_t*> (data);
    // A UTF-8 byte-order mark is dropped before the size check and the decoding, so it never
    // reaches the parser as a character.
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        bytes += 3;
        size -= 3;
    }
    // An empty document, or one holding only a byte-order mark, gives an empty text and no
    // refusal, which callers treat as nothing read with nothing logged.
    if (size == 0)
        return {};
    if (size > std::min (maxBytes, safe_xml::kMaxBytes))
        return { {}, "larger than the panel reads" };

    // The bytes are capped above; stand-ins for stray bytes take more than one byte each
    // in the text, so the guard does not cap the text's size again.
    CheckedXml checked { DecodeLosslessly (bytes, size), nullptr };
    const auto utf8 = checked.text.toRawUTF8();
    checked.refusal = safe_xml::WhyRefused (utf8, std::strlen (utf8), false, maxParts);
    if (checked.refusal != nullptr)
        checked.text = {};
    return checked;
}

std::unique_ptr<juce::XmlElement> ParseXmlBytes (const void* data, std::size_t size, const char* what, std::size_t maxBytes,
                                                 std::size_t maxParts, const StopFlag* stop)
{
    const auto checked = CheckXmlBytes (data, size, maxBytes, maxParts);
    // The stop is checked only after the guard has run, because the check itself cannot be
    // interrupted.
    if (Stopped (stop))
        return {};
    if (checked.refusal != nullptr)
    {
        safe_xml::LogRefusal (what, checked.refusal);
        return {};
    }
    if (checked.text.isEmpty())
        return {};
    // JUCE gives null here when the text is not well-formed XML.
    return juce::XmlDocument::parse (checked.text);
}

std::unique_ptr<juce::XmlElement> LoadXmlFile (const juce::String& path, const StopFlag* stop)
{
    // A relative path is refused at once, so the result never depends on the current working
    // directory.
    if (! juce::File::isAbsolutePath (path))
        return {};

    // A bounded read, whatever size the folder reports.
    const juce::File file (path);
    const auto in = platform::OpenRegularFileForReading (file);
    if (in == nullptr)
    {
        // The log line is written only for something that exists but is not a regular file, such
        // as a folder; a missing file gives nothing, quietly.
        if (file.exists() && ! platform::IsRegularFile (file))
            safe_xml::LogRefusal ("preset file", "not a regular file");
        return {};
    }
    juce::MemoryBlock data;
    // Asking for one byte past the limit tells an oversized file apart from one exactly at it. A
    // file of 5 MiB reads whole, while one byte more is refused.
    if (in->readIntoMemoryBlock (data, (ssize_t) kMaxPresetFileBytes + 1) > kMaxPresetFileBytes)
    {
        safe_xml::LogRefusal ("preset file", "larger than the panel reads");
        return {};
    }
    if (data.getSize() == 0 || Stopped (stop))
        return {};
    return ParseXmlBytes (data.getData(), data.getSize(), "preset file", kMaxPresetFileBytes, kMaxPresetFileParts, stop);
}

bool IsUsablePresetListRoot (const juce::XmlElement& element)
{
    return IsTag (element, "effect_d8ido_list") && CountChildElements (element) > 0;
}

namespace
{
/** Refills list A from the record elements under the root, in order, up to its capacity.
    `accept` parses one element into the record and gives the name to store it under, or
    an empty name to pass over it. */
template <typename Accept>
void FillList (const juce::XmlElement& root, PresetList& listA, Accept&& accept, const StopFlag* stop = nullptr)
{
    // Only the names are cleared. Records past the new size keep old bytes, but size() counts
    // names, so those records are never read.
    listA.names.clear();
    const int capacity = std::min (kListACapacity, listA.capacity());
    for (auto* child : root.getChildIterator())
    {
        if (Stopped (stop))
        {
            // A stopped read leaves list A empty, never half filled.
            listA.names.clear();
            return;
        }
        if (child->isTextElement())
            continue;
        P37Setting record {};
        const auto name = accept (child, record);
        if (name.isEmpty())
            continue;
        // The slot is written before the name is added, so entry i of the names and records always
        // belong together.
        listA.records[(std::size_t) listA.size()] = record;
        listA.names.add (name);
        // Once the list is full, any remaining children are never parsed.
        if (listA.size() >= capacity)
            break;
    }
}
} // namespace

bool LoadLocalPresetList (PresetList& listA, const std::function<void()>& merge, const StopFlag* stop)
{
    const auto root = LoadXmlFile (PresetFilePath().getFullPathName(), stop);
    if (root == nullptr || ! IsUsablePresetListRoot (*root) || Stopped (stop))
        return false;

    const auto mark = ImportMark();
    const auto suffix = OnlineSuffix();
    FillList (
        *root,
        listA,
        [&] (const juce::XmlElement* child, P37Setting& record) {
            // A non-empty result always ends with the import mark, so the test passes every
            // accepted preset. Cutting mark.length() characters off restores the stored name.
            const auto text = ParsePresetByPara (child, record);
            if (! text.contains (mark))
                return juce::String();
            const auto name = text.dropLastCharacters (mark.length());
            // Only names that carry the online suffix are taken back from the local file; any
            // other preset in it is passed over.
            return name.contains (suffix) ? name : juce::String();
        },
        stop);
    if (Stopped (stop))
        return false;

    // merge runs only after at least one preset was taken and the read was not stopped.
    if (listA.size() > 0 && merge)
        merge();
    return true;
}

juce::String ParsePresetByPara (const juce::XmlElement* element, P37Setting& record)
{
    return ParsePreset (element, record, true, ImportMark());
}

juce::String ParsePresetByKey (const juce::XmlElement* element, P37Setting& record)
{
    return ParsePreset (element, record, false, OnlineSuffix());
}

int FillFromOnlineDocument (const juce::XmlElement& root, PresetList& listA)
{
    const auto suffix = OnlineSuffix();
    // A non-empty name from ParsePresetByKey already ends with the suffix, so this test passes
    // over just the rejected elements.
    FillList (root, listA, [&] (const juce::XmlElement* child, P37Setting& record) {
        const auto name = ParsePresetByKey (child, record);
        return name.contains (suffix) ? name : juce::String();
    });

    // The file is rewritten once per document, not once per preset; an online document yielding
    // nothing leaves the local file as it was.
    if (listA.size() > 0)
        SaveLocalPresetList (listA);
    return listA.size();
}

std::string RestoreBytes (const juce::String& text)
{
    std::string bytes;
    bytes.reserve (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Only U+DC80..U+DCFF, the range DecodeLosslessly produces for stray bytes, become single
        // bytes again.
        if (c >= kByteStandIn + 0x80 && c <= kByteStandIn + 0xFF)
        {
            bytes.push_back (static_cast<char> (c - kByteStandIn));
            continue;
        }
        // Four bytes are enough for any character's UTF-8 form.
        char encoded[4];
        juce::CharPointer_UTF8 out (encoded);
        const auto before = out.getAddress();
        out.write (c);
        bytes.append (before, out.getAddress());
    }
    return bytes;
}

bool IsWellFormedUtf8 (const char* text, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text);
    std::size_t i = 0;
    while (i < length)
    {
        const auto b = bytes[i];
        if (b < 0x80)
        {
            ++i;
            continue;
        }
        // The second byte's range rules out overlong forms, surrogates and code points
        // above U+10FFFF; later bytes are plain continuation bytes.
        int more = 0;
        // The bounds of the second byte; their defaults admit any continuation byte.
        std::uint8_t low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            more = 1;
        else if (b == 0xE0)
            more = 2, low = 0xA0;
        else if (b == 0xED)
            more = 2, high = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF)
            more = 2;
        else if (b == 0xF0)
            more = 3, low = 0x90;
        else if (b == 0xF4)
            more = 3, high = 0x8F;
        else if (b >= 0xF1 && b <= 0xF3)
            more = 3;
        else
            return false;

        // There must be `more` bytes after the lead byte within the length. A sequence cut by the
        // end gives false, not a read past it.
        if (i + (std::size_t) more >= length)
            return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if (bytes[i + (std::size_t) k] < 0x80 || bytes[i + (std::size_t) k] > 0xBF)
                return false;
        i += (std::size_t) more + 1;
    }
    return true;
}

// The data pointer and size keep any embedded zero bytes in the input; a zero byte only cuts the
// text in GbkToUtf8's GB18030 path.
juce::String ToValidText (const std::string& bytes) { return GbkToUtf8 (bytes.data(), (int) bytes.size()); }

juce::String GbkToUtf8 (const char* bytes, int length)
{
    // A null pointer or a zero or negative length gives empty text, without calling the converter.
    if (bytes == nullptr || length <= 0)
        return {};
    if (IsWellFormedUtf8 (bytes, (std::size_t) length))
        return juce::String::fromUTF8 (bytes, length);

    const auto converted = platform::Gb18030ToUtf8 (bytes, (std::size_t) length);
    if (! converted.has_value())
        return {};
    // The text ends at its first zero byte, as a C string would.
    const auto end = converted->find ('\0');
    // Example: a conversion holding "A", a zero byte and then "B" gives the text "A".
    return juce::String::fromUTF8 (converted->data(), (int) (end == std::string::npos ? converted->size() : end));
}

std::int64_t ParseDecimal (const juce::String& text)
{
    // INT_MAX + 2 lies past int on both sides once negated: -(INT_MAX + 2) is one below INT_MIN.
    // So a saturated number fails every range check in the table.
    constexpr std::int64_t limit = std::int64_t (std::numeric_limits<int>::max()) + 2;
    auto p = text.getCharPointer();
    // Skips space and \t through \r, the C white-space set.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    std::int64_t magnitude = 0;
    // Stops at the first non-digit, so "  -12abc" gives -12. An empty text, or a lone sign, gives
    // 0.
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = std::min (limit, magnitude * 10 + (*p - '0'));
    return negative ? -magnitude : magnitude;
}
} // namespace presets
