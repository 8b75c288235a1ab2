/*
 * Holds the one process-wide HardApi table and puts the HID entry points of the same names into
 * its slots. GetHardApi hands out a function-local static that is created on the first call. Every
 * slot starts null, so hid_FillHardApi, or a test putting in its doubles, has to run before any
 * slot is called.
 */
#include "device_link/HardApi.h"

HardApi& GetHardApi()
{
    static HardApi api;
    return api;
}

// Overwrites all 25 slots, which replaces any test double set earlier, so doubles have to be set
// after this call.
void hid_FillHardApi (HardApi& api)
{
    api.hid_Start = ::hid_Start;
    api.hid_SendUIPara = ::hid_SendUIPara;
    api.hid_GetUIPara = ::hid_GetUIPara;
    api.hid_GetDeviceInfo = ::hid_GetDeviceInfo;
    api.hid_GetPeerInfo = ::hid_GetPeerInfo;
    api.hid_Reserved5 = ::hid_Reserved5;
    api.hid_GetUpdateInfo = ::hid_GetUpdateInfo;
    api.hid_Reserved7 = ::hid_Reserved7;
    api.hid_Reserved8 = ::hid_Reserved8;
    api.hid_SetRunBase = ::hid_SetRunBase;
    api.hid_GetRunBaseData = ::hid_GetRunBaseData;
    api.hid_GetRunBase = ::hid_GetRunBase;
    api.hid_SetMic48VFlag = ::hid_SetMic48VFlag;
    api.hid_GetMic48VFlag = ::hid_GetMic48VFlag;
    api.hid_GetP37Setting = ::hid_GetP37Setting;
    api.hid_SetP37Reb = ::hid_SetP37Reb;
    api.hid_SetP37Echo = ::hid_SetP37Echo;
    api.hid_SetP37Mic = ::hid_SetP37Mic;
    api.hid_SaveP37Setting = ::hid_SaveP37Setting;
    api.hid_SetP37Setting = ::hid_SetP37Setting;
    api.hid_SetEnv = ::hid_SetEnv;
    api.hid_Reserved21 = ::hid_Reserved21;
    api.hid_Reserved22 = ::hid_Reserved22;
    api.hid_SetDefault = ::hid_SetDefault;
    api.hid_GetNoPermission = ::hid_GetNoPermission;
}
