#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// The identity of the microphone or of its wireless peer: five text fields of
// 50 bytes. A field holds its text's bytes followed by zeros; a longer text is
// cut to 49 bytes so the field always ends in a zero. Readers take at most 50
// bytes and stop at the first zero.
constexpr std::size_t kDeviceInfoFieldSize = 50;

struct DeviceInfo
{
    char name[kDeviceInfoFieldSize];
    char model[kDeviceInfoFieldSize];
    char firmwareVersion[kDeviceInfoFieldSize];
    char hardwareVersion[kDeviceInfoFieldSize];
    char serialNumber[kDeviceInfoFieldSize];
};

static_assert (sizeof (DeviceInfo) == 5 * kDeviceInfoFieldSize, "DeviceInfo is five packed 50-byte fields");

inline void putDeviceInfoField (char (&field)[kDeviceInfoFieldSize], const std::string& text)
{
    std::memset (field, 0, kDeviceInfoFieldSize);
    std::memcpy (field, text.data(), std::min (text.size(), kDeviceInfoFieldSize - 1));
}

inline std::string readDeviceInfoField (const char (&field)[kDeviceInfoFieldSize])
{
    const auto* end = std::find (field, field + kDeviceInfoFieldSize, '\0');
    return std::string (field, end);
}

inline DeviceInfo makeDeviceInfo (const std::string& name, const std::string& model, const std::string& firmwareVersion,
                                  const std::string& hardwareVersion, const std::string& serialNumber)
{
    DeviceInfo info;
    putDeviceInfoField (info.name, name);
    putDeviceInfoField (info.model, model);
    putDeviceInfoField (info.firmwareVersion, firmwareVersion);
    putDeviceInfoField (info.hardwareVersion, hardwareVersion);
    putDeviceInfoField (info.serialNumber, serialNumber);
    return info;
}
