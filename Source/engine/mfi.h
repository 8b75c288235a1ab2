#pragma once
// The protocol engine `mfi`: the host side of the accessory link that the microphone speaks
// inside its HID reports.
//
// The engine does no I/O. The HID library
//   * hands it every input report with `FeedReport`,
//   * runs one `RunStep` per timer tick (and once when the device connects),
//   * sends the output buffer (`GetOutputBuffer`/`GetOutputLength`) as one 64-byte report and
//     then calls `ClearOutputLength`,
//   * calls the operations (`ControlTo...`) on behalf of the user interface.
// Everything the engine has to tell arrives through the process-wide event callback
// (`mfi_SetEventCallback`) as an `MfiEvent` code and a value. Diagnostic lines go to the log
// sink (`mfi_SetLogSink`), standard output by default.
//
// Re-entrancy: callbacks run synchronously inside the call that raised them and may call back
// into the engine (the send-now event reads and clears the output; the identification time-out
// resets the engine and runs a nested step). The engine raises its events last and re-reads
// its state after each callback. A callback must not replace the callback it runs in.
//
// Single-threaded: every call comes on the same (message) thread; the engine takes no lock.

#include "engine/ParaBlocks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------
enum MfiEvent : std::uint32_t
{
    MFI_EVENT_DSP_VERSION = 1,     // value 1; reply 0xa4
    MFI_EVENT_STATUS = 2,          // (battery-200)&0xFFFF | receiver<<16 | transmitter<<24; reply 0x81
    MFI_EVENT_CP_NAME = 3,         // value 1; reply 0x8a, link up
    MFI_EVENT_NEW_PARA = 4,        // value 1; valid block in 0x82/0x84, read it with GetAdvancedPara
    MFI_EVENT_TEXIAO_NAME = 5,     // value 1; reply 0xa3
    MFI_EVENT_PRESET_NAME = 6,     // value 1; reply 0xa2
    MFI_EVENT_NAMES = 7,           // value 1; 0xa5/0xa6, or 0xba/0xbc/0xE1/0xEA with byte 1 != 1
    MFI_EVENT_SEND = 8,            // value: MfiSendValue
    MFI_EVENT_IDENT_TIMEOUT = 9,   // value 1; identification gave up
    MFI_EVENT_CHARGE = 10,         // value charge byte + 1; reply 0x86
    MFI_EVENT_PEER_INFO = 13,      // value 0; reply 0xE7 with the peer linked
    MFI_EVENT_CONNECT_STATE = 14,  // value: the new connection state byte; reply 0xE7
    MFI_EVENT_IDENTIFICATION = 16, // value 1; identification information parsed
};

// Values of MFI_EVENT_SEND.
enum MfiSendValue : std::uint32_t
{
    MFI_SEND_NOW = 1,             // send the output buffer if it holds a packet
    MFI_SEND_UPDATE_PROGRESS = 2, // firmware update progress changed
    MFI_SEND_UPDATE_ALL_SENT = 4, // firmware update: all packets sent
    MFI_SEND_UPDATE_DONE = 5,     // firmware update finished
    MFI_SEND_UPDATE_FAILED = 6,   // firmware update failed
};

// The states of the request state machine (the engine's own codes; gaps belong to no state).
enum MfiState : std::uint8_t
{
    MFI_STATE_DETECT = 0,
    MFI_STATE_SYNC = 1,
    MFI_STATE_START_IDENT = 2,
    MFI_STATE_IDENT_ACK = 3,
    MFI_STATE_START_EA = 4,
    MFI_STATE_GET_CP = 5,
    MFI_STATE_UPDATE_UNLOCK = 6,
    MFI_STATE_UPDATE_UNLOCK_CODE = 7,
    MFI_STATE_UPDATE_SELECT = 8,
    MFI_STATE_UPDATE_START = 9,
    MFI_STATE_UPDATE_PACKET = 10,
    MFI_STATE_UPDATE_OVER = 11,
    MFI_STATE_UPDATE_ERASE = 12,
    MFI_STATE_GET_PARA = 14,
    MFI_STATE_SET_ADVANCED = 22,
    MFI_STATE_GET_TEXIAO_NAME = 26,
    MFI_STATE_GET_DSP_VERSION = 29,
    MFI_STATE_GET_MIC_NAME = 31,
    MFI_STATE_GET_RUN_BASE = 32,
    MFI_STATE_SET_RUN_BASE = 33,
    MFI_STATE_SET_P37_REB_ONLY = 35,
    MFI_STATE_SET_P37_ECHO_ONLY = 36,
    MFI_STATE_SET_P37_MIC_ONLY = 37,
    MFI_STATE_SET_ENV = 39,
    MFI_STATE_SAVE_P37_SETTING = 41,
    MFI_STATE_SET_P37_REB = 42,
    MFI_STATE_SET_P37_ECHO = 43,
    MFI_STATE_SET_P37_MIC = 44,
    MFI_STATE_SET_MIC48V = 54,
    MFI_STATE_GET_LINK = 55,
    MFI_STATE_SET_DEFAULT = 59,
    MFI_STATE_IDLE = 100,
};

