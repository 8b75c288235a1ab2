#pragma once

// The HID library's own functions: plain functions over its single object
// (HidReaderThread), joining the HID transport to the protocol engine and the
// user interface. Each hands over to the library (HidLibrary). Everything here
// runs on the message thread.

#include "device_link/HidLibraryServices.h"
#include "device_link/HidStatus.h"

#include <cstdint>

class HidReaderThread;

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
