#pragma once

// The table of the 25 entry points, through which the user interface calls the
// HID library; tests put doubles in its slots.

#include "device_link/DeviceInfo.h"
#include "device_link/HidEntryPoints.h"
#include "engine/ParaBlocks.h"

#include <cstdint>

// The table, slot by slot; empty until filled.
struct HardApi
{
    std::int32_t (*hid_Start)() = nullptr;
    std::int32_t (*hid_SendUIPara) (const UIPara&) = nullptr;
    std::int32_t (*hid_GetUIPara) (UIPara&) = nullptr;
    std::int32_t (*hid_GetDeviceInfo) (DeviceInfo&) = nullptr;
    std::int32_t (*hid_GetPeerInfo) (DeviceInfo&) = nullptr;
    std::int32_t (*hid_Reserved5)() = nullptr;
    std::int32_t (*hid_GetUpdateInfo) (std::uint16_t*, char*, char*, std::uint8_t*) = nullptr;
    std::int32_t (*hid_Reserved7)() = nullptr;
    std::int32_t (*hid_Reserved8)() = nullptr;
    std::int32_t (*hid_SetRunBase) (const RunBaseValues&) = nullptr;
    std::int32_t (*hid_GetRunBaseData) (std::uint8_t*) = nullptr;
    std::int32_t (*hid_GetRunBase)() = nullptr;
    std::int32_t (*hid_SetMic48VFlag)() = nullptr;
    std::int32_t (*hid_GetMic48VFlag) (std::uint8_t*) = nullptr;
    std::int32_t (*hid_GetP37Setting) (P37Setting&) = nullptr;
    std::int32_t (*hid_SetP37Reb) (const P37Reb&) = nullptr;
    std::int32_t (*hid_SetP37Echo) (const P37Echo&) = nullptr;
    std::int32_t (*hid_SetP37Mic) (const P37Mic&) = nullptr;
    std::int32_t (*hid_SaveP37Setting)() = nullptr;
    std::int32_t (*hid_SetP37Setting) (const P37Setting&) = nullptr;
    std::int32_t (*hid_SetEnv) (std::uint8_t, std::uint8_t) = nullptr;
    std::int32_t (*hid_Reserved21) (std::uint8_t, std::uint8_t) = nullptr;
    std::int32_t (*hid_Reserved22) (std::uint8_t, std::uint8_t) = nullptr;
    std::int32_t (*hid_SetDefault) (std::uint8_t, std::uint8_t) = nullptr;
    std::int32_t (*hid_GetNoPermission)() = nullptr;
};

// The process-wide table, and the library's functions in their slots.
HardApi& GetHardApi();
void hid_FillHardApi (HardApi& api);
