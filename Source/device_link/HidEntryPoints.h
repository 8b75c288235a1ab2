#pragma once

// The 25 entry points through which the user interface acts on the device.
// Each returns 1 when its precondition holds and 0 (doing nothing) when it does
// not; hid_SendUIPara also returns the validator's negative code. A 1 does not
// mean the device accepted anything. Each hands over to the library
// (HidLibrary); the user interface reaches them through the HardApi table.
// All run on the message thread.

#include "device_link/DeviceInfo.h"
#include "device_link/HidEnvironment.h"
#include "engine/ParaBlocks.h"

#include <array>
#include <cstdint>

using RunBaseValues = std::array<std::uint8_t, 7>;

std::int32_t hid_Start();
std::int32_t hid_SendUIPara (const UIPara& block);
std::int32_t hid_GetUIPara (UIPara& block);
std::int32_t hid_GetDeviceInfo (DeviceInfo& info);
std::int32_t hid_GetPeerInfo (DeviceInfo& info);
std::int32_t hid_Reserved5();
std::int32_t hid_GetUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved);
std::int32_t hid_Reserved7();
std::int32_t hid_Reserved8();
std::int32_t hid_SetRunBase (const RunBaseValues& values);
std::int32_t hid_GetRunBaseData (std::uint8_t* record10);
std::int32_t hid_GetRunBase();
std::int32_t hid_SetMic48VFlag();
std::int32_t hid_GetMic48VFlag (std::uint8_t* flag);
std::int32_t hid_GetP37Setting (P37Setting& setting);
std::int32_t hid_SetP37Reb (const P37Reb& reb);
std::int32_t hid_SetP37Echo (const P37Echo& echo);
std::int32_t hid_SetP37Mic (const P37Mic& mic);
std::int32_t hid_SaveP37Setting();
std::int32_t hid_SetP37Setting (const P37Setting& setting);
// `environment` is one of HidEnvironment; the second byte is not used.
std::int32_t hid_SetEnv (std::uint8_t environment, std::uint8_t unused);
std::int32_t hid_Reserved21 (std::uint8_t, std::uint8_t);
std::int32_t hid_Reserved22 (std::uint8_t, std::uint8_t);
std::int32_t hid_SetDefault (std::uint8_t first, std::uint8_t second);
// 1 while a microphone is found whose device node the panel may not open (the
// udev rule is missing), else 0.
std::int32_t hid_GetNoPermission();
