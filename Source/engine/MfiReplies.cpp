// Device replies: the vendor bytes of the device's data packets.
#include "engine/MfiSinks.h"
#include "engine/mfi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kMaxCpNameScan = 64;
constexpr int kMaxListName = 10;
constexpr int kPeerNameField = 31;
constexpr int kSerialPartLength = 10;

bool IsPrintable (std::uint8_t c) { return c >= 0x20 && c <= 0x7E; }

std::string Dotted (const std::uint8_t* three)
{
    const char text[5] = { static_cast<char> (three[0]), '.', static_cast<char> (three[1]), '.', static_cast<char> (three[2]) };
    return std::string (text, sizeof text);
}
} // namespace

// Dispatches on the first vendor byte, the command. Each handler gets the count capped again at
// kMfiMaxAnalysedBytes, so none of them sees more than that.
void mfi::dataPacketAnalyze (const std::uint8_t* vendor, int count)
{
    if (vendor == nullptr || count <= 0)
        return;
    const int n = std::min (count, static_cast<int> (kMfiMaxAnalysedBytes));
    using mfi_sinks::Line;
    switch (vendor[0])
    {
        case 0x81:
            analyzeStatus (vendor, n);
            break;
        case 0x82:
            Line ("dataPacketAnalyze: CMD_SEND_PARAMETER (0x82) -> analyzeY8Para");
            analyzeY8Para (vendor, n);
            break;
        case 0x84:
            Line ("dataPacketAnalyze: CMD_SEND_Y8_PARA (0x84) -> analyzeY8Para");
            analyzeY8Para (vendor, n);
            break;
        case 0x86:
            Line ("dataPacketAnalyze: CMD_SEND_CHARGE (0x86) -> analyzeCharge");
            analyzeCharge (vendor, n);
            break;
        case 0x8a:
            Line ("dataPacketAnalyze: CMD_SEND_MFI_CP (0x8a) -> analyzeMfiCp");
            analyzeMfiCp (vendor, n);
            break;
        case 0x8b:
            Line ("dataPacketAnalyze: CMD_SEND_CHECK_INFO (0x8b) -> analyzeSendCheckInfo");
            analyzeSendCheckInfo (vendor, n);
            break;
        case 0xa2:
            Line ("dataPacketAnalyze: CMD_SEND_PRESET_NAME (0xa2) -> analyzePresetName");
            analyzePresetName (vendor, n);
            break;
        case 0xa3:
            Line ("dataPacketAnalyze: CMD_SEND_TEXIAO_NAME (0xa3) -> analyzeTexiaoName");
            analyzeTexiaoName (vendor, n);
            break;
        case 0xa4:
            Line ("dataPacketAnalyze: CMD_SEND_DSP_VERSION (0xa4) -> analyzeDspVersion");
            analyzeDspVersion (vendor, n);
            break;
        case 0xa5:
            Line ("dataPacketAnalyze: CMD_SEND_EQ_NAME (0xa5) -> analyzeEqName");
            analyzeEqName (vendor, n);
            break;
        case 0xa6:
            Line ("dataPacketAnalyze: CMD_SEND_MIC_NAME (0xa6) -> analyzeMicName");
            analyzeMicName (vendor, n);
            break;
        case 0xa7:
            Line ("dataPacketAnalyze: CMD_SEND_P37_SETTING (0xa7) -> analyzeP37Setting");
            analyzeP37Setting (vendor, n);
            break;
        case 0xb5:
            Line ("dataPacketAnalyze: CMD_SET_SERIAL_NUM_OK (0xb5) -> analyzeSetSerialNumOk");
            analyzeSetSerialNumOk (vendor, n);
            break;
        case 0xba:
            Line ("dataPacketAnalyze: CMD_SEND_RUN_BASE (0xba) -> analyzeRunBase");
            analyzeRunBase (vendor, n);
            break;
        case 0xbc:
            Line ("dataPacketAnalyze: CMD_SEND_MIC48V (0xbc) -> analyzeMic48V");
            analyzeRunBase (vendor, n);
            break;
        case 0xE1:
            Line ("dataPacketAnalyze: CMD_SEND_PRODUCTOUT_INFO (0xE1) -> analyzeProductOutInfo");
            analyzeRunBase (vendor, n);
            break;
        case 0xE7:
            Line ("dataPacketAnalyze: CMD_SEND_CONNECT_STATE (0xE7) -> analyzeConnectState");
            analyzeConnectState (vendor, n);
            break;
        case 0xEA:
            Line ("dataPacketAnalyze: CMD_SEND_CLEAR_PAIR_STATE (0xEA) -> analyzeClearPairState");
            analyzeRunBase (vendor, n);
            break;
        case 0x8f:
            Line ("dataPacketAnalyze: CMD_SEND_CLEAN_OK (0x8f) -> analyzeSendCleanOk");
            analyzeSendCleanOk (vendor, n);
            break;
        case 0x94:
            Line ("dataPacketAnalyze: CMD_UNLOCK_START_OK (0x94) -> analyzeUnlockStartOk");
            analyzeUnlockStartOk (vendor, n);
            break;
        case 0x15:
            Line ("dataPacketAnalyze: CMD_SEND_UNLOCK_CODE (0x15) -> analyzeSendUnlockCode");
            analyzeSendUnlockCode (vendor, n);
            break;
        case 0x95:
            Line ("dataPacketAnalyze: CMD_CHECK_UNLOCK_CODE_OK (0x95) -> analyzeCheckUnlockCodeOk");
            analyzeCheckUnlockCodeOk (vendor, n);
            break;
        case 0x96:
            Line ("dataPacketAnalyze: CMD_UPDATE_CHOICE_OK (0x96) -> analyzeUpdateChoiceOk");
            analyzeUpdateChoiceOk (vendor, n);
            break;
        case 0x90:
            Line ("dataPacketAnalyze: CMD_UPDATE_START_OK (0x90) -> analyzeUpdateStartOk");
            analyzeUpdateStartOk (vendor, n);
            break;
        case 0x91:
            Line ("dataPacketAnalyze: CMD_UPDATE_EARSE_OK (0x91) -> analyzeUpdateEarseOk");
            analyzeUpdateEarseOk (vendor, n);
            break;
        case 0x92:
            Line ("dataPacketAnalyze: CMD_UPDATE_PACKET_OK (0x92) -> analyzeUpdatePacketOk");
            analyzeUpdatePacketOk (vendor, n);
            break;
        case 0x93:
            Line ("dataPacketAnalyze: CMD_UPDATE_OVER_OK (0x93) -> analyzeUpdateOverOk");
            analyzeUpdateOverOk (vendor, n);
            break;
        default:
            mfi_sinks::Format ("dataPacketAnalyze: unknown cmd=0x%02X\n", vendor[0]);
            break;
    }
}

