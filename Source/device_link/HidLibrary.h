#pragma once

// The HID library: plain functions over its single object (HidReaderThread),
// joining the HID transport to the protocol engine and the user interface.
// Everything here runs on the message thread.

#include "device_link/HidStatus.h"
#include "device_link/HidTickTimer.h"
#include "platform/HidManager.h"

#include <cstdint>
#include <functional>
#include <memory>

class HidReaderThread;

// What the library takes from its surroundings. The composition root installs
// them before the first hid_Init: the application the hidraw manager on JUCE's
// message loop, tests and the panel's test build a scripted manager and, where
// they like, a queue and a virtual clock. Every member must be set.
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

// Takes effect when hid_Init next creates the library's object.
void hid_SetServices (HidLibraryServices services);

void hid_SetStatusCallback (HidStatusCallback callback);
void hid_Init();
void hid_Close();

// Called by the transport.
void hid_SetProductId (int productId);
void hid_connect();
void hid_disconnect();
void onHidDataFromIOKit (const std::uint8_t* data, std::int32_t length, void* user);

// The timer and the send scheme.
void hid_Tick (HidReaderThread* reader);
void hid_SendPending (HidReaderThread* reader);
void hid_SetTimerPeriod (HidReaderThread* reader, int periodMs);
void hid_StartTimer (HidReaderThread* reader);
void hid_StopTimer (HidReaderThread* reader);
void hid_StopThread (HidReaderThread* reader);

// The engine's event callback.
void hid_mfi_callback (std::uint32_t code, std::uint32_t value);

// The library's object, or null before hid_Init and after hid_Close.
HidReaderThread* hid_GetReader();
