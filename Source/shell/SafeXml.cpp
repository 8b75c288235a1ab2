#include "shell/SafeXml.h"

bool HasInstructionInsideElements (const juce::String& text)
{
    // The first '<' that opens neither an instruction nor a declaration or comment
    // begins the root element.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;

        const auto next = p[1];
        if (next == '?' || next == '!')
            continue;

        return p.indexOf (juce::CharPointer_ASCII ("<?")) >= 0; // searched in place, no copy of the rest
    }
    return false;
}

std::unique_ptr<juce::XmlElement> ParseXmlSafely (const juce::String& text)
{
    if (HasInstructionInsideElements (text))
        return {};
    return juce::XmlDocument::parse (text);
}