// ---------------------------------------------------------------------------------------------
// Callbacks (process-wide, shared by every engine object)
// ---------------------------------------------------------------------------------------------
using MfiEventCallback = std::function<void (std::uint32_t code, std::uint32_t value)>;
// Receives each diagnostic line exactly as written, line end included.
using MfiLogSink = std::function<void (const char* text, std::size_t length)>;

// Installs the one event callback; an empty callback drops the events.
void mfi_SetEventCallback (MfiEventCallback callback);
// Installs the log sink; an empty sink restores the default (standard output).
void mfi_SetLogSink (MfiLogSink sink);

// ---------------------------------------------------------------------------------------------
// Link-layer constants
// ---------------------------------------------------------------------------------------------
constexpr std::size_t kMfiOutputCapacity = 64; // one output report
constexpr std::size_t kMfiReassemblyCapacity = 4096;
constexpr std::size_t kMfiReportCapacity = 128;   // bytes of a report that are looked at
constexpr std::size_t kMfiMaxVendorBytes = 52;    // per host data packet
constexpr std::size_t kMfiMaxAnalysedBytes = 128; // of a device data packet
constexpr std::size_t kMfiEffectNamesSize = 132;
constexpr std::size_t kMfiUpdateTextSize = 64;

// ---------------------------------------------------------------------------------------------
// The engine
// ---------------------------------------------------------------------------------------------
class mfi
{
public:
    mfi();
    virtual ~mfi();
    mfi (const mfi&) = delete;
    mfi& operator= (const mfi&) = delete;

    // Back to the start of a connection: state 0 (detect), empty link, empty device and peer
    // texts, fast flag 1, output length 0. Blocks, name lists and run-base values carry over.
    void Reset();

    // ---- Link layer ----------------------------------------------------------------------
    // Takes one HID input report (the library passes 1 to 127 bytes; anything is safe).
    void FeedReport (const std::uint8_t* report, int length);
    // The checks of a received packet: start bytes, length >= 9, length field, both sums.
    static bool CheckLinkPacket (const std::uint8_t* packet, int length);
    // Dispatch of one packet (called by FeedReport; public for tests).
    void ProcessLinkPacket (const std::uint8_t* packet, int length);
    // Data packet on session 0x0B / 0x0C; more than 52 vendor bytes builds nothing.
    void SendPayload (const std::uint8_t* vendor, int count);
    void SendPayload0C (const std::uint8_t* vendor, int count);
    // The 9-byte ACK-only packet acknowledging `sequence`.
    void MakeAckPacket (std::uint8_t sequence);
    // The 8-byte detect answer.
    void mfiDecete();
    // The 26-byte SYN+ACK with the link parameters.
    void iPodAckSync (std::uint8_t sequence, std::uint8_t peerAck);

    // Output: the one packet waiting to be sent. The caller sends GetOutputLength() bytes
    // (padded to a 64-byte report) and then clears the length.
    const std::uint8_t* GetOutputBuffer() const { return m_out.data(); }
    int GetOutputLength() const { return m_outLen; }
    void ClearOutputLength() { m_outLen = 0; }

    // ---- Control session -----------------------------------------------------------------
    void StartIdentification (std::uint8_t sequence, std::uint8_t peerAck);
    void IdentificationAccepted (std::uint8_t sequence, std::uint8_t peerAck);
    void StartEAProtocolSession (std::uint8_t sequence, std::uint8_t peerAck);
    // Walks the identification parameters at message[offset .. offset+areaLength) (the caller
    // guarantees those bytes exist), keeps the texts and raises MFI_EVENT_IDENTIFICATION.
    void ParseIdentification (const std::uint8_t* message, int offset, int areaLength);
    void StoreIdentificationParam (const std::uint8_t* data, int identifier, int dataLength);

    // ---- Request state machine -----------------------------------------------------------
    // One step of the current state: builds its request, logs, raises the send-now event.
    void RunStep();

    // ---- Replies -------------------------------------------------------------------------
    // Analyses the vendor bytes of one device data packet (at most 128 are looked at).
    void dataPacketAnalyze (const std::uint8_t* vendor, int count);

