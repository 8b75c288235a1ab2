#include "shell/IniStore.h"
#include "platform/AtomicFile.h"
#include "shell/AppPaths.h"

#include <cstring>

namespace ini_text
{
namespace
{
struct Lookup
{
    bool sectionFound = false;
    size_t bodyStart = 0;
    size_t sectionEnd = 0;
    bool keyFound = false;
    size_t valueStart = 0;
    size_t lineEnd = 0;
};

// The header is searched anywhere in the text and the first occurrence counts; the
// section runs to the first line that starts with "[". An entry must begin a line
// (or follow the header on its own line). Files written by earlier versions rely on
// exactly these rules.
Lookup lookUp (const std::string& text, const std::string& section, const std::string& key)
{
    Lookup result;
    const auto header = "[" + section + "]";
    const auto headerPos = text.empty() ? std::string::npos : text.find (header);

    if (headerPos == std::string::npos)
        return result;

    result.sectionFound = true;
    result.bodyStart = headerPos + header.size();

    const auto nextHeader = result.bodyStart >= text.size() ? std::string::npos : text.find ("\n[", result.bodyStart);
    result.sectionEnd = nextHeader == std::string::npos ? text.size() : nextHeader;

    const auto pattern = key + "=";
    size_t searchFrom = result.bodyStart;

    for (;;)
    {
        const auto found = text.find (pattern, searchFrom);

        if (found == std::string::npos || found >= result.sectionEnd)
            return result;

        if (found == result.bodyStart || text[found - 1] == '\r' || text[found - 1] == '\n')
        {
            result.keyFound = true;
            result.valueStart = found + pattern.size();
            const auto lineFeed = text.find ('\n', found);
            result.lineEnd = (lineFeed != std::string::npos && lineFeed < result.sectionEnd) ? lineFeed : result.sectionEnd;

            if (result.lineEnd < result.valueStart)
                result.lineEnd = result.valueStart;

            return result;
        }

        searchFrom = found + 1;

        if (searchFrom >= result.sectionEnd)
            return result;
    }
}
} // namespace

bool FindValue (const std::string& text, const std::string& section, const std::string& key, std::string& value)
{
    const auto found = lookUp (text, section, key);

    if (! found.keyFound)
        return false;

    value = text.substr (found.valueStart, found.lineEnd - found.valueStart);

    while (! value.empty() && (value.back() == '\t' || value.back() == '\r' || value.back() == ' '))
        value.pop_back();

    return true;
}

std::string WithEntry (const std::string& text, const std::string& section, const std::string& key,
                       const std::string& value)
{
    const auto found = lookUp (text, section, key);
    const auto newLine = "\n" + key + "=" + value;

    if (! found.sectionFound)
    {
        auto result = text;

        if (! result.empty() && result.back() != '\n')
            result += '\n';

        return result + "[" + section + "]" + newLine + "\n";
    }

    if (found.keyFound)
    {
        // The write owns the value up to its line's first CR: in a file whose lines end in
        // a bare CR, the "line" up to the next LF would take the following lines with it.
        const auto cr = text.find ('\r', found.valueStart);
        const auto valueEnd = cr != std::string::npos && cr < found.lineEnd ? cr : found.lineEnd;
        return text.substr (0, found.valueStart) + value + text.substr (valueEnd);
    }

    auto insertAt = found.sectionEnd;

    if (found.bodyStart < found.sectionEnd)
        while (insertAt > found.bodyStart && (text[insertAt - 1] == '\r' || text[insertAt - 1] == '\n'))
            --insertAt;

    return text.substr (0, insertAt) + newLine + "\r\n" + text.substr (insertAt);
}

std::string WithCrLf (const std::string& text)
{
    std::string result;
    result.reserve (text.size() + text.size() / 16);

    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            result += '\r';

        result += text[i];
    }

    return result;
}
} // namespace ini_text

namespace
{
std::string toBytes (const juce::String& s)
{
    return s.toStdString();
}

bool existsButUnreadable (const juce::File& file)
{
    if (! file.exists())
        return false;

    if (! file.existsAsFile())
        return true;

    juce::FileInputStream in (file);
    return ! in.openedOk();
}

// A text that starts with the bytes of a UTF-16 byte-order mark would be read back as
// UTF-16; a UTF-8 mark in front keeps it UTF-8 (and is dropped again when read).
std::string withSafeStart (std::string bytes)
{
    const auto startsWith = [&bytes] (unsigned char a, unsigned char b) { return bytes.size() >= 2 && (unsigned char) bytes[0] == a && (unsigned char) bytes[1] == b; };

    if (startsWith (0xFF, 0xFE) || startsWith (0xFE, 0xFF))
        bytes.insert (0, "\xEF\xBB\xBF");

    return bytes;
}

bool sameAsFile (const juce::File& file, const std::string& bytes)
{
    juce::MemoryBlock current;
    return file.existsAsFile() && file.loadFileAsData (current) && current.getSize() == bytes.size()
           && std::memcmp (current.getData(), bytes.data(), bytes.size()) == 0;
}

juce::File setIniFile()
{
    return juce::File (GetSettingDir() + "set.ini");
}
} // namespace

std::string LoadIniText (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data.getData());
    const auto size = data.getSize();

    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return std::string (reinterpret_cast<const char*> (bytes) + 3, size - 3);

    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return juce::String::createStringFromData (bytes, static_cast<int> (size)).toStdString(); // by its byte-order mark

    return std::string (reinterpret_cast<const char*> (bytes), size);
}

juce::String ReadIniString (const juce::String& section, const juce::String& key,
                            const juce::String& defaultValue, const juce::File& file)
{
    const auto text = LoadIniText (file);

    if (text.empty())
        return defaultValue;

    std::string value;

    if (! ini_text::FindValue (text, toBytes (section), toBytes (key), value) || value.empty())
        return defaultValue;

    return juce::String::fromUTF8 (value.data(), static_cast<int> (value.size()));
}

int ReadIniInt (const juce::String& section, const juce::String& key, int defaultValue, const juce::File& file)
{
    const auto value = ReadIniString (section, key, {}, file);
    return value.isEmpty() ? defaultValue : value.getIntValue();
}

juce::Result WriteIniStringWithResult (const juce::String& section, const juce::String& key,
                                       const juce::String& value, const juce::File& file)
{
    // Rebuilding a file we could not read would throw away everything else in it.
    if (existsButUnreadable (file))
        return juce::Result::fail ("cannot read the file");

    const auto text = ini_text::WithEntry (LoadIniText (file), toBytes (section), toBytes (key), toBytes (value));
    const auto bytes = withSafeStart (ini_text::WithCrLf (text));

    // Nothing to do when the file already holds these bytes: no needless disk writes.
    if (sameAsFile (file, bytes))
        return juce::Result::ok();

    const auto folder = platform::ResolveLinks (file).getParentDirectory();

    if (! folder.isDirectory() && ! folder.createDirectory())
        return juce::Result::fail ("cannot create the folder " + folder.getFullPathName());

    return platform::ReplaceFileContent (file, bytes.data(), bytes.size());
}

bool WriteIniString (const juce::String& section, const juce::String& key,
                     const juce::String& value, const juce::File& file)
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
