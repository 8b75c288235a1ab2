/*
 * Exits with 1 when no graphical session exists; otherwise installs the factory and runs JUCE's
 * application main loop.
 */
#include "shell/PanelMain.h"

#include "platform/GraphicalSession.h"

int RunPanelApplication (int argc, char* argv[], juce::JUCEApplicationBase* (*create)())
{
    if (! platform::CheckGraphicalSession())
        return 1;

    juce::JUCEApplicationBase::createInstance = create;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