    // ---- Operations ----------------------------------------------------------------------
    void ControlToAdvanced (const AdvancedPara& block);
    void ControlToP37Setting (const P37Setting& setting);
    void ControlToP37Settingreb (const P37Reb& reb);
    void ControlToP37SettingEcho (const P37Echo& echo);
    void ControlToP37SettingMic (const P37Mic& mic);
    void ControlToSaveP37Setting();
    void ControlToEnv (std::uint8_t environment);
    void ControlToDefault (std::uint8_t first, std::uint8_t second);
    void ControlToMic48V();
    void ControlToGetRunBase();
    // 1 when stored and sent or equal to the stored values; 0 when a value is outside 1..25.
    int ControlToRunBase (const std::array<std::uint8_t, 7>& values);
    // Builds the GET_P37_SETTING request into the output buffer only (no state, no event).
    void GetP37Setting();

    // ---- Accessors -----------------------------------------------------------------------
    bool IsLinked() const { return m_linkState != 0; }
    void SetLinkState (int value) { m_linkState = value; }
    int GetLinkState() const { return m_linkState; }
    void SetProductIndex (int value) { m_productIndex = value; }
    int GetProductIndex() const { return m_productIndex; }
    int GetFastFlag() const { return m_fastFlag; }
    void GetAdvancedPara (std::uint8_t* destination22) const;
    const AdvancedPara& KeptAdvancedPara() const { return m_keptAdvanced; }
    const AdvancedPara& OutgoingAdvancedPara() const { return m_outAdvanced; }
    // The kept effect block (last reply 0xa7 or last block handed to a set operation).
    void CopyKeptP37Setting (std::uint8_t* destination98) const;
    const P37Setting& KeptP37Setting() const { return m_keptP37; }
    const P37Setting& OutgoingP37Setting() const { return m_outP37; }
    std::uint8_t GetMic48VFlag() const { return static_cast<std::uint8_t> (m_mic48V & 0xFF); }
    // Each destination may be null; texts are 64 bytes: at most 63 characters, zero padded.
    void GetUpdateInfo (std::uint16_t* progress, char* firmware64, char* hardware64, std::uint8_t* reserved) const;
    // The 10-byte run-base record: 00 00, the seven values, 00.
    void GetRunBaseData (std::uint8_t* destination10) const;

    // Read-only views for the HID library and tests.
    std::uint8_t GetState() const { return m_state; }
    std::uint8_t GetSendSequence() const { return m_seq; }
    std::uint8_t GetPeerAck() const { return m_peerAck; }
    int GetDetectCount() const { return m_detectCount; }
    int GetIdentificationCount() const { return m_identCount; }
    bool GetStartFlag() const { return m_startFlag; }
    int GetBytesMissing() const { return m_bytesMissing; }
    int GetBytesGathered() const { return m_bytesGathered; }
    int GetAnnouncedLength() const { return m_announced; }
    int GetLastConnectState() const { return m_lastConnState; }
    std::uint8_t GetEnvironment() const { return m_env; }
    int GetUpdateProgress() const { return m_updateProgress; }