// The first value is little-endian in bytes 1 and 2 and is reduced by 200 modulo 16 bits. For
// example 0x2C, 0x01 gives 300, which becomes 100. A value below 200 wraps, so 150 becomes 0xFFCE.
// Byte 3 fills bits 16 to 23 and byte 4 fills bits 24 to 31.
void mfi::analyzeStatus (const std::uint8_t* r, int n)
{
    if (n < 5)
        return;
    const std::uint32_t battery = static_cast<std::uint32_t> (r[1] | (r[2] << 8));
    const std::uint32_t value =
        ((battery - 200u) & 0xFFFFu) | (static_cast<std::uint32_t> (r[3]) << 16) | (static_cast<std::uint32_t> (r[4]) << 24);
    mfi_sinks::Raise (MFI_EVENT_STATUS, value);
}

void mfi::analyzeY8Para (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    bool taken = false;
    // The declared length in byte 1 must be at least the advanced block's size and must fit in the
    // bytes the reply carries after byte 2; otherwise the block is not taken.
    const int blockLength = r[1];
    if (blockLength >= static_cast<int> (kAdvancedParaSize) && n - 2 >= blockLength)
    {
        const AdvancedPara block = BlockFrom<kAdvancedParaSize> (r + 2);
        if (ValidateAdvancedBlock (block) == 0)
        {
            m_keptAdvanced = block;
            m_linkState = 1;
            taken = true;
        }
    }
    // Even a refused block ends the parameter request.
    if (m_state == MFI_STATE_GET_PARA)
    {
        m_state = MFI_STATE_IDLE;
        m_fastFlag = 0;
    }
    if (taken)
        mfi_sinks::Raise (MFI_EVENT_NEW_PARA, 1);
}

