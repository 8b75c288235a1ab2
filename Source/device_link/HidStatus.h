#pragma once

#include <functional>

// The codes the HID library passes to its status callback. The value is 0
// unless noted.
enum HidStatus : int
{
    HID_STATUS_DISCONNECTED = 1, // the device went away, or its identification timed out
    HID_STATUS_DEVICE_INFO = 2,  // identification parsed, or the first parameter block of a connection
    HID_STATUS_NEW_PARA = 3,     // a parameter block from the device differs from the library's copy
    HID_STATUS_BATTERY = 4,      // battery, receiver or transmitter state changed
    HID_STATUS_UPDATE = 5,       // firmware-update notice; value 2 (a packet step) or 4 (the last step)
    HID_STATUS_CONNECTED = 7,    // a device is connected and the link starts
    HID_STATUS_CHARGE = 8,       // the charge byte changed
    HID_STATUS_TIMEOUT = 10,     // the identification timed out twice in a row; re-plug needed
    HID_STATUS_PEER_INFO = 15,   // the wireless peer's texts arrived
    HID_STATUS_LINK_STATE = 16,  // the wireless connection state changed
    // A microphone was found but its device node may not be opened (value 1), or
    // that is no longer so (value 0): it opened, or it went away.
    HID_STATUS_NO_PERMISSION = 17,
};

// Called synchronously on the message thread. The receiver must not call back
// into the library from here: it should post and act on a later turn.
using HidStatusCallback = std::function<void (int code, int value)>;
