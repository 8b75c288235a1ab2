/*
 * Implements the library's own free functions as forwards, each to one member of the HidLibrary
 * singleton, with no logic of their own. Transport, timer and engine callbacks reach the shared
 * state only through these forwards.
 */
#include "device_link/HidLibraryFunctions.h"

#include "device_link/HidLibrary.h"

void hid_SetServices (HidLibraryServices services) { HidLibrary::instance().setServices (std::move (services)); }
void hid_SetStatusCallback (HidStatusCallback callback) { HidLibrary::instance().setStatusCallback (std::move (callback)); }
HidReaderThread* hid_GetReader() { return HidLibrary::instance().getReader(); }
// Repeated calls create the reader only once; each later call just repeats listenForDevices.
void hid_Init() { HidLibrary::instance().init(); }
// After this, hid_GetReader answers null until hid_Init runs again.
void hid_Close() { HidLibrary::instance().close(); }
void hid_SetProductId (int productId) { HidLibrary::instance().setProductId (productId); }
void hid_connect() { HidLibrary::instance().connect(); }
void hid_disconnect() { HidLibrary::instance().disconnect(); }
// The trailing user pointer is ignored; onData drops null data and any length below 1 or above
// 127.
void onHidDataFromIOKit (const std::uint8_t* data, std::int32_t length, void*) { HidLibrary::instance().onData (data, length); }
void hid_Tick (HidReaderThread* reader) { HidLibrary::instance().tick (reader); }
void hid_SendPending (HidReaderThread* reader) { HidLibrary::instance().sendPending (reader); }
void hid_SetTimerPeriod (HidReaderThread* reader, int periodMs) { HidLibrary::instance().setTimerPeriod (reader, periodMs); }
void hid_StartTimer (HidReaderThread* reader) { HidLibrary::instance().startTimer (reader); }
void hid_StopTimer (HidReaderThread* reader) { HidLibrary::instance().stopTimer (reader); }
void hid_StopThread (HidReaderThread* reader) { HidLibrary::instance().stopThread (reader); }
// Each engine event is handled directly inside this call, so any status callback it raises runs
// before the engine's callback returns.
void hid_mfi_callback (std::uint32_t code, std::uint32_t value) { HidLibrary::instance().handleEngineEvent (code, value); }
