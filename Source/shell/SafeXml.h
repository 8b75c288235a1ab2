#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses a document with JUCE's parser, refusing first what that parser cannot finish:
    JUCE 7.0.5 loops for ever on a processing instruction ("<?...?>") followed by text
    inside an element. The panel's own files never hold one after the declaration, so a
    document that does is broken or hostile and is refused like one that is not
    well formed. */
std::unique_ptr<juce::XmlElement> ParseXmlSafely (const juce::String& text);

/** Whether the text holds a processing instruction after its first element begins. */
bool HasInstructionInsideElements (const juce::String& text);
