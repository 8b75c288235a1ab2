/*
 * Implements each user-interface entry point as a one-line forward to the HidLibrary singleton.
 * Each passes its arguments through and returns the member's answer unchanged. The reserved slots
 * answer through unusedSlot or unusedSlotWithObject, and hid_SetEnv drops its second byte.
 */
#include "device_link/HidEntryPoints.h"

#include "device_link/HidLibrary.h"

namespace
{
// Fetches the instance on every call; HidLibrary::instance builds it on first use, so these calls
// need no earlier set-up to reach it.
HidLibrary& library() { return HidLibrary::instance(); }
} // namespace

std::int32_t hid_Start() { return library().start(); }
std::int32_t hid_SendUIPara (const UIPara& block) { return library().sendUIPara (block); }
std::int32_t hid_GetUIPara (UIPara& block) { return library().getUIPara (block); }
std::int32_t hid_GetDeviceInfo (DeviceInfo& info) { return library().getDeviceInfo (info); }
std::int32_t hid_GetPeerInfo (DeviceInfo& info) { return library().getPeerInfo (info); }
std::int32_t hid_Reserved5() { return library().unusedSlot(); }
// The pointers pass through unchecked; the library answers 0 without a connection and otherwise
// hands them to the engine as they are.
std::int32_t hid_GetUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved)
{
    return library().getUpdateInfo (progress, firmware64, hardware64, reserved);
}
// Like hid_Reserved5, this always answers 0 because unusedSlot returns 0 in every case.
std::int32_t hid_Reserved7() { return library().unusedSlot(); }
std::int32_t hid_Reserved8() { return library().unusedSlot(); }
std::int32_t hid_SetRunBase (const RunBaseValues& values) { return library().setRunBase (values); }
std::int32_t hid_GetRunBaseData (std::uint8_t* record10) { return library().getRunBaseData (record10); }
std::int32_t hid_GetRunBase() { return library().getRunBase(); }
std::int32_t hid_SetMic48VFlag() { return library().setMic48VFlag(); }
std::int32_t hid_GetMic48VFlag (std::uint8_t* flag) { return library().getMic48VFlag (flag); }
std::int32_t hid_GetP37Setting (P37Setting& setting) { return library().getP37Setting (setting); }
std::int32_t hid_SetP37Reb (const P37Reb& reb) { return library().setP37Reb (reb); }
std::int32_t hid_SetP37Echo (const P37Echo& echo) { return library().setP37Echo (echo); }
std::int32_t hid_SetP37Mic (const P37Mic& mic) { return library().setP37Mic (mic); }
std::int32_t hid_SaveP37Setting() { return library().saveP37Setting(); }
std::int32_t hid_SetP37Setting (const P37Setting& setting) { return library().setP37Setting (setting); }
// Only the environment byte reaches the library; the second argument is discarded here.
std::int32_t hid_SetEnv (std::uint8_t environment, std::uint8_t) { return library().setEnv (environment); }
// Unlike the reserved slots 5, 7 and 8, this answers 1 whenever the library holds a reader object,
// whether or not it is connected, and 0 otherwise.
std::int32_t hid_Reserved21 (std::uint8_t, std::uint8_t) { return library().unusedSlotWithObject(); }
std::int32_t hid_Reserved22 (std::uint8_t, std::uint8_t) { return library().unusedSlotWithObject(); }
std::int32_t hid_SetDefault (std::uint8_t first, std::uint8_t second) { return library().setDefault (first, second); }
std::int32_t hid_GetNoPermission() { return library().getNoPermission(); }
