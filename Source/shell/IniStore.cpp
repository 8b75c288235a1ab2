/*
 * Reads and writes single INI entries in files and leaves the text rules to ini_text. Each read
 * loads and decodes the whole file. Each write decodes the current bytes, sets the entry with
 * WithEntry and turns the text into file bytes with FileBytes. It skips the write when those bytes
 * match the file, makes sure the target's folder exists, and hands the bytes to
 * platform::ReplaceFileContent. The set.ini helpers do the same on one fixed file and log
 * failures.
 */
#include "shell/IniStore.h"
#include "platform/AtomicFile.h"
#include "shell/AppPaths.h"

#include <cstring>

namespace
{
std::string toBytes (const juce::String& s) { return s.toStdString(); }

// The bytes as text: see LoadIniText.
std::string decodeIniBytes (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const unsigned char*> (data.getData());
    const auto size = data.getSize();

    // Example: EF BB BF followed by "[a]" becomes "[a]". The mark that FileBytes puts in front of
    // a text starting like UTF-16 is dropped here again.
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return std::string (reinterpret_cast<const char*> (bytes) + 3, size - 3);

    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return juce::String::createStringFromData (bytes, static_cast<int> (size)).toStdString(); // by its byte-order mark

    // With no mark the bytes stay as they are, so text in any 8-bit encoding reaches the INI rules
    // unchanged.
    return std::string (reinterpret_cast<const char*> (bytes), size);
}

juce::File setIniFile() { return juce::File (GetSettingDir() + "set.ini"); }
} // namespace

std::string LoadIniText (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return {};

    return decodeIniBytes (data);
}

juce::String ReadIniString (const juce::String& section, const juce::String& key, const juce::String& defaultValue, const juce::File& file)
{
    const auto text = LoadIniText (file);

    if (text.empty())
        return defaultValue;

    std::string value;

    // An empty value counts as absent, so "vol=" gives the default.
    if (! ini_text::FindValue (text, toBytes (section), toBytes (key), value) || value.empty())
        return defaultValue;

    return juce::String::fromUTF8 (value.data(), static_cast<int> (value.size()));
}

int ReadIniInt (const juce::String& section, const juce::String& key, int defaultValue, const juce::File& file)
{
    const auto value = ReadIniString (section, key, {}, file);
    // Only an absent or empty value gives the default; "vol=abc" reads as 0 through getIntValue.
    return value.isEmpty() ? defaultValue : value.getIntValue();
}

juce::Result WriteIniStringWithResult (const juce::String& section, const juce::String& key, const juce::String& value,
                                       const juce::File& file)
{
    // The file is read once: the volume slider writes on every step of a drag.
    // Rebuilding a file we could not read would throw away everything else in it.
    juce::MemoryBlock current;
    const bool exists = file.exists();

    if (exists && ! file.loadFileAsData (current))
        return juce::Result::fail ("cannot read the file");

    // A missing file starts from empty text. Setting key k to v in section s then yields the bytes
    // "[s]\r\nk=v\r\n".
    const auto text = ini_text::WithEntry (decodeIniBytes (current), toBytes (section), toBytes (key), toBytes (value));
    const auto bytes = ini_text::FileBytes (text);

    // Nothing to do when the file already holds these bytes: no needless disk writes.
    if (exists && current.getSize() == bytes.size() && std::memcmp (current.getData(), bytes.data(), bytes.size()) == 0)
        return juce::Result::ok();

    // Links are followed first, so the folder created is the one that holds the file actually
    // written.
    const auto folder = platform::ResolveLinks (file).getParentDirectory();

    if (! folder.isDirectory() && ! folder.createDirectory())
        return juce::Result::fail ("cannot create the folder " + folder.getFullPathName());

    return platform::ReplaceFileContent (file, bytes.data(), bytes.size());
}

bool WriteIniString (const juce::String& section, const juce::String& key, const juce::String& value, const juce::File& file)
{
    return WriteIniStringWithResult (section, key, value, file).wasOk();
}

bool WriteIniInt (const juce::String& section, const juce::String& key, int value, const juce::File& file)
{
    return WriteIniString (section, key, juce::String (value), file);
}

int ReadSetIniInt (const juce::String& section, const juce::String& key, int defaultValue)
{
    return ReadIniInt (section, key, defaultValue, setIniFile());
}

void WriteSetIniInt (const juce::String& section, const juce::String& key, int value)
{
    WriteSetIniString (section, key, juce::String (value));
}

void WriteSetIniString (const juce::String& section, const juce::String& key, const juce::String& value)
{
    // The volume slider writes on every step of a drag: one line per run of failures.
    static bool failing = false;
    const auto file = setIniFile();
    const auto result = WriteIniStringWithResult (section, key, value, file);

    if (result.failed() && ! failing)
        juce::Logger::writeToLog ("set.ini: cannot write " + file.getFullPathName() + ": " + result.getErrorMessage());

    failing = result.failed();
}
