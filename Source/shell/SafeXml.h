#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

/** The one gate for XML that comes from outside the panel (downloaded lists, the preset
    file, the hot-key maps, the window settings): a document is checked before JUCE's
    parser sees it, and one that JUCE 7.0.5's parser cannot handle safely, or not in time
    growing linearly with its size, is refused like a document that is not well formed.
    JUCE's parser recurses once per nesting level, expands entities from a document type
    declaration without bound, never returns on an instruction followed by text inside an
    element, and reads past the end of a text that stops inside a hexadecimal character
    reference. It also copies an attribute's value read so far at each reference in it,
    and puts every attribute name into a global sorted pool that moves along at each new
    name. None of the panel's documents needs a declaration, deep nesting, an instruction
    inside an element, long names, long values with references or many attribute names. */
namespace safe_xml
{
/** Larger documents are refused without being looked at. */
constexpr std::size_t kMaxBytes = 16u << 20;
/** The panel's documents nest at most four deep. */
constexpr int kMaxDepth = 16;
/** Elements, attributes and texts together: each costs the parser about a hundred bytes,
    so this bounds what a document can make it allocate. The largest of the panel's
    documents (a preset list) holds about 130 per preset. */
constexpr std::size_t kMaxParts = 1u << 20;
/** The window settings hold three values; the framework files each value, and each entry
    of a plug-in list stored in one, with a search through those it already holds. */
constexpr std::size_t kMaxSettingsParts = 4096;
/** Element and attribute names: the panel's are at most 20 characters. */
constexpr std::size_t kMaxNameBytes = 256;
/** Different attribute names in one document: the panel's documents use at most 50. */
constexpr std::size_t kMaxAttributeNames = 1024;
/** An attribute value holding a reference, between its quotes: the parser's copying then
    costs less than a tenth of this in bytes for each byte of it. The framework writes a character
    outside ASCII as a reference of up to ten bytes, so this holds 400 such characters
    and more; the panel's names are at most a few dozen. A value without references is
    read in one piece, whatever its length. */
constexpr std::size_t kMaxReferencedValueBytes = 4096;

/** Why the parser must not see this UTF-8 text (the bytes up to `size` or the first
    zero byte, whichever comes first, as JUCE would see them), or nullptr when it may.
    Refused: a byte sequence that is not whole UTF-8, more than kMaxBytes (unless `capSize`
    is false), more than `maxParts`, any "<!DOCTYPE" or "<!ENTITY" (letter case ignored),
    elements nested deeper than kMaxDepth, an instruction inside an element, a reference
    that is not "&name;", "&#digits;" or "&#xhex;" (one cut off by the end of the text
    included), a name longer than kMaxNameBytes, more than kMaxAttributeNames different
    attribute names, an attribute value holding a reference that is longer than
    kMaxReferencedValueBytes, and markup outside the plain forms the panel's documents
    use: a tag is '<' then an ASCII name, ASCII blanks and quoted attributes; comments and
    CDATA as usual; nothing is looked at after the root element ends. */
const char* WhyRefused (const char* utf8, std::size_t size, bool capSize = true, std::size_t maxParts = kMaxParts);

/** Logs one line saying that the document named `what` was refused and why. */
void LogRefusal (const char* what, const char* reason);
} // namespace safe_xml

/** Parses a document with JUCE's parser when safe_xml::WhyRefused lets it; otherwise
    logs the refusal once, naming the document `what`, and returns none, as for a
    document that is not well formed. */
std::unique_ptr<juce::XmlElement> ParseXmlSafely (const juce::String& text, const char* what = "XML document");

/** The whole content of an outside file, or false (logged once, naming it `what`) when it
    is not a regular file or holds more than safe_xml::kMaxBytes; false without a log
    line when it is missing or cannot be read. */
bool LoadOutsideFile (const juce::File& file, juce::MemoryBlock& data, const char* what);

/** Checks the framework's properties file (the window settings) before a PropertiesFile
    loads it, and removes it when refused (logged once): the framework then starts from
    its defaults, as it does for a malformed file, and writes a fresh file on its next
    save. Refused besides what the guard refuses: anything but a regular file, text that
    is not UTF-8 (the panel writes XML only, while the framework would also read its
    binary forms), more than kMaxSettingsParts, and a stored value that JUCE would read as
    XML (markup first, after blanks) when the guard refuses it, unless JUCE's parser stops
    where the guard did, as on any malformed text (the framework parses every value again
    when it saves). Anything else is left to the framework. */
void DropRefusedSettingsFile (const juce::File& file);
