#pragma once

#include "ScriptedHid.h"
#include "SimMic.h"

// Puts a simulated microphone behind the scripted HID backend: what the host
// writes reaches the microphone, and what the microphone emits comes back as
// input reports on a later turn of the message loop.
class ScriptedHidSimMic
{
public:
    ScriptedHidSimMic (ScriptedHidManager& manager, sim::SimMic& mic);
    ~ScriptedHidSimMic();

    ScriptedHidSimMic (const ScriptedHidSimMic&) = delete;
    ScriptedHidSimMic& operator= (const ScriptedHidSimMic&) = delete;

    // Plugs the microphone in as a device with its product id and the link interface,
    // whose open answers `openResult` (kHidErrorNotPermitted: a node the user may not open).
    hid::HidDeviceId plugIn (hid::HidResult openResult = hid::kHidSuccess);
    void unplug();

    hid::HidDeviceId device() const { return id; }

private:
    ScriptedHidManager& manager;
    sim::SimMic& mic;
    hid::HidDeviceId id = hid::kNoHidDevice;
};
