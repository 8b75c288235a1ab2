#pragma once

// What the HID library takes from its surroundings. The composition root installs
// them before the first hid_Init: the application the hidraw manager on JUCE's
// message loop, tests and the panel's test build a scripted manager and, where
// they like, a queue and a virtual clock.

#include "device_link/HidTickTimer.h"
#include "platform/HidManager.h"

#include <functional>
#include <memory>

// Every member must be set.
struct HidLibraryServices
{
    std::function<std::shared_ptr<hid::HidManager>()> makeManager;
    std::function<void (std::function<void()>)> post;
    std::function<void (int ms)> sleep;
    std::function<std::unique_ptr<HidTickTimer>()> makeTimer;
    // Where the library's traces for standard output go (one text per call).
    std::function<void (const char* text)> writeOutput;

    bool isComplete() const { return makeManager && post && sleep && makeTimer && writeOutput; }
};

// The services of a library on JUCE's message loop: its asynchronous call, a
// JUCE timer, a sleeping message thread and standard output, over the manager
// that `makeManager` builds.
HidLibraryServices MakeMessageLoopHidServices (std::function<std::shared_ptr<hid::HidManager>()> makeManager);
