#include "shell/IniText.h"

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

std::string WithEntry (const std::string& text, const std::string& section, const std::string& key, const std::string& value)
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

// A text that starts with the bytes of a UTF-16 byte-order mark would be read back as
// UTF-16; a UTF-8 mark in front keeps it UTF-8 (and is dropped again when read).
std::string FileBytes (const std::string& text)
{
    auto bytes = WithCrLf (text);
    const auto startsWith = [&bytes] (unsigned char a, unsigned char b) {
        return bytes.size() >= 2 && (unsigned char) bytes[0] == a && (unsigned char) bytes[1] == b;
    };

    if (startsWith (0xFF, 0xFE) || startsWith (0xFE, 0xFF))
        bytes.insert (0, "\xEF\xBB\xBF");

    return bytes;
}

} // namespace ini_text
