#pragma once
// Layouts, limits and validators of the two parameter blocks the panel exchanges with the
// microphone. Shared by the protocol engine, the HID library, the pages and the preset files.
//
// Every block is a plain byte array. `AdvancedPara` and `P37Setting` carry their multi-byte
// fields little-endian (on the wire and in the preset files alike); use the LE helpers below
// instead of casting the bytes to structs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Sizes and block types
// ---------------------------------------------------------------------------------------------
constexpr std::size_t kUIParaSize = 27;
constexpr std::size_t kAdvancedParaSize = 22;
constexpr std::size_t kP37MicSize = 26;
constexpr std::size_t kP37RebSize = 40;
constexpr std::size_t kP37EchoSize = 32;
constexpr std::size_t kP37SettingSize = kP37MicSize + kP37RebSize + kP37EchoSize; // 98
constexpr std::size_t kEqSectionSize = 22;

// The device parameter block: bytes 0-21 are the settable `AdvancedPara`, 22-26 status.
using UIPara = std::array<std::uint8_t, kUIParaSize>;
// The 22 settable bytes that SET_ADVANCED carries and the parameter replies return.
using AdvancedPara = std::array<std::uint8_t, kAdvancedParaSize>;
// The effect block: `P37Mic` (0-25), `P37Reb` (26-65), `P37Echo` (66-97).
using P37Setting = std::array<std::uint8_t, kP37SettingSize>;
using P37Mic = std::array<std::uint8_t, kP37MicSize>;
using P37Reb = std::array<std::uint8_t, kP37RebSize>;
using P37Echo = std::array<std::uint8_t, kP37EchoSize>;
// The EQ section that closes both the reverb and the echo block.
using EqSection = std::array<std::uint8_t, kEqSectionSize>;

// Copies N bytes from raw memory into a block (for callers holding plain buffers).
template <std::size_t N>
std::array<std::uint8_t, N> BlockFrom (const std::uint8_t* bytes)
{
    std::array<std::uint8_t, N> block {};
    std::memcpy (block.data(), bytes, N);
    return block;
}

// ---------------------------------------------------------------------------------------------
// `UIPara` / `AdvancedPara` byte indices
// ---------------------------------------------------------------------------------------------
namespace ui_para
{
constexpr int kVoiceMode = 0;          // 0-5 on the mode page, limit 6
constexpr int kEqLevel1 = 1;           // 0-15
constexpr int kEqLevel2 = 2;           // 0-15
constexpr int kLevelSlider1 = 3;       // 0-8, 0 while muted
constexpr int kLevelSlider2 = 4;       // 0-8
constexpr int kLevelSlider4 = 5;       // 0-8 (the fourth slider sits at byte 5)
constexpr int kLevelSlider3 = 6;       // 0-8 (the third slider sits at byte 6)
constexpr int kDucking = 7;            // 0 off, 1-3 level
constexpr int kClassicNoise = 8;       // 6 or 14, 0 off; limit 15
constexpr int kUnusedSwitch = 9;       // 0/1, written by no page
constexpr int kPresetSwitch1 = 10;     // 0/1, custom preset page
constexpr int kMainSwitch11 = 11;      // 0/1, set to 1 when the panel shuts down
constexpr int kMainSwitch12 = 12;      // 0/1
constexpr int kMainSwitch13 = 13;      // 0/1
constexpr int kAiNoise = 14;           // 1 first AI mode, 3 second, 0 off; limit 4
constexpr int kTransmitterSwitch = 15; // 0/1
constexpr int kLightMode = 16;         // 0 off, 1 on, 2 breathing, 3 cycling; limit 7
constexpr int kLightColour = 17;       // 1-8; limit 8 (0 passes)
constexpr int kBreathingColours = 18;  // bit n for colour n; never 0
constexpr int kBrightness = 19;        // 0-7
constexpr int kPresetSwitch2 = 20;     // 0/1, custom preset page
constexpr int kEqPreset = 21;          // 0-10
// Status bytes (reported by the device, never sent)
constexpr int kBattery = 22;          // battery value - 200, low 8 bits
constexpr int kCharge = 23;           // charge byte + 1
constexpr int kTransmitterState = 24; // 0 closed, 1 working, 2 pairing
constexpr int kReceiverState = 25;    // 0 not connected, 1 connected, 2 pairing
constexpr int kWirelessLink = 26;     // 1 up, 0 down
} // namespace ui_para

// Largest value `ValidateAdvancedBlock` accepts per byte; byte 18 instead must not be 0
// (its entry is 255 so that the table alone never refuses it).
extern const AdvancedPara kAdvancedParaLimits;

// The block the set-default request writes into the outgoing copy and sends.
extern const AdvancedPara kDefaultAdvancedPara;

