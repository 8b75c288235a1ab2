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

        return juce::String (p).contains ("<?");
    }
    return false;
}

std::unique_ptr<juce::XmlElement> ParseXmlSafely (const juce::String& text)
{
    if (HasInstructionInsideElements (text))
        return {};
    return juce::XmlDocument::parse (text);
}
