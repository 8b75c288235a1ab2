#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <string_view>

/** The one gate for XML that comes from outside the panel (downloaded lists, the preset
    file, the hot-key maps, the window settings): a document is checked before JUCE's
    parser sees it, and one that JUCE 7.0.5's parser cannot handle safely, or not in time
    growing linearly with its size, is refused like a document that is not well formed.
    JUCE's parser recurses once per nesting level, expands entities from a document type
    declaration without bound, never returns on an instruction followed by text inside an
    element, and reads past the end of a text that stops inside a hexadecimal character
    reference. It also copies an attribute's value read so far at each reference in it,
    puts every element's and attribute's name into a global sorted pool that moves along at
    each new name, and looks up a reference to an undeclared entity as an external one.
    None of the panel's documents needs a declaration, deep nesting, an instruction inside
    an element, long names, long values with references, many different names or entities
    beyond the five XML declares itself. */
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
/** Element and attribute names: the panel's, and the framework's in the window settings,
    are at most 20 characters. JUCE's parser looks every name up in its global pool, a
    search whose comparisons run along the name, so a longer bound makes a document of
    long names that share a beginning slower to read per byte than any other. */
constexpr std::size_t kMaxNameBytes = 64;
/** Different names, of elements and attributes together, in one document: the panel's
    documents use at most about 70 (a preset list: a few element names and one attribute
    name for each parameter). */
constexpr std::size_t kMaxNames = 1024;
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
    that is not "&#digits;", "&#xhex;" (naming a character of Unicode) or one of "&amp;",
    "&lt;", "&gt;", "&quot;" and "&apos;" (one cut off by the end of the text included),
    a name longer than kMaxNameBytes, more than kMaxNames different names, an attribute
    value holding a reference that is longer than kMaxReferencedValueBytes, and markup
    outside the plain forms the panel's documents use: a tag is '<' then an ASCII name,
    ASCII blanks and quoted attributes; comments and CDATA as usual; nothing is looked at
    after the root element ends. UTF-8 is as RFC 3629 bounds it: no character beyond
    U+10FFFF. */
const char* WhyRefused (const char* utf8, std::size_t size, bool capSize = true, std::size_t maxParts = kMaxParts);

/** What WhyRefused finds, with what a reader that goes on to JUCE's parser may want to
    know besides. */
struct Scan
{
    /** Why the parser must not see the text, or nullptr when it may. */
    const char* why = nullptr;
    /** When refused: whether JUCE's parser would stop at the same place too, as on any
        malformed document, with everything before it admitted (the text ends before the
        document does, or no element can begin where the root should). */
    bool juceStopsThere = false;
    /** Where the root element's start tag ends, in bytes from the start of the text (the
        framework reads only a first piece of a file to look at the root); 0 when no root
        element was found. */
    std::size_t rootStartTagEnd = 0;
    /** The root element's name, in the text scanned; empty when no root element was found. */
    std::string_view rootName;
    /** Refused only for characters beyond U+10FFFF. JUCE's parser reads each as one
        character, which its writer puts out as a reference that no reader takes: a reader
        that keeps the parts it reads apart may leave out just those that hold one. */
    bool onlyBeyondUnicode = false;
    /** Whether an element directly follows a text (or CDATA) among one element's children.
        JUCE's writer, asked for one line, writes such an element as if on lines of their
        own, and passes a null line break to the stream when it comes to one: a reader
        that hands parsed outside XML to that writer must refuse it. */
    bool textThenElement = false;
};
Scan ScanText (const char* utf8, std::size_t size, bool capSize = true, std::size_t maxParts = kMaxParts);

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
