/*
 * Fills every member of HidLibraryServices for the JUCE message loop, so isComplete() holds for
 * the result; only the manager factory comes from the caller.
 */
#include "device_link/HidLibraryServices.h"

#include <juce_events/juce_events.h>

#include <cstdio>

HidLibraryServices MakeMessageLoopHidServices (std::function<std::shared_ptr<hid::HidManager>()> makeManager)
{
    HidLibraryServices services;
    services.makeManager = std::move (makeManager);
    services.post = [] (std::function<void()> call) { juce::MessageManager::callAsync (std::move (call)); };
    services.sleep = [] (int ms) { juce::Thread::sleep (ms); };
    services.makeTimer = [] { return makeJuceHidTickTimer(); };
    services.writeOutput = [] (const char* text) {
        std::fputs (text, stdout);
        // Flushed after each text so a trace appears at once even when standard output is
        // buffered.
        std::fflush (stdout);
    };
    return services;
}