    // Device texts from the identification (raw bytes; a reader stops at the first zero).
    const std::string& DeviceName() const { return m_devName; }
    const std::string& ModelIdentifier() const { return m_devModel; }
    const std::string& SerialNumber() const { return m_devSerial; }
    const std::string& FirmwareVersion() const { return m_devFirmware; }
    const std::string& HardwareVersion() const { return m_devHardware; }
    // Reply texts.
    const std::string& CpName() const { return m_cpName; }
    const std::string& DspVersion() const { return m_dspVersion; }
    const std::string& PeerName() const { return m_peerName; }
    const std::string& PeerModel() const { return m_peerModel; }
    const std::string& PeerFirmware() const { return m_peerFirmware; }
    const std::string& PeerHardware() const { return m_peerHardware; }
    const std::string& PeerSerial() const { return m_peerSerial; }
    std::uint8_t PresetNameLength() const { return m_presetNameLen; }
    const std::array<std::uint8_t, 10>& PresetName() const { return m_presetName; }
    const std::array<std::uint8_t, kMfiEffectNamesSize>& EffectNames() const { return m_effectNames; }
    const std::vector<std::string>& EqNames() const { return m_eqNames; }
    const std::vector<std::string>& MicNames() const { return m_micNames; }
    const std::array<std::uint8_t, 12>& UnlockChallenge() const { return m_unlockChallenge; }
    std::uint32_t GetUpdatePacketsAcked() const { return m_updateAcked; }
    std::uint32_t GetUpdatePacketsTotal() const { return m_updateTotal; }

private:
    // link layer
    void NextSequence();
    void BuildPacket (std::uint8_t control, std::uint8_t sequence, std::uint8_t ack, std::uint8_t session, const std::uint8_t* payload,
                      int payloadLength);
    void BuildDataPacket (std::uint8_t session, const std::uint8_t* vendor, int count);
    void BuildControlMessage (std::uint8_t sequence, std::uint8_t peerAck, const std::uint8_t* message, int length);
    void DropGathering();
    // state machine
    void OnAcknowledgement();
    void StepTo (std::uint8_t state);
    void SendVendor (std::initializer_list<std::uint8_t> head, const std::uint8_t* block, int count);
    void BuildSetRunBase();
    // replies
    void analyzeStatus (const std::uint8_t* r, int n);
    void analyzeY8Para (const std::uint8_t* r, int n);
    void analyzeCharge (const std::uint8_t* r, int n);
    void analyzeMfiCp (const std::uint8_t* r, int n);
    void analyzeSendCheckInfo (const std::uint8_t* r, int n);
    void analyzePresetName (const std::uint8_t* r, int n);
    void analyzeTexiaoName (const std::uint8_t* r, int n);
    void analyzeDspVersion (const std::uint8_t* r, int n);
    void analyzeEqName (const std::uint8_t* r, int n);
    void analyzeMicName (const std::uint8_t* r, int n);
    void analyzeP37Setting (const std::uint8_t* r, int n);
    void analyzeSetSerialNumOk (const std::uint8_t* r, int n);
    void analyzeRunBase (const std::uint8_t* r, int n);
    void analyzeConnectState (const std::uint8_t* r, int n);
    void analyzeSendCleanOk (const std::uint8_t* r, int n);
    void analyzeUnlockStartOk (const std::uint8_t* r, int n);
    void analyzeSendUnlockCode (const std::uint8_t* r, int n);
    void analyzeCheckUnlockCodeOk (const std::uint8_t* r, int n);
    void analyzeUpdateChoiceOk (const std::uint8_t* r, int n);
    void analyzeUpdateStartOk (const std::uint8_t* r, int n);
    void analyzeUpdateEarseOk (const std::uint8_t* r, int n);
    void analyzeUpdatePacketOk (const std::uint8_t* r, int n);
    void analyzeUpdateOverOk (const std::uint8_t* r, int n);
    void UpdateFailure();
    static void ParseNameList (const std::uint8_t* r, int n, std::vector<std::string>& names);

    // Counts resets: a callback may reset the engine while a packet is being handled, and
    // the rest of that packet must then not touch the new connection.
    std::uint32_t m_generation = 0;

    // link
    bool m_startFlag = true;
    int m_bytesMissing = 0;
    int m_bytesGathered = 0;
    int m_announced = 0;
    std::array<std::uint8_t, kMfiReassemblyCapacity> m_reassembly {};
    std::array<std::uint8_t, kMfiReportCapacity> m_previous {};
    std::uint8_t m_seq = 1;
    std::uint8_t m_peerAck = 0;
    std::array<std::uint8_t, kMfiOutputCapacity> m_out {};
    int m_outLen = 0;

    // start-up
    int m_detectCount = 0;
    int m_identCount = 0;
    std::string m_devName, m_devModel, m_devSerial, m_devFirmware, m_devHardware;

    // requests
    std::uint8_t m_state = MFI_STATE_DETECT;
    int m_fastFlag = 1;
    int m_linkState = 0;
    int m_productIndex = 0;
    std::uint8_t m_env = 0;
    AdvancedPara m_outAdvanced {};
    P37Setting m_outP37 {};
    std::array<std::uint8_t, 7> m_runBase {};
    int m_mic48V = 0;
    int m_updateProgress = 0;
    std::uint32_t m_updateAcked = 0;
    std::uint32_t m_updateTotal = 0;

    // replies
    AdvancedPara m_keptAdvanced {};
    P37Setting m_keptP37 {};
    std::string m_cpName;
    std::uint8_t m_presetNameLen = 0;
    std::array<std::uint8_t, 10> m_presetName {};
    std::array<std::uint8_t, kMfiEffectNamesSize> m_effectNames {};
    std::string m_dspVersion;
    std::vector<std::string> m_eqNames, m_micNames;
    std::array<std::uint8_t, 12> m_unlockChallenge {};
    std::string m_peerName, m_peerModel, m_peerFirmware, m_peerHardware, m_peerSerial;
    int m_lastConnState = 0;
};
