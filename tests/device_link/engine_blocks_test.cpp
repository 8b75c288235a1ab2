/*
 * Checks the block validators against their bounds and error codes. ValidateAdvancedBlock checks
 * per-byte upper limits, ValidateEqBlock checks frequency, gain and Q ranges, and ValidateMicBlock
 * checks the FX fields and three bands. ValidateEffectBlock combines the reverb EQ, echo EQ and
 * mic checks. Each test starts from a fixture block, breaks fields one at a time and expects the
 * code of the first failing field. Failures are negative, field order decides which code wins, and
 * 0 means the block passed.
 */
#include "engine_blocks_fixtures.h"

#include <gtest/gtest.h>

namespace
{
// Gives the highest value each of the 22 bytes may hold. Byte 18 is 255, the byte maximum, so it
// has no value above its limit; its only rule is that it must not be zero.
const AdvancedPara kLimits = { 6, 15, 15, 8, 8, 8, 8, 3, 15, 1, 1, 1, 1, 1, 4, 1, 7, 8, 255, 7, 1, 10 };

TEST (AdvancedBlock, DefaultBlockIsTheDocumentedBytesAndPasses)
{
    const AdvancedPara expected = { 0x00, 0x08, 0x08, 0x08, 0x06, 0x06, 0x08, 0x00, 0x00, 0x00, 0x01,
                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03, 0x07, 0x07, 0x01, 0x00 };
    EXPECT_EQ (kDefaultAdvancedPara, expected);
    EXPECT_EQ (ValidateAdvancedBlock (kDefaultAdvancedPara), 0);
}

// A byte one over its limit fails with the code -(i+1). For example, byte 0 has limit 6, so 7
// gives -1, and byte 21 has limit 10, so 11 gives -22.
TEST (AdvancedBlock, EachByteAtItsLimitPassesAndOneAboveFailsWithItsCode)
{
    AdvancedPara atLimit = kLimits;
    EXPECT_EQ (ValidateAdvancedBlock (atLimit), 0);
    for (int i = 0; i < 22; ++i)
    {
        // Byte 18 is skipped because 255 + 1 wraps to 0, which fails for another reason tested
        // below.
        if (i == 18)
            continue;
        AdvancedPara block = kLimits;
        block[i] = static_cast<std::uint8_t> (kLimits[i] + 1);
        EXPECT_EQ (ValidateAdvancedBlock (block), -(i + 1)) << "byte " << i;
    }
}

TEST (AdvancedBlock, Byte18MustNotBeZeroAndZerosElsewherePass)
{
    AdvancedPara zeros {};
    EXPECT_EQ (ValidateAdvancedBlock (zeros), -19);
    zeros[18] = 1;
    EXPECT_EQ (ValidateAdvancedBlock (zeros), 0);
    zeros[18] = 255;
    EXPECT_EQ (ValidateAdvancedBlock (zeros), 0);
}

// The validator checks only upper limits, so a value that is no valid option still passes. When
// several bytes fail, the lowest index decides the code.
TEST (AdvancedBlock, LimitsNotRangesAndFirstFailureWins)
{
    AdvancedPara b = kDefaultAdvancedPara;
    b[17] = 0; // colour 0 is outside the page's range but within the limit
    b[14] = 2; // neither AI mode, still within the limit
    EXPECT_EQ (ValidateAdvancedBlock (b), 0);
    b[0] = 6;
    EXPECT_EQ (ValidateAdvancedBlock (b), 0);
    b[0] = 7;
    b[21] = 11;
    // Bytes 0 and 21 are both over their limits here, and -1 wins. Clearing byte 0 then exposes
    // -22.
    EXPECT_EQ (ValidateAdvancedBlock (b), -1);
    b[0] = 0;
    EXPECT_EQ (ValidateAdvancedBlock (b), -22);
}

struct EqCase
{
    int offset;
    bool gain;
    int bad;
    int good;
    int code;
};

TEST (EqSectionBlock, EachFieldAtItsBoundsAndOutside)
{
    using namespace p37;
    // Codes follow field order: -1 to -5 for the five frequencies, -6 to -8 for the gains and -9
    // to -11 for the Qs. The good values sit on the bounds: frequency 20 and 20000, gain -150 and
    // 150, Q 1 and 12800.
    const EqCase cases[] = {
        { kLowPassFreq, false, 19, 20, -1 },
        { kLowPassFreq, false, 20001, 20000, -1 },
        { kHighPassFreq, false, 0, 20000, -2 },
        { kEq1Freq, false, 20001, 20, -3 },
        { kEq2Freq, false, 19, 20, -4 },
        { kEq3Freq, false, 65535, 20000, -5 },
        { kEq1Gain, true, 151, 150, -6 },
        { kEq1Gain, true, -151, -150, -6 },
        { kEq2Gain, true, -32768, -150, -7 },
        { kEq3Gain, true, 151, 150, -8 },
        { kEq1Q, false, 0, 1, -9 },
        { kEq2Q, false, 12801, 12800, -10 },
        { kEq3Q, false, 0, 12800, -11 },
    };
    for (const auto& c : cases)
    {
        EqSection eq = ValidEq();
        // Gains are also written through WriteU16LE. Casting a negative int to uint16_t gives the
        // same two's-complement bytes that WriteS16LE writes, so -151 is stored as 0xFF69.
        WriteU16LE (eq.data() + c.offset, static_cast<std::uint16_t> (c.good));
        EXPECT_EQ (ValidateEqBlock (eq), 0) << "offset " << c.offset << " value " << c.good;
        WriteU16LE (eq.data() + c.offset, static_cast<std::uint16_t> (c.bad));
        EXPECT_EQ (ValidateEqBlock (eq), c.code) << "offset " << c.offset << " value " << c.bad;
    }
}

TEST (EqSectionBlock, FrequenciesAreCheckedBeforeGainsAndGainsBeforeQs)
{
    EqSection eq = ValidEq();
    // A bad third frequency (-5) beats a bad first gain (-6). Below, a bad third gain (-8) beats a
    // bad first Q (-9).
    WriteU16LE (eq.data() + p37::kEq3Freq, 19);
    WriteS16LE (eq.data() + p37::kEq1Gain, 151);
    EXPECT_EQ (ValidateEqBlock (eq), -5);
    eq = ValidEq();
    WriteU16LE (eq.data() + p37::kEq1Q, 0);
    WriteS16LE (eq.data() + p37::kEq3Gain, -151);
    EXPECT_EQ (ValidateEqBlock (eq), -8);
}

TEST (MicBlock, FieldCodesIncludingTheGaps)
{
    using namespace p37;
    struct Case
    {
        int offset;
        int width;
        int bad;
        int good;
        int code;
    };
    // FxVol is one signed byte, where -127 passes and -128 fails with -1. FxDirect fails above 100
    // with -2.
    std::vector<Case> cases = { { kFxVol, 1, -128, -127, -1 }, { kFxDirect, 1, 101, 100, -2 } };
    for (int k = 0; k < 3; ++k)
    {
        const int b = MicBand (k);
        // Band k's codes start at -(3 + 7k) and run through enable, type, frequency, gain and Q.
        // Those five fields use -3 to -7 for band 0, then -10 and -17 begin the next bands. The
        // codes -8, -9, -15 and -16 belong to no field.
        cases.push_back ({ b + kBandEnable, 1, 2, 0, -(3 + 7 * k) });
        cases.push_back ({ b + kBandType, 1, 3, 6, -(4 + 7 * k) });
        cases.push_back ({ b + kBandType, 1, 7, 4, -(4 + 7 * k) });
        cases.push_back ({ b + kBandFreq, 2, 20001, 20, -(5 + 7 * k) });
        cases.push_back ({ b + kBandGain, 2, -151, 150, -(6 + 7 * k) });
        cases.push_back ({ b + kBandQ, 2, 12801, 1, -(7 + 7 * k) });
    }
    for (const auto& c : cases)
    {
        P37Mic mic = ValidMic();
        // One-byte fields are stored directly, and two-byte fields little-endian through the
        // unsigned cast.
        auto put = [&] (int v) {
            if (c.width == 1)
                mic[c.offset] = static_cast<std::uint8_t> (v);
            else
                WriteU16LE (mic.data() + c.offset, static_cast<std::uint16_t> (v));
        };
        put (c.good);
        EXPECT_EQ (ValidateMicBlock (mic), 0) << "offset " << c.offset;
        put (c.bad);
        EXPECT_EQ (ValidateMicBlock (mic), c.code) << "offset " << c.offset;
    }
    // Spot checks of the documented codes: band 1 gain -13, band 2 type -18, band 2 Q -21.
    P37Mic mic = ValidMic();
    // Type 3 in band 2 gives -(4 + 7 * 2) = -18.
    mic[MicBand (2) + kBandType] = 3;
    EXPECT_EQ (ValidateMicBlock (mic), -18);
}

TEST (MicBlock, BandFieldsCheckedEnableTypeFreqGainQ)
{
    using namespace p37;
    P37Mic mic = ValidMic();
    // Band 1 is checked in the order frequency (-12), gain (-13) and Q (-14). Each new fault in an
    // earlier field replaces the expected code.
    WriteU16LE (mic.data() + MicBand (1) + kBandQ, 0);      // -14 if reached
    WriteS16LE (mic.data() + MicBand (1) + kBandGain, 200); // -13
    EXPECT_EQ (ValidateMicBlock (mic), -13);
    WriteU16LE (mic.data() + MicBand (1) + kBandFreq, 5); // -12
    EXPECT_EQ (ValidateMicBlock (mic), -12);
    // Band 0's enable fault (-3) comes before every band 1 code.
    mic[MicBand (0) + kBandEnable] = 9; // an earlier band wins
    EXPECT_EQ (ValidateMicBlock (mic), -3);
}

TEST (EffectBlock, ReverbEqThenEchoEqThenMic)
{
    P37Setting s = ValidSetting();
    EXPECT_EQ (ValidateEffectBlock (s), 0);

    // Effect codes are -1 for the reverb EQ, -2 for the echo EQ and -3 for the mic. Adding faults
    // in reverse order shows that the reverb EQ is checked first and the mic last.
    s[p37::kFxVol] = 0x80; // mic -128
    EXPECT_EQ (ValidateEffectBlock (s), -3);
    WriteU16LE (s.data() + p37::kEchoEq + p37::kEq2Q, 0);
    EXPECT_EQ (ValidateEffectBlock (s), -2);
    WriteU16LE (s.data() + p37::kRevEq + p37::kLowPassFreq, 10);
    EXPECT_EQ (ValidateEffectBlock (s), -1);
}

// Only the two EQ sections and the mic are validated, so out-of-range values in the scalar reverb
// and echo bytes still give 0.
TEST (EffectBlock, ScalarReverbAndEchoFieldsAreNotChecked)
{
    P37Setting s = ValidSetting();
    s[p37::kRevBassFreq] = 0;
    s[p37::kRevMute] = 200;
    s[p37::kRevHsGain] = 100;
    s[p37::kEchoLPreDly] = 255;
    s[p37::kEchoVol] = 255;
    EXPECT_EQ (ValidateEffectBlock (s), 0);
}

// Splitting with MicOf, RebOf and EchoOf and joining with the Put functions rebuilds the block
// byte for byte. The reverb part starts at byte 26 of the setting and the echo part at byte 66.
TEST (EffectBlock, SplitAndJoinKeepTheLayout)
{
    const P37Setting s = ValidSetting();
    P37Setting joined {};
    PutMic (joined, MicOf (s));
    PutReb (joined, RebOf (s));
    PutEcho (joined, EchoOf (s));
    EXPECT_EQ (joined, s);
    EXPECT_EQ (EqOfReb (RebOf (s)), RevEqOf (s));
    EXPECT_EQ (EqOfEcho (EchoOf (s)), EchoEqOf (s));
    EXPECT_EQ (RebOf (s)[0], s[26]);
    EXPECT_EQ (EchoOf (s)[0], s[66]);
}

TEST (LittleEndian, SignedAndUnsignedFields)
{
    std::uint8_t b[2];
    WriteS16LE (b, -150);
    // -150 is 0xFF6A in 16-bit two's complement and 20000 is 0x4E20. Both are stored low byte
    // first.
    EXPECT_EQ (b[0], 0x6A);
    EXPECT_EQ (b[1], 0xFF);
    EXPECT_EQ (ReadS16LE (b), -150);
    WriteU16LE (b, 20000);
    EXPECT_EQ (b[0], 0x20);
    EXPECT_EQ (b[1], 0x4E);
    EXPECT_EQ (ReadU16LE (b), 20000);
}
} // namespace