void mfi::analyzeCharge (const std::uint8_t* r, int n)
{
    // The event carries byte 1 plus one, so 0 is raised as 1.
    if (n >= 2)
        mfi_sinks::Raise (MFI_EVENT_CHARGE, static_cast<std::uint32_t> (r[1]) + 1u);
}

void mfi::analyzeMfiCp (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    // At most 64 bytes are scanned. Non-printable bytes are skipped rather than ending the name,
    // so 'A','B',0,'C' gives "ABC".
    const int m = std::min (n, kMaxCpNameScan);
    m_cpName.clear();
    for (int i = 1; i < m; ++i)
        if (IsPrintable (r[i]))
            m_cpName.push_back (static_cast<char> (r[i]));
    // StepTo can reset the link from inside its send. If that happens, the link state is not set
    // and no event is raised for the old link.
    const std::uint32_t generation = m_generation;
    StepTo (MFI_STATE_GET_PARA); // GET_PARA leaves before the event
    if (generation != m_generation)
        return;
    m_linkState = 1;
    mfi_sinks::Raise (MFI_EVENT_CP_NAME, 1);
}

void mfi::analyzeSendCheckInfo (const std::uint8_t* r, int n)
{
    // Takes only an identification message: bytes 9 and 10 must be 0x40 and bytes 13 and 14 must
    // be 0x1D 0x01. Its parameter area starts at byte 15, the same layout ProcessLinkPacket checks
    // for control-session packets.
    if (n < 15 || r[9] != 0x40 || r[10] != 0x40 || r[13] != 0x1D || r[14] != 0x01)
        return;
    const std::uint32_t generation = m_generation;
    ParseIdentification (r, 15, n - 15);
    if (generation == m_generation)
        StepTo (MFI_STATE_IDENT_ACK);
}

void mfi::analyzePresetName (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    // The name is emptied first, so a refused length leaves an empty name, and the next step and
    // the event still follow.
    m_presetName.fill (0);
    m_presetNameLen = 0;
    const int length = r[1];
    // The length must fit both the name buffer and the reply. For example length 5 with n equal to
    // 6 leaves only 4 bytes, so the name stays empty.
    if (length <= static_cast<int> (m_presetName.size()) && n - 2 >= length)
    {
        std::memcpy (m_presetName.data(), r + 2, static_cast<std::size_t> (length));
        m_presetNameLen = static_cast<std::uint8_t> (length);
    }
    StepTo (MFI_STATE_GET_TEXIAO_NAME);
    mfi_sinks::Raise (MFI_EVENT_PRESET_NAME, 1);
}

void mfi::analyzeTexiaoName (const std::uint8_t* r, int n)
{
    m_effectNames.fill (0);
    // A reply of one byte gives a count of 0, which leaves every name byte zero.
    const int count = std::min (n - 1, static_cast<int> (kMfiEffectNamesSize));
    if (count > 0)
        std::memcpy (m_effectNames.data(), r + 1, static_cast<std::size_t> (count));
    StepTo (MFI_STATE_GET_DSP_VERSION);
    mfi_sinks::Raise (MFI_EVENT_TEXIAO_NAME, 1);
}

