// Control session 0x0A: the identification messages and the walk over the device's
// identification parameters.
#include "engine/MfiSinks.h"
#include "engine/mfi.h"

#include <algorithm>

namespace
{
constexpr int kMaxIdentificationArea = 1024;

int BigEndian16 (const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

// Parameters tile the area exactly, and every length field can be read whole.
bool ParametersTile (const std::uint8_t* area, int n)
{
    int offset = 0;
    for (;;)
    {
        const int left = n - offset;
        if (left < 2)
            return false;
        const int length = BigEndian16 (area + offset);
        if (length == 0 || length > left)
            return false;
        if (length == left)
            return true;
        offset += length;
    }
}
} // namespace

void mfi::StartIdentification (std::uint8_t sequence, std::uint8_t peerAck)
{
    const std::uint8_t message[] = { 0x40, 0x40, 0x00, 0x06, 0x1D, 0x00 };
    BuildControlMessage (sequence, peerAck, message, sizeof message);
}

void mfi::IdentificationAccepted (std::uint8_t sequence, std::uint8_t peerAck)
{
    const std::uint8_t message[] = { 0x40, 0x40, 0x00, 0x06, 0x1D, 0x02 };
    BuildControlMessage (sequence, peerAck, message, sizeof message);
}

void mfi::StartEAProtocolSession (std::uint8_t sequence, std::uint8_t peerAck)
{
    // Parameter 0 (one byte 00) and parameter 1 (two bytes 00 00).
    const std::uint8_t message[] = { 0x40, 0x40, 0x00, 0x11, 0xEA, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x00 };
    BuildControlMessage (sequence, peerAck, message, sizeof message);
}

void mfi::ParseIdentification (const std::uint8_t* message, int offset, int areaLength)
{
    // The log shows the length as computed (negative for a message shorter than its own
    // header); the walk itself never goes below an empty area.
    const int computed = std::min (areaLength, kMaxIdentificationArea);
    const int n = std::max (0, computed);
    const std::uint8_t* area = message + offset;
    if (n > 0 && ! ParametersTile (area, n))
        return; // malformed as a whole: nothing kept, nothing raised

    mfi_sinks::Format ("phaseInfo:%d\n", computed);
    int at = 0;
    while (at < n)
    {
        const int length = BigEndian16 (area + at);
        if (length > 4)
            StoreIdentificationParam (area + at + 4, BigEndian16 (area + at + 2), length - 4);
        at += length;
    }
    mfi_sinks::Raise (MFI_EVENT_IDENTIFICATION, 1);
}

void mfi::StoreIdentificationParam (const std::uint8_t* data, int identifier, int dataLength)
{
    std::string* text = nullptr;
    switch (identifier)
    {
        case 0:
            text = &m_devName;
            break;
        case 1:
            text = &m_devModel;
            break;
        case 3:
            text = &m_devSerial;
            break;
        case 4:
            text = &m_devFirmware;
            break;
        case 5:
            text = &m_devHardware;
            break;
        default:
            return;
    }
    // Only a zero-terminated text is taken; the terminator is not kept.
    if (dataLength >= 1 && data[dataLength - 1] == 0)
        text->assign (reinterpret_cast<const char*> (data), static_cast<std::size_t> (dataLength - 1));
}
