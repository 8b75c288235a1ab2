#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <memory>

/** The window settings: the framework's properties file ("olvanqPanel.settings" in the
    config folder), outside XML like any other. It is checked by the XML guard before the
    framework reads it, and read once; whatever it admits, the framework writes back in a
    form it admits again. */
namespace window_settings
{
/** The panel writes about 150 bytes here: the window's place, and a plug-in list only when
    a file held one before (the panel knows no plug-in format that would find one, so its
    own list stays empty). This holds a list of about 70 entries as the framework writes
    them, and the worst file it admits costs the start a few milliseconds. */
constexpr std::size_t kMaxBytes = 32u << 10;
/** Elements, attributes and texts: the framework files each value, and each entry of a
    plug-in list stored in one, with a search through those it already holds. */
constexpr std::size_t kMaxParts = 4096;
/** The framework reads this much of the file first, for the root element's start tag, and
    reads nothing more when the tag does not end within it. */
constexpr std::size_t kRootBytes = 8192;

/** Where the panel keeps its window settings: "olvanqPanel.settings" in `folder`. */
juce::PropertiesFile::Options OptionsIn (const juce::File& folder);

/** The settings of `options`' file, read by the framework once. Before that, the
    temporary files of saves killed halfway are removed (RemoveLeftoverSaves), and a file
    WhyFileRefused refuses is removed with one log line, so the framework starts from its
    defaults as for a malformed file. After it, each value the framework's next save would
    parse unsafely, or write in a form WhyFileRefused refuses, is left out with one log
    line; when the values together would be written so, the file is removed as above. */
std::unique_ptr<juce::PropertiesFile> Open (const juce::PropertiesFile::Options& options);

/** Removes the files a save of `settingsFile` leaves beside it when killed before it
    renames its temporary file into place ("<name>_temp<hex>.<suffix>", as
    juce::TemporaryFile names them); nothing else. Returns how many it removed. */
int RemoveLeftoverSaves (const juce::File& settingsFile);

/** Why the framework must not read these bytes as the settings, or nullptr. Refused: more
    than kMaxBytes, text that is not UTF-8 XML (the framework also reads binary forms,
    which the panel never writes), what the XML guard refuses with kMaxParts (but for
    characters beyond U+10FFFF, left to the values' check), an element right after text in
    the same element (the framework's one-line writer, which reads every value stored as
    an element, dereferences a null pointer on it), and a root start tag that does not end
    within the first kRootBytes (the framework would read no setting, and say nothing). */
const char* WhyFileRefused (const void* data, std::size_t size);

/** Why the file the framework writes for these values would be refused at the next start,
    or nullptr; with `key` and `element`, as if setValue (key, &element) had been called
    first. */
const char* WhyWrittenFormRefused (const juce::StringPairArray& values, const juce::String& key = {},
                                   const juce::XmlElement* element = nullptr);
} // namespace window_settings
