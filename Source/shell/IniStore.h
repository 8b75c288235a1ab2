#pragma once

#include <juce_core/juce_core.h>

#include <string>

#include "shell/IniText.h"

// A small INI reader and writer that keeps every byte it does not change: other
// sections, odd lines and non-UTF-8 text survive a write untouched. Each read loads
// the file afresh and each write rewrites it whole (through a temporary file).

/** The file's bytes as text: a UTF-8 byte-order mark is dropped, a UTF-16 file with a
    byte-order mark becomes UTF-8, any other bytes stay as they are. Empty when missing. */
std::string LoadIniText (const juce::File& file);

juce::String ReadIniString (const juce::String& section, const juce::String& key, const juce::String& defaultValue, const juce::File& file);
int ReadIniInt (const juce::String& section, const juce::String& key, int defaultValue, const juce::File& file);

/** Sets one key, saying why when it fails. Fails, leaving the file as it was, when the
    file exists but cannot be read, or when the new text cannot be written in full.
    Writes nothing when the file already holds the new text; writes through a symbolic
    link to its target. WriteIniString and WriteIniInt return the same as a bool. */
juce::Result WriteIniStringWithResult (const juce::String& section, const juce::String& key, const juce::String& value,
                                       const juce::File& file);
bool WriteIniString (const juce::String& section, const juce::String& key, const juce::String& value, const juce::File& file);
bool WriteIniInt (const juce::String& section, const juce::String& key, int value, const juce::File& file);

// The same on the panel's own "set.ini" in the settings folder. A failed write is logged
// with its reason, once per run of failures.
int ReadSetIniInt (const juce::String& section, const juce::String& key, int defaultValue);
void WriteSetIniInt (const juce::String& section, const juce::String& key, int value);
void WriteSetIniString (const juce::String& section, const juce::String& key, const juce::String& value);
