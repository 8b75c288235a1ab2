#include "device_link/HardApi.h"

#include "device_link/HidLibraryState.h"
#include "device_link/HidReaderThread.h"

#include <algorithm>
#include <cstring>

HidReaderThread* HidLibrary::connected() const { return reader != nullptr && reader->connectionState != 0 ? reader.get() : nullptr; }

HidReaderThread* HidLibrary::linked() const { return reader != nullptr && reader->engine.IsLinked() ? reader.get() : nullptr; }

std::int32_t HidLibrary::start()
{
    init();
    return 1;
}

std::int32_t HidLibrary::sendUIPara (const UIPara& block)
{
    auto* current = reader.get();
    if (current == nullptr)
        return 0;

    print (*current, "hid_SendUIPara\n");
    if (! current->engine.IsLinked())
        return 0;

    AdvancedPara settable {};
    std::copy_n (block.begin(), settable.size(), settable.begin());

    if (const int check = ValidateAdvancedBlock (settable); check != 0)
    {
        print (*current, "hid_SendUIPara check fail\n");
        return check;
    }

    // The status bytes 22-26 come only from the device.
    if (std::equal (settable.begin(), settable.end(), current->uiPara.begin()))
    {
        print (*current, "hid_SendUIPara same\n");
        return 1;
    }

    std::copy (settable.begin(), settable.end(), current->uiPara.begin());
    print (*current, "ControlToAdvanced\n");
    current->engine.ControlToAdvanced (settable);
    return 1;
}

std::int32_t HidLibrary::getUIPara (UIPara& block)
{
    return whenConnected ([&] (HidReaderThread& current) { block = current.uiPara; });
}

std::int32_t HidLibrary::getDeviceInfo (DeviceInfo& info)
{
    auto* current = linked();
    if (current == nullptr)
        return 0;
    const auto& engine = current->engine;
    info = makeDeviceInfo (engine.DeviceName(),
                           engine.ModelIdentifier(),
                           engine.FirmwareVersion(),
                           engine.HardwareVersion(),
                           engine.SerialNumber());
    return 1;
}

std::int32_t HidLibrary::getPeerInfo (DeviceInfo& info)
{
    auto* current = linked();
    if (current == nullptr)
        return 0;
    const auto& engine = current->engine;
    info = makeDeviceInfo (engine.PeerName(), engine.PeerModel(), engine.PeerFirmware(), engine.PeerHardware(), engine.PeerSerial());
    return 1;
}

std::int32_t HidLibrary::unusedSlot() { return 0; }

std::int32_t HidLibrary::getUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine.GetUpdateInfo (progress, firmware64, hardware64, reserved); });
}

std::int32_t HidLibrary::setRunBase (const RunBaseValues& values)
{
    return whenConnected ([&] (HidReaderThread& current) { return current.engine.ControlToRunBase (values); });
}

std::int32_t HidLibrary::getRunBaseData (std::uint8_t* record10)
{
    if (record10 == nullptr)
        return 0;
    return whenConnected ([&] (HidReaderThread& current) { current.engine.GetRunBaseData (record10); });
}

std::int32_t HidLibrary::getRunBase()
{
    return whenConnected ([] (HidReaderThread& current) { current.engine.ControlToGetRunBase(); });
}

std::int32_t HidLibrary::setMic48VFlag()
{
    return whenConnected ([] (HidReaderThread& current) { current.engine.ControlToMic48V(); });
}

std::int32_t HidLibrary::getMic48VFlag (std::uint8_t* flag)
{
    auto* current = reader.get();
    if (current == nullptr || flag == nullptr)
        return 0;
    *flag = current->engine.GetMic48VFlag();
    return 1;
}

std::int32_t HidLibrary::getP37Setting (P37Setting& setting)
{
    auto* current = reader.get();
    if (current == nullptr)
        return 0;
    // The request waits in the engine for the next tick; without a connection
    // it would only linger into the next start-up.
    if (current->connectionState != 0)
        current->engine.GetP37Setting();
    current->engine.CopyKeptP37Setting (setting.data());
    return 1;
}

// The operations below would set a request state in the engine. Without a
// connection that state would survive the reset and hijack the next start-up,
// so they do nothing then.
std::int32_t HidLibrary::setP37Reb (const P37Reb& reb)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine.ControlToP37Settingreb (reb); });
}

std::int32_t HidLibrary::setP37Echo (const P37Echo& echo)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine.ControlToP37SettingEcho (echo); });
}

std::int32_t HidLibrary::setP37Mic (const P37Mic& mic)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine.ControlToP37SettingMic (mic); });
}

std::int32_t HidLibrary::saveP37Setting()
{
    return whenConnected ([] (HidReaderThread& current) { current.engine.ControlToSaveP37Setting(); });
}

std::int32_t HidLibrary::setP37Setting (const P37Setting& setting)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine.ControlToP37Setting (setting); });
}

std::int32_t HidLibrary::setEnv (std::uint8_t environment)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine.ControlToEnv (environment); });
}

std::int32_t HidLibrary::unusedSlotWithObject() { return reader.get() != nullptr ? 1 : 0; }

std::int32_t HidLibrary::setDefault (std::uint8_t first, std::uint8_t second)
{
    return whenConnected ([&] (HidReaderThread& current) { current.engine.ControlToDefault (first, second); });
}

//==============================================================================
// The entry points: each hands over to the library's single instance.
namespace
{
HidLibrary& library() { return HidLibrary::instance(); }
} // namespace

std::int32_t hid_Start() { return library().start(); }
std::int32_t hid_SendUIPara (const UIPara& block) { return library().sendUIPara (block); }
std::int32_t hid_GetUIPara (UIPara& block) { return library().getUIPara (block); }
std::int32_t hid_GetDeviceInfo (DeviceInfo& info) { return library().getDeviceInfo (info); }
std::int32_t hid_GetPeerInfo (DeviceInfo& info) { return library().getPeerInfo (info); }
std::int32_t hid_Reserved5() { return library().unusedSlot(); }
std::int32_t hid_GetUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved)
{
    return library().getUpdateInfo (progress, firmware64, hardware64, reserved);
}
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
std::int32_t hid_SetEnv (std::uint8_t environment, std::uint8_t) { return library().setEnv (environment); }
std::int32_t hid_Reserved21 (std::uint8_t, std::uint8_t) { return library().unusedSlotWithObject(); }
std::int32_t hid_Reserved22 (std::uint8_t, std::uint8_t) { return library().unusedSlotWithObject(); }
std::int32_t hid_SetDefault (std::uint8_t first, std::uint8_t second) { return library().setDefault (first, second); }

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