// ---------------------------------------------------------------------------------------------
// `P37Setting` offsets (within the 98-byte block)
// ---------------------------------------------------------------------------------------------
namespace p37
{
// Parts of the whole block
constexpr int kMicOffset = 0;
constexpr int kRebOffset = 26;
constexpr int kEchoOffset = 66;

// P37Mic
constexpr int kFxVol = 0;    // signed 8, -127..127 (-128 refused)
constexpr int kFxDirect = 1; // 0..100
constexpr int kMicBand0 = 2; // three 8-byte bands at 2, 10, 18
constexpr int kMicBandSize = 8;
inline constexpr int MicBand (int k) { return kMicBand0 + kMicBandSize * k; }
// Offsets inside a microphone band
constexpr int kBandEnable = 0; // 0..1
constexpr int kBandType = 1;   // 4..6
constexpr int kBandQ = 2;      // u16 1..12800
constexpr int kBandGain = 4;   // s16 -150..150
constexpr int kBandFreq = 6;   // u16 20..20000

// P37Reb (offsets within P37Setting)
constexpr int kRevMute = 26;
constexpr int kRevBypass = 27;
constexpr int kRevPreDly = 28;
constexpr int kRevPreRepeat = 29;
constexpr int kRevDiffustion = 30;
constexpr int kRevDecay = 31;
constexpr int kRevDensity = 32;
constexpr int kRevDirect = 33;
constexpr int kRevVol = 34;
constexpr int kRevEarlyRef = 35;
constexpr int kRevLateRev = 36;
constexpr int kRevWidth = 37;
constexpr int kRevLfoDepth = 38;
constexpr int kRevLfoFreq = 39;
constexpr int kRevHsFreq = 40;
constexpr int kRevHsGain = 41;                   // signed 8, -48..0
constexpr int kRevBassFreq = 42;                 // 4..200
constexpr int kRevBassQ = 43;                    // 1..100
constexpr int kRevEq = 44;                       // 22-byte EQ section
constexpr int kRevEqInReb = kRevEq - kRebOffset; // 18

// P37Echo (offsets within P37Setting)
constexpr int kEchoMute = 66;
constexpr int kEchoBypass = 67;
constexpr int kEchoLPreDly = 68;
constexpr int kEchoLTime = 69;
constexpr int kEchoRepeat = 70;
constexpr int kEchoRPreDly = 71;
constexpr int kEchoRTime = 72;
constexpr int kEchoDirect = 73;
constexpr int kEchoVol = 74;
constexpr int kEchoWidth = 75;
constexpr int kEchoEq = 76;                          // 22-byte EQ section
constexpr int kEchoEqInEcho = kEchoEq - kEchoOffset; // 10

// Offsets inside an EQ section (reverb and echo)
constexpr int kLowPassFreq = 0;  // u16 20..20000
constexpr int kHighPassFreq = 2; // u16 20..20000
constexpr int kEq1Freq = 4;      // u16 20..20000
constexpr int kEq1Gain = 6;      // s16 -150..150
constexpr int kEq1Q = 8;         // u16 1..12800
constexpr int kEq2Freq = 10;
constexpr int kEq2Gain = 12;
constexpr int kEq2Q = 14;
constexpr int kEq3Freq = 16;
constexpr int kEq3Gain = 18;
constexpr int kEq3Q = 20;
} // namespace p37

// ---------------------------------------------------------------------------------------------
// Little-endian field access
// ---------------------------------------------------------------------------------------------
inline std::uint16_t ReadU16LE (const std::uint8_t* p) { return static_cast<std::uint16_t> (p[0] | (p[1] << 8)); }
inline std::int16_t ReadS16LE (const std::uint8_t* p) { return static_cast<std::int16_t> (ReadU16LE (p)); }
inline void WriteU16LE (std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t> (v & 0xFF);
    p[1] = static_cast<std::uint8_t> (v >> 8);
}
inline void WriteS16LE (std::uint8_t* p, std::int16_t v) { WriteU16LE (p, static_cast<std::uint16_t> (v)); }

// ---------------------------------------------------------------------------------------------
// Splitting and joining the effect block
// ---------------------------------------------------------------------------------------------
P37Mic MicOf (const P37Setting& s);
P37Reb RebOf (const P37Setting& s);
P37Echo EchoOf (const P37Setting& s);
EqSection RevEqOf (const P37Setting& s);
EqSection EchoEqOf (const P37Setting& s);
EqSection EqOfReb (const P37Reb& reb);
EqSection EqOfEcho (const P37Echo& echo);
void PutMic (P37Setting& s, const P37Mic& mic);
void PutReb (P37Setting& s, const P37Reb& reb);
void PutEcho (P37Setting& s, const P37Echo& echo);

// ---------------------------------------------------------------------------------------------
// Validators: 0 when the block passes, else the negative code of the first field out of range.
// ---------------------------------------------------------------------------------------------
// -(i + 1) for the first byte i above its limit; -19 when byte 18 is 0.
int ValidateAdvancedBlock (const AdvancedPara& block);
// -1..-5 frequencies (low pass, high pass, eq1, eq2, eq3), -6..-8 gains, -9..-11 Qs.
int ValidateEqBlock (const EqSection& eq);
// -1 fxVol = -128, -2 fxDirect > 100, then per band k: -(3+7k) enable, -(4+7k) type,
// -(5+7k) frequency, -(6+7k) gain, -(7+7k) Q.
int ValidateMicBlock (const P37Mic& mic);
// -1 reverb EQ, -2 echo EQ, -3 microphone block; other reverb/echo fields are not checked.
int ValidateEffectBlock (const P37Setting& setting);
