#pragma once

#include <juce_events/juce_events.h>

/** The program's entry point, shared by the panel and its test build: checks for a display
    before anything of JUCE starts (without one JUCE asserts and crashes while building the
    first window), then runs the application that `create` makes, as
    START_JUCE_APPLICATION would. */
int RunPanelApplication (int argc, char* argv[], juce::JUCEApplicationBase* (*create)());
