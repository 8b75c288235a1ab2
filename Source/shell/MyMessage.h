#pragma once

#include <juce_events/juce_events.h>

/** A named command with a text argument, posted to a component's message listener and
    handled on a later turn of the message loop. */
class my_message : public juce::Message
{
public:
    my_message() = default;

    void setParam (const juce::String& text) { param = text; }
    juce::String getParam() const { return param; }

    juce::String name;
    juce::String param;
};

/** Posts a new message with this command and argument to the receiver. */
inline void PostMyMessage (juce::MessageListener& receiver, const juce::String& name, const juce::String& param = {})
{
    auto* message = new my_message();
    message->name = name;
    message->setParam (param);
    receiver.postMessage (message);
}

/** The message as a my_message, or null when it is some other kind of message. */
inline const my_message* AsMyMessage (const juce::Message& message) { return dynamic_cast<const my_message*> (&message); }
