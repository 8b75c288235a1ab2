/*
 * Defines the advanced block's limits and defaults, splits and rejoins the 98-byte effect block at
 * fixed offsets, and range-checks blocks. Slice and Place copy N bytes at an offset with sizes
 * fixed at compile time, so each accessor pairs one size with one offset. The validators stop at
 * the first failing field and return its negative code. ValidateEffectBlock checks only the two EQ
 * sections and the microphone part.
 */
#include "engine/ParaBlocks.h"

#include <algorithm>

const AdvancedPara kAdvancedParaLimits = { 6, 15, 15, 8, 8, 8, 8, 3, 15, 1, 1, 1, 1, 1, 4, 1, 7, 8, 255, 7, 1, 10 };

const AdvancedPara kDefaultAdvancedPara = { 0x00, 0x08, 0x08, 0x08, 0x06, 0x06, 0x08, 0x00, 0x00, 0x00, 0x01,
                                            0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03, 0x07, 0x07, 0x01, 0x00 };

namespace
{
// Requires offset + N to be at most M, which every accessor below keeps; for example, echo gives
// 66 + 32 = 98.
template <std::size_t N, std::size_t M>
std::array<std::uint8_t, N> Slice (const std::array<std::uint8_t, M>& from, int offset)
{
    std::array<std::uint8_t, N> part {};
    std::copy_n (from.begin() + offset, N, part.begin());
    return part;
}

template <std::size_t N, std::size_t M>
void Place (std::array<std::uint8_t, M>& into, int offset, const std::array<std::uint8_t, N>& part)
{
    std::copy (part.begin(), part.end(), into.begin() + offset);
}

// Reads a two-byte little-endian field, so bytes E8 03 read as 1000 and pass.
bool FreqOk (const std::uint8_t* p)
{
    const auto f = ReadU16LE (p);
    return f >= 20 && f <= 20000;
}

// Signed: bytes 6A FF read as -150, the lowest value accepted.
bool GainOk (const std::uint8_t* p)
{
    const auto g = ReadS16LE (p);
    return g >= -150 && g <= 150;
}

bool QOk (const std::uint8_t* p)
{
    const auto q = ReadU16LE (p);
    return q >= 1 && q <= 12800;
}
} // namespace

P37Mic MicOf (const P37Setting& s) { return Slice<kP37MicSize> (s, p37::kMicOffset); }
P37Reb RebOf (const P37Setting& s) { return Slice<kP37RebSize> (s, p37::kRebOffset); }
P37Echo EchoOf (const P37Setting& s) { return Slice<kP37EchoSize> (s, p37::kEchoOffset); }
EqSection RevEqOf (const P37Setting& s) { return Slice<kEqSectionSize> (s, p37::kRevEq); }
EqSection EchoEqOf (const P37Setting& s) { return Slice<kEqSectionSize> (s, p37::kEchoEq); }
EqSection EqOfReb (const P37Reb& reb) { return Slice<kEqSectionSize> (reb, p37::kRevEqInReb); }
EqSection EqOfEcho (const P37Echo& echo) { return Slice<kEqSectionSize> (echo, p37::kEchoEqInEcho); }
void PutMic (P37Setting& s, const P37Mic& mic) { Place (s, p37::kMicOffset, mic); }
void PutReb (P37Setting& s, const P37Reb& reb) { Place (s, p37::kRebOffset, reb); }
void PutEcho (P37Setting& s, const P37Echo& echo) { Place (s, p37::kEchoOffset, echo); }

int ValidateAdvancedBlock (const AdvancedPara& block)
{
    for (int i = 0; i < static_cast<int> (kAdvancedParaSize); ++i)
    {
        // Byte 18 fails only at 0; every other byte fails above its table entry. For example, byte
        // 7 = 4 against limit 3 returns -8.
        const bool bad = (i == ui_para::kBreathingColours) ? block[i] == 0 : block[i] > kAdvancedParaLimits[i];
        if (bad)
            return -(i + 1);
    }
    return 0;
}

int ValidateEqBlock (const EqSection& eq)
{
    using namespace p37;
    const std::uint8_t* e = eq.data();
    // Frequencies first, then gains, then Qs: not the order of the fields in the section.
    const int freqs[] = { kLowPassFreq, kHighPassFreq, kEq1Freq, kEq2Freq, kEq3Freq };
    const int gains[] = { kEq1Gain, kEq2Gain, kEq3Gain };
    const int qs[] = { kEq1Q, kEq2Q, kEq3Q };
    // The code drops by one for each passing field across all three loops, so it counts checks in
    // order. A bad eq1 gain, the sixth check, returns -6.
    int code = -1;
    for (int at : freqs)
    {
        if (! FreqOk (e + at))
            return code;
        --code;
    }
    for (int at : gains)
    {
        if (! GainOk (e + at))
            return code;
        --code;
    }
    for (int at : qs)
    {
        if (! QOk (e + at))
            return code;
        --code;
    }
    return 0;
}

int ValidateMicBlock (const P37Mic& mic)
{
    using namespace p37;
    if (static_cast<std::int8_t> (mic[kFxVol]) == -128)
        return -1;
    if (mic[kFxDirect] > 100)
        return -2;
    // The codes step by 7 per band, so a bad type in band k = 1 returns -(4 + 7) = -11.
    for (int k = 0; k < 3; ++k)
    {
        const std::uint8_t* band = mic.data() + MicBand (k);
        if (band[kBandEnable] > 1)
            return -(3 + 7 * k);
        if (band[kBandType] < 4 || band[kBandType] > 6)
            return -(4 + 7 * k);
        if (! FreqOk (band + kBandFreq))
            return -(5 + 7 * k);
        if (! GainOk (band + kBandGain))
            return -(6 + 7 * k);
        if (! QOk (band + kBandQ))
            return -(7 + 7 * k);
    }
    return 0;
}

int ValidateEffectBlock (const P37Setting& setting)
{
    // Any EQ failure in the reverb section returns -1, whatever the field; the inner code is not
    // passed on.
    if (ValidateEqBlock (RevEqOf (setting)) != 0)
        return -1;
    if (ValidateEqBlock (EchoEqOf (setting)) != 0)
        return -2;
    if (ValidateMicBlock (MicOf (setting)) != 0)
        return -3;
    return 0;
}
