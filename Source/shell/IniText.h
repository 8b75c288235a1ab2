#pragma once

#include <string>

// The text rules of the INI store, on plain bytes: where a section and a key are, what a
// write makes of the text, and the line ends the file gets. No file access, no framework,
// so that they can be tested and fuzzed on their own.

namespace ini_text
{
/** The text after setting one entry, before line ends are normalised. */
std::string WithEntry (const std::string& text, const std::string& section, const std::string& key, const std::string& value);

/** The entry's value, or false when the section or the key is absent. */
bool FindValue (const std::string& text, const std::string& section, const std::string& key, std::string& value);

/** Every LF not preceded by CR becomes CR LF. */
std::string WithCrLf (const std::string& text);

/** The bytes a file gets for the text: CR LF line ends, and a UTF-8 byte-order mark only
    where the text would otherwise start like a UTF-16 one. */
std::string FileBytes (const std::string& text);
} // namespace ini_text
