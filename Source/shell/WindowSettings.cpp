#include "shell/WindowSettings.h"
#include "platform/FileKinds.h"
#include "shell/SafeXml.h"

#include <cstring>

namespace window_settings
{
namespace
{
constexpr const char* what = "window settings";

bool IsAsciiBlank (unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/** Whether JUCE's parser would read the value as XML: markup first, after what JUCE itself
    takes for blanks (a character beyond ASCII may be one in the locale). */
bool BeginsWithMarkup (const juce::String& value)
{
    auto first = value.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*first))
        ++first;
    return *first == '<';
}

/** The framework's save parses every value, to store one that reads as XML as an element:
    why its parser must not see this one, or nullptr. A value JUCE finds malformed before
    anything it could not handle is only not XML, and is stored as text. */
const char* WhyParseRefused (const juce::String& value)
{
    if (! BeginsWithMarkup (value))
        return nullptr;
    const auto* utf8 = value.toRawUTF8();
    const auto scan = safe_xml::ScanText (utf8, std::strlen (utf8), true, kMaxParts);
    return scan.juceStopsThere ? nullptr : scan.why;
}

/** The element the framework's save writes for one value (PropertiesFile::saveAsXml), for
    a value WhyParseRefused admits. */
std::unique_ptr<juce::XmlElement> WrittenValue (const juce::String& key, const juce::String& value)
{
    auto element = std::make_unique<juce::XmlElement> ("VALUE");
    element->setAttribute ("name", key);
    if (auto child = BeginsWithMarkup (value) ? juce::parseXML (value) : nullptr)
        element->addChildElement (child.release());
    else
        element->setAttribute ("val", value);
    return element;
}

/** The element the framework's save writes for a value stored as an element. */
void AddElementValue (juce::XmlElement& document, const juce::String& key, const juce::XmlElement& value)
{
    auto* element = document.createNewChildElement ("VALUE");
    element->setAttribute ("name", key);
    element->addChildElement (new juce::XmlElement (value));
}

/** Why the file holding this document, written as the framework writes it, is refused. */
const char* WhyRefusedAsWritten (const juce::XmlElement& document)
{
    const auto text = document.toString();
    return WhyFileRefused (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** Whether the name is one juce::TemporaryFile gives a temporary file for `stem` + `suffix`:
    "_temp", up to eight lower-case hexadecimal digits, and a number when that name was
    taken (after '_' when the digits end in a decimal one). */
bool IsLeftoverName (const juce::String& name, const juce::String& stem, const juce::String& suffix)
{
    const auto prefix = stem + "_temp";
    if (! name.startsWith (prefix) || ! name.endsWith (suffix) || name.length() <= prefix.length() + suffix.length())
        return false;
    const auto middle = name.substring (prefix.length(), name.length() - suffix.length());
    const auto isDecimal = [] (const juce::String& text) { return text.isNotEmpty() && text.containsOnly ("0123456789"); };
    for (int digits = 1; digits <= 8 && digits <= middle.length(); ++digits)
    {
        const auto hex = middle.substring (0, digits);
        if (! hex.containsOnly ("0123456789abcdef"))
            return false;
        const auto rest = middle.substring (digits);
        const bool endsDecimal = juce::CharacterFunctions::isDigit (hex.getLastCharacter());
        if (rest.isEmpty() || (endsDecimal && rest[0] == '_' && isDecimal (rest.substring (1))) || (! endsDecimal && isDecimal (rest)))
            return true;
    }
    return false;
}

/** Removes a file the framework must not read; true when there was one to remove. */
bool DropRefusedFile (const juce::File& file)
{
    if (! file.exists() || file.isDirectory())
        return false; // the framework copes with a folder in its place

    const char* why = nullptr;
    if (auto in = platform::OpenRegularFileForReading (file))
    {
        // Read with a bound rather than trusting the size the folder reported a moment ago.
        juce::MemoryBlock data;
        why = in->readIntoMemoryBlock (data, (ssize_t) kMaxBytes + 1) > kMaxBytes ? "larger than the panel reads"
                                                                                  : WhyFileRefused (data.getData(), data.getSize());
    }
    else if (! platform::IsRegularFile (file))
    {
        why = "not a regular file";
    }
    if (why == nullptr)
        return false;

    safe_xml::LogRefusal (what, why);
    if (! file.deleteFile())
        juce::Logger::writeToLog ("window settings: cannot remove " + file.getFullPathName());
    return true;
}
} // namespace

juce::PropertiesFile::Options OptionsIn (const juce::File& folder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "olvanqPanel";
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Preferences";
    options.folderName = folder.getFullPathName();
    return options;
}

std::unique_ptr<juce::PropertiesFile> Open (const juce::PropertiesFile::Options& options)
{
    const auto file = options.getDefaultFile();
    RemoveLeftoverSaves (file);
    DropRefusedFile (file);
    auto settings = std::make_unique<juce::PropertiesFile> (file, options);

    // The values as the framework will write them at its next save, each on its own and
    // then together.
    const auto values = settings->getAllProperties();
    juce::XmlElement written ("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        const auto key = values.getAllKeys()[i];
        const auto value = values.getAllValues()[i];
        std::unique_ptr<juce::XmlElement> element;
        const char* why = WhyParseRefused (value);
        if (why == nullptr)
        {
            element = WrittenValue (key, value);
            juce::XmlElement alone ("PROPERTIES");
            alone.addChildElement (new juce::XmlElement (*element));
            why = WhyRefusedAsWritten (alone);
        }

        if (why != nullptr)
        {
            juce::Logger::writeToLog ("window settings: the value \"" + key + "\" refused: " + why + "; left out.");
            settings->removeValue (key);
        }
        else
        {
            written.addChildElement (element.release());
        }
    }

    if (const auto* why = WhyRefusedAsWritten (written))
    {
        safe_xml::LogRefusal (what, why);
        settings.reset();
        if (! file.deleteFile())
            juce::Logger::writeToLog ("window settings: cannot remove " + file.getFullPathName());
        settings = std::make_unique<juce::PropertiesFile> (file, options);
    }
    return settings;
}

int RemoveLeftoverSaves (const juce::File& settingsFile)
{
    const auto stem = settingsFile.getFileNameWithoutExtension();
    const auto suffix = settingsFile.getFileExtension();
    int removed = 0;
    for (const auto& entry :
         juce::RangedDirectoryIterator (settingsFile.getParentDirectory(), false, stem + "_temp*" + suffix, juce::File::findFiles))
    {
        const auto file = entry.getFile();
        if (IsLeftoverName (file.getFileName(), stem, suffix) && ! file.isSymbolicLink() && file.deleteFile())
            ++removed;
    }
    return removed;
}

const char* WhyFileRefused (const void* data, std::size_t size)
{
    if (size > kMaxBytes)
        return "larger than the panel reads";
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return "not UTF-8";
    std::size_t bom = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        bom = 3;
    if (size > bom && bytes[bom] != '<' && ! IsAsciiBlank (bytes[bom]))
        return "not an XML document";

    // A value holding a character beyond Unicode is left out on its own once read (its
    // written form is refused), rather than losing the other settings with it.
    const auto scan = safe_xml::ScanText (reinterpret_cast<const char*> (bytes + bom), size - bom, true, kMaxParts);
    if (scan.why != nullptr && ! scan.onlyBeyondUnicode)
        return scan.why;
    // The framework reads each value stored as an element through XmlElement::toString on
    // one line, which dereferences a null line break for an element after text. It reads
    // values only under its own root, whose name it compares ignoring letter case.
    const juce::String root (scan.rootName.data(), scan.rootName.size());
    if (scan.textThenElement && root.equalsIgnoreCase ("PROPERTIES"))
        return "an element after text in the same element, which the framework cannot read";
    // The framework looks for the root in the first piece of the file, its mark included.
    if (bom + scan.rootStartTagEnd > kRootBytes)
        return "a root start tag that ends past the part of the file the framework reads for it";
    return nullptr;
}

const char* WhyWrittenFormRefused (const juce::StringPairArray& values, const juce::String& key, const juce::XmlElement* element)
{
    juce::XmlElement written ("PROPERTIES");
    bool replaced = false;
    for (int i = 0; i < values.size(); ++i)
    {
        const auto name = values.getAllKeys()[i];
        if (element != nullptr && name == key)
        {
            replaced = true;
            AddElementValue (written, key, *element);
            continue;
        }
        if (const auto* why = WhyParseRefused (values.getAllValues()[i]))
            return why;
        written.addChildElement (WrittenValue (name, values.getAllValues()[i]).release());
    }
    if (element != nullptr && ! replaced)
        AddElementValue (written, key, *element);
    return WhyRefusedAsWritten (written);
}
} // namespace window_settings
