#include "device_link/HardApi.h"

#include "device_link/HidReaderThread.h"

#include <algorithm>
#include <cstring>

namespace
{
HidReaderThread* object()
{
    return hid_GetReader();
}

HidReaderThread* connected()
{
    auto* reader = hid_GetReader();
    return reader != nullptr && reader->connectionState != 0 ? reader : nullptr;
}

HidReaderThread* linked()
{
    auto* reader = hid_GetReader();
    return reader != nullptr && reader->engine.IsLinked() ? reader : nullptr;
}

void print (HidReaderThread& reader, const char* text)
{
    if (reader.writeOutput)
        reader.writeOutput (text);
}
} // namespace

std::int32_t hid_Start()
{
    hid_Init();
    return 1;
}

std::int32_t hid_SendUIPara (const UIPara& block)
{
    auto* reader = object();
    if (reader == nullptr)
        return 0;

    print (*reader, "hid_SendUIPara\n");
    if (! reader->engine.IsLinked())
        return 0;

    AdvancedPara settable {};
    std::copy_n (block.begin(), settable.size(), settable.begin());

    if (const int check = ValidateAdvancedBlock (settable); check != 0)
    {
        print (*reader, "hid_SendUIPara check fail\n");
        return check;
    }

    // The status bytes 22-26 come only from the device.
    if (std::equal (settable.begin(), settable.end(), reader->uiPara.begin()))
    {
        print (*reader, "hid_SendUIPara same\n");
        return 1;
    }

    std::copy (settable.begin(), settable.end(), reader->uiPara.begin());
    print (*reader, "ControlToAdvanced\n");
    reader->engine.ControlToAdvanced (settable);
    return 1;
}

std::int32_t hid_GetUIPara (UIPara& block)
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    block = reader->uiPara;
    return 1;
}

std::int32_t hid_GetDeviceInfo (DeviceInfo& info)
{
    auto* reader = linked();
    if (reader == nullptr)
        return 0;
    const auto& engine = reader->engine;
    info = makeDeviceInfo (engine.DeviceName(), engine.ModelIdentifier(), engine.FirmwareVersion(),
                           engine.HardwareVersion(), engine.SerialNumber());
    return 1;
}

std::int32_t hid_GetPeerInfo (DeviceInfo& info)
{
    auto* reader = linked();
    if (reader == nullptr)
        return 0;
    const auto& engine = reader->engine;
    info = makeDeviceInfo (engine.PeerName(), engine.PeerModel(), engine.PeerFirmware(),
                           engine.PeerHardware(), engine.PeerSerial());
    return 1;
}

std::int32_t hid_Reserved5() { return 0; }
std::int32_t hid_Reserved7() { return 0; }
std::int32_t hid_Reserved8() { return 0; }

std::int32_t hid_GetUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved)
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.GetUpdateInfo (progress, firmware64, hardware64, reserved);
    return 1;
}

std::int32_t hid_SetRunBase (const RunBaseValues& values)
{
    auto* reader = connected();
    return reader != nullptr ? reader->engine.ControlToRunBase (values) : 0;
}

std::int32_t hid_GetRunBaseData (std::uint8_t* record10)
{
    auto* reader = connected();
    if (reader == nullptr || record10 == nullptr)
        return 0;
    reader->engine.GetRunBaseData (record10);
    return 1;
}

std::int32_t hid_GetRunBase()
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToGetRunBase();
    return 1;
}

std::int32_t hid_SetMic48VFlag()
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToMic48V();
    return 1;
}

std::int32_t hid_GetMic48VFlag (std::uint8_t* flag)
{
    auto* reader = object();
    if (reader == nullptr || flag == nullptr)
        return 0;
    *flag = reader->engine.GetMic48VFlag();
    return 1;
}

std::int32_t hid_GetP37Setting (P37Setting& setting)
{
    auto* reader = object();
    if (reader == nullptr)
        return 0;
    // The request waits in the engine for the next tick; without a connection
    // it would only linger into the next start-up.
    if (reader->connectionState != 0)
        reader->engine.GetP37Setting();
    reader->engine.CopyKeptP37Setting (setting.data());
    return 1;
}

// The operations below would set a request state in the engine. Without a
// connection that state would survive the reset and hijack the next start-up,
// so they do nothing then.
std::int32_t hid_SetP37Reb (const P37Reb& reb)
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToP37Settingreb (reb);
    return 1;
}

std::int32_t hid_SetP37Echo (const P37Echo& echo)
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToP37SettingEcho (echo);
    return 1;
}

std::int32_t hid_SetP37Mic (const P37Mic& mic)
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToP37SettingMic (mic);
    return 1;
}

std::int32_t hid_SaveP37Setting()
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToSaveP37Setting();
    return 1;
}

std::int32_t hid_SetP37Setting (const P37Setting& setting)
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToP37Setting (setting);
    return 1;
}

std::int32_t hid_SetEnv (std::uint8_t environment, std::uint8_t)
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToEnv (environment);
    return 1;
}

std::int32_t hid_Reserved21 (std::uint8_t, std::uint8_t)
{
    return object() != nullptr ? 1 : 0;
}

std::int32_t hid_Reserved22 (std::uint8_t, std::uint8_t)
{
    return object() != nullptr ? 1 : 0;
}

std::int32_t hid_SetDefault (std::uint8_t first, std::uint8_t second)
{
    auto* reader = connected();
    if (reader == nullptr)
        return 0;
    reader->engine.ControlToDefault (first, second);
    return 1;
}

HardApi& GetHardApi()
{
    static HardApi api;
    return api;
}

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
}