void mfi::analyzeDspVersion (const std::uint8_t* r, int n)
{
    if (n < 4)
        return;
    // With byte 1 equal to 1 the text is "1.b2.b3"; for example bytes 2 and 7 give "1.2.7". Any
    // other byte 1 gives "1.0.0".
    if (r[1] == 1)
    {
        char text[16];
        std::snprintf (text, sizeof text, "%d.%d.%d", 1, r[2], r[3]);
        m_dspVersion = text;
    }
    else
        m_dspVersion = "1.0.0";
    StepTo (MFI_STATE_GET_PARA);
    mfi_sinks::Raise (MFI_EVENT_DSP_VERSION, 1);
}

// Byte 1 is the number of entries. Each entry is a length byte followed by up to 10 bytes of text,
// and each name ends at the first zero inside its entry. Reading stops early at an over-long entry
// or one that runs past n, and the names read so far are kept. For example 02 03 'a' 'b' 'c' 01
// 'd' gives {"abc", "d"}.
void mfi::ParseNameList (const std::uint8_t* r, int n, std::vector<std::string>& names)
{
    names.clear();
    const int announced = r[1];
    // A count of 0, or a reply holding only the command and the count, leaves the list empty.
    if (announced == 0 || n == 2)
        return;
    int at = 2;
    while (at < n && static_cast<int> (names.size()) < announced)
    {
        const int length = r[at];
        if (length > kMaxListName || at + 1 + length > n)
            break;
        const char* text = reinterpret_cast<const char*> (r + at + 1);
        names.emplace_back (text, strnlen (text, static_cast<std::size_t> (length)));
        at += 1 + length;
    }
}

void mfi::analyzeEqName (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    ParseNameList (r, n, m_eqNames);
    StepTo (MFI_STATE_GET_MIC_NAME);
    mfi_sinks::Raise (MFI_EVENT_NAMES, 1);
}

void mfi::analyzeMicName (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    ParseNameList (r, n, m_micNames);
    StepTo (MFI_STATE_GET_TEXIAO_NAME);
    mfi_sinks::Raise (MFI_EVENT_NAMES, 1);
}

void mfi::analyzeP37Setting (const std::uint8_t* r, int n)
{
    // Byte 2 must equal the setting's size and the reply must carry the whole block after it. A
    // block that fails validation leaves the kept setting as it was. Neither case steps the state
    // or raises an event.
    if (n < 3 + static_cast<int> (kP37SettingSize) || r[2] != kP37SettingSize)
        return;
    const P37Setting block = BlockFrom<kP37SettingSize> (r + 3);
    if (ValidateEffectBlock (block) == 0)
        m_keptP37 = block;
}

// The reply's bytes are not read; any such reply returns the engine to idle.
void mfi::analyzeSetSerialNumOk (const std::uint8_t*, int) { m_state = MFI_STATE_IDLE; }

void mfi::analyzeRunBase (const std::uint8_t* r, int n)
{
    // Raises only when byte 1 is something other than 1; a reply of a single byte raises nothing.
    if (n >= 2 && r[1] != 1)
        mfi_sinks::Raise (MFI_EVENT_NAMES, 1);
}

void mfi::analyzeConnectState (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    // Positions the reply does not carry read as 0.
    std::uint8_t bytes[kMfiMaxAnalysedBytes] = {};
    std::memcpy (bytes, r, static_cast<std::size_t> (n));
    const std::uint8_t c = bytes[1];
    const std::uint32_t generation = m_generation;
    if (c == 1)
    {
        m_linkState = 1;
        m_peerFirmware = Dotted (bytes + 2);
        m_peerHardware = Dotted (bytes + 5);
        // The ten bytes at positions 8 to 17 are taken by length, so any zero bytes among them are
        // kept as characters in the peer serial.
        const std::string serialPart (reinterpret_cast<const char*> (bytes + 8), kSerialPartLength);
        // The peer name has a field of 31 bytes; a longer announced name is cut.
        const int nameLength = std::min (static_cast<int> (bytes[18]), kPeerNameField);
        m_peerName.assign (reinterpret_cast<const char*> (bytes + 19), static_cast<std::size_t> (nameLength));
        m_peerModel = m_peerName;
        m_peerSerial = m_peerModel + serialPart;
        mfi_sinks::Raise (MFI_EVENT_PEER_INFO, 0);
        // GET_PARA is requested only for product index 2, and only if the event sink did not reset
        // the link.
        if (generation == m_generation && m_productIndex == 2)
            StepTo (MFI_STATE_GET_PARA);
        if (generation != m_generation)
            return;
    }
    else if (m_state == MFI_STATE_GET_LINK)
        m_state = MFI_STATE_IDLE;

    // The connection-state event is raised only on a change. After a reset the last state is 0, so
    // a first reply of 0 raises nothing.
    if (c != m_lastConnState)
    {
        m_lastConnState = c;
        mfi_sinks::Raise (MFI_EVENT_CONNECT_STATE, c);
    }
}

