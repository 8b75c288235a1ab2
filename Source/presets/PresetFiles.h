#pragma once
// Custom effect presets as XML: the parameter table shared by the preset file
// (keys para1..para67) and the online list document (keys such as "mic:fxVol"), the
// readers that accept or reject one preset, the writer of the preset file and the
// conversion of preset names that are not UTF-8. No user interface here: the page
// that owns the lists hands them in, and is reached back through a callback.

#include "engine/ParaBlocks.h"
#include "shell/SafeXml.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace presets
{
constexpr int kParameterCount = 67;
constexpr int kMicParameterCount = 17;
constexpr int kListACapacity = 2048;
constexpr int kListBCapacity = 1024;
constexpr int kCombinedCapacity = kListACapacity + kListBCapacity;

/** The longest name the preset file holds, in the form it is written there (escaped, with
    its online suffix). A longer name is cut to fit, whole characters at a time and keeping
    the suffix, when a reader accepts it: the XML guard refuses a document whose values
    with references are long, so a longer name would be written into a file that the next
    start could not read. The preset box shows a few dozen characters of a name. */
constexpr std::size_t kMaxWrittenNameBytes = 512;

/** The longest record the preset file holds: its category line with the longest name, the
    67 item lines with the longest value each parameter admits, and its end line. */
constexpr std::size_t kMaxRecordBytes = 23 + kMaxWrittenNameBytes + 4 + 1499 + 13;

/** What the panel reads of the preset file: the largest file it writes is its header and
    end line (83 bytes) and kListACapacity records of at most kMaxRecordBytes, about
    4.2 MB, and a preset takes 136 parts (its element and name, each item and its value).
    A larger file, or one of more parts, is refused whole with one log line. The bounds sit
    a quarter above the largest file the panel writes, so that the worst document they
    admit costs about one and a half times what that file costs to read
    (tests/pages/saved_files_bench.cpp). */
constexpr std::size_t kMaxPresetFileBytes = 5u << 20;
constexpr std::size_t kMaxPresetFileParts = 348 * 1024;

struct Parameter
{
    const char* namedKey;
    int offset; // first byte in the 98-byte P37Setting
    int width;  // 1 or 2 bytes, little-endian
    bool isSigned;
    int minimum;
    int maximum;
};

/** Parameter n (1..67) is entry n - 1; its position key is "para" + n. */
extern const std::array<Parameter, kParameterCount> kParameters;

/** Whether a record goes to the device whole: its echo or its reverb block holds a
    non-zero byte. Otherwise only its microphone block is sent. */
bool SendsWholeRecord (const P37Setting& record);

/** The value parameter n - 1 holds in the record, signed or not as its type says. */
int ReadParameter (const P37Setting& record, int index);

/** An ordered list of preset names with a record beside each; the record array has a
    fixed capacity and entry i of both belongs together. */
struct PresetList
{
    explicit PresetList (int capacityToUse) : records (static_cast<std::size_t> (capacityToUse)) {}

    int capacity() const noexcept { return static_cast<int> (records.size()); }
    int size() const noexcept { return names.size(); }

    juce::StringArray names;
    std::vector<P37Setting> records;
};

// The marks appended to accepted names.
juce::String ImportMark();                    // "_导入"
juce::String OnlineSuffix (int languageFlag); // "_ONLINE" (1) or "_在线" (0)
juce::String OnlineSuffix();                  // for the current language

/** The setting folder's "list_new_cn.xml" (language 0) or "list_new_en.xml" (1). */
juce::File PresetFilePath();

/** The name cut so that its written form, with `suffix` after it, takes at most
    kMaxWrittenNameBytes; the name itself when it fits. */
juce::String FitNameForWriting (const juce::String& name, const juce::String& suffix);

/** The bytes the name takes in the preset file, escaped. */
std::size_t WrittenNameBytes (const juce::String& name);

/** One `category` element with its item lines, CR LF after each line. */
juce::String PresetToXml (const juce::String& name, const P37Setting& record);

/** The whole preset file for the first min(count, 2048) entries. */
juce::String PresetFileText (const PresetList& listA);

/** Writes list A to the preset file (nothing when it has no name). The file is replaced
    as a whole through a temporary file and a rename, so a failed write keeps the
    previous one.
    Returns whether a file was written. */
bool SaveLocalPresetList (const PresetList& listA);

/** Set by another thread to end a read of the preset file between its steps; the XML
    parse itself runs to its end. A read that stops gives nothing and logs nothing. */
using StopFlag = std::atomic<bool>;

/** The text of an XML document's bytes as JUCE's parser is to read it, or why the XML
    guard (shell/SafeXml.h) refuses it: more than `maxBytes` or `maxParts` (see
    safe_xml::WhyRefused) included. A leading byte-order mark is dropped, and each byte
    that is not UTF-8 becomes a stand-in character that RestoreBytes turns back. Both
    empty when nothing is left of the document. */
struct CheckedXml
{
    juce::String text;
    const char* refusal = nullptr;
};
CheckedXml CheckXmlBytes (const void* data, std::size_t size, std::size_t maxBytes = safe_xml::kMaxBytes,
                          std::size_t maxParts = safe_xml::kMaxParts);

/** Parses the bytes of an XML document as CheckXmlBytes reads them. None when it is
    empty, not well-formed, or refused; a refusal is logged naming the document `what`. */
std::unique_ptr<juce::XmlElement> ParseXmlBytes (const void* data, std::size_t size, const char* what = "XML document",
                                                 std::size_t maxBytes = safe_xml::kMaxBytes, std::size_t maxParts = safe_xml::kMaxParts,
                                                 const StopFlag* stop = nullptr);

/** The root element of the preset file at the path, or none (also for anything but a
    regular file, and for one past kMaxPresetFileBytes or kMaxPresetFileParts, logged once). */
std::unique_ptr<juce::XmlElement> LoadXmlFile (const juce::String& path, const StopFlag* stop = nullptr);

/** Fills list A from the preset file and, when it took a preset, calls merge. Returns
    whether the file was read (a right root with children), even if none was taken; a read
    stopped on the way takes nothing and returns false. */
bool LoadLocalPresetList (PresetList& listA, const std::function<void()>& merge, const StopFlag* stop = nullptr);

/** Reads one preset whose items use the position keys; the name plus the import mark
    when accepted, else an empty text. The record is filled as the items are read. A name
    whose written form is longer than kMaxWrittenNameBytes is cut to fit, before its
    online suffix when it ends with one. */
juce::String ParsePresetByPara (const juce::XmlElement* element, P37Setting& record);

/** The same for the named keys of the online list; the name plus the current language's
    online suffix, the name cut so that both fit kMaxWrittenNameBytes when written. */
juce::String ParsePresetByKey (const juce::XmlElement* element, P37Setting& record);

/** Fills list A from the children of an online list document (at most 2048 presets) and
    rewrites the preset file once when it took any. Returns the number taken. */
int FillFromOnlineDocument (const juce::XmlElement& root, PresetList& listA);

/** True for the root of both documents (its tag, letter case ignored) when it has at
    least one child element. */
bool IsUsablePresetListRoot (const juce::XmlElement& element);

/** The exact bytes of a text that came through ParseXmlBytes. */
std::string RestoreBytes (const juce::String& text);

/** Whether the bytes are well-formed UTF-8. */
bool IsWellFormedUtf8 (const char* bytes, std::size_t length);

/** The bytes as text when they are UTF-8, else their GB18030 reading, else empty. */
juce::String ToValidText (const std::string& bytes);

/** GB18030 bytes as text; bytes already UTF-8 unchanged; empty when inconvertible. */
juce::String GbkToUtf8 (const char* bytes, int length);

/** The reader's number rule: leading C white space, an optional sign, then decimal
    digits up to the first other character (none give 0). Saturates instead of
    wrapping, so a value beyond int can never pass a range check. */
std::int64_t ParseDecimal (const juce::String& text);
} // namespace presets
