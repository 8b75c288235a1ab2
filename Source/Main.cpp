#include "platform/GraphicalSession.h"
#include "shell/PluginHostApp.h"

// What START_JUCE_APPLICATION expands to, with the display check first: JUCE's start-up
// (ScopedJuceInitialiser_GUI, then the application object) must not run without a display.
static juce::JUCEApplicationBase* CreatePanelApplication() { return new PluginHostApp(); }

int main (int argc, char* argv[])
{
    if (! platform::CheckGraphicalSession())
        return 1;

    juce::JUCEApplicationBase::createInstance = &CreatePanelApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