void mfi::UpdateFailure()
{
    // Every refused update step ends here: the engine goes back to idle and raises the failed
    // event.
    m_state = MFI_STATE_IDLE;
    mfi_sinks::Raise (MFI_EVENT_SEND, MFI_SEND_UPDATE_FAILED);
}

void mfi::analyzeSendCleanOk (const std::uint8_t*, int) { StepTo (MFI_STATE_UPDATE_UNLOCK); }

void mfi::analyzeUnlockStartOk (const std::uint8_t* r, int n)
{
    // A reply shorter than 13 bytes keeps the previous challenge, but the step still advances.
    if (n >= 13)
        std::memcpy (m_unlockChallenge.data(), r + 1, m_unlockChallenge.size());
    StepTo (MFI_STATE_UPDATE_UNLOCK_CODE);
}

void mfi::analyzeSendUnlockCode (const std::uint8_t*, int)
{
    // The current step is run again only while it waits in UPDATE_UNLOCK_CODE; in any other state
    // the reply is ignored.
    if (m_state == MFI_STATE_UPDATE_UNLOCK_CODE)
        RunStep();
}

void mfi::analyzeCheckUnlockCodeOk (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    if (r[1] == 1)
        StepTo (MFI_STATE_UPDATE_SELECT);
    else
        UpdateFailure();
}

void mfi::analyzeUpdateChoiceOk (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    if (r[1] == 1)
        StepTo (MFI_STATE_UPDATE_START);
    else
        UpdateFailure();
}

void mfi::analyzeUpdateStartOk (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    if (r[1] == 1)
        StepTo (MFI_STATE_UPDATE_ERASE);
    else
        UpdateFailure();
}

void mfi::analyzeUpdateEarseOk (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    if (r[1] == 1)
    {
        // The acknowledged count restarts at 0 before the first update packet is sent.
        m_updateAcked = 0;
        StepTo (MFI_STATE_UPDATE_PACKET);
    }
    else
        UpdateFailure();
}

void mfi::analyzeUpdatePacketOk (const std::uint8_t* r, int n)
{
    if (n < 7)
        return;
    // A status of 2 repeats the packet step. A status of 1 adds byte 6 to the acknowledged count:
    // with a total of 10, 8 already acknowledged and byte 6 equal to 2, the count reaches 10 and
    // the step moves to UPDATE_OVER. Any other status leaves the state unchanged.
    if (r[1] == 2)
        StepTo (MFI_STATE_UPDATE_PACKET);
    else if (r[1] == 1)
    {
        m_updateAcked += r[6];
        StepTo (m_updateAcked < m_updateTotal ? MFI_STATE_UPDATE_PACKET : MFI_STATE_UPDATE_OVER);
    }
}

void mfi::analyzeUpdateOverOk (const std::uint8_t* r, int n)
{
    if (n < 2)
        return;
    // The engine goes idle whatever the status. Statuses other than 1, 254 and 255 raise no event.
    m_state = MFI_STATE_IDLE;
    if (r[1] == 1)
        mfi_sinks::Raise (MFI_EVENT_SEND, MFI_SEND_UPDATE_DONE);
    else if (r[1] == 254 || r[1] == 255)
        mfi_sinks::Raise (MFI_EVENT_SEND, MFI_SEND_UPDATE_FAILED);
}
