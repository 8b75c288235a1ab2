/*
 * Builds blocks in which every checked field is in range, as starting points for the validator
 * tests. ValidSetting puts ValidMic in place with PutMic and copies the same ValidEq into both the
 * reverb and echo EQ slots. A test that breaks one field therefore sees only that field's code.
 */
#pragma once
// Valid blocks to start from in the tests; each test breaks one field.

#include "engine/ParaBlocks.h"

// All frequencies are 1000, gains are -30, 0 and 45, and Qs are 100, 200 and 300. All of these lie
// inside the bounds the tests probe: 20 to 20000, -150 to 150, and 1 to 12800.
inline EqSection ValidEq()
{
    EqSection eq {};
    using namespace p37;
    const int freqs[] = { kLowPassFreq, kHighPassFreq, kEq1Freq, kEq2Freq, kEq3Freq };
    for (int at : freqs)
        WriteU16LE (eq.data() + at, 1000);
    WriteS16LE (eq.data() + kEq1Gain, -30);
    WriteS16LE (eq.data() + kEq2Gain, 0);
    WriteS16LE (eq.data() + kEq3Gain, 45);
    WriteU16LE (eq.data() + kEq1Q, 100);
    WriteU16LE (eq.data() + kEq2Q, 200);
    WriteU16LE (eq.data() + kEq3Q, 300);
    return eq;
}

inline P37Mic ValidMic()
{
    P37Mic mic {};
    using namespace p37;
    mic[kFxVol] = static_cast<std::uint8_t> (-20);
    mic[kFxDirect] = 50;
    for (int k = 0; k < 3; ++k)
    {
        std::uint8_t* band = mic.data() + MicBand (k);
        band[kBandEnable] = 1;
        // This gives types 4, 5 and 6, the values MicBlock passes; 3 and 7 fail.
        band[kBandType] = static_cast<std::uint8_t> (4 + k);
        WriteU16LE (band + kBandQ, 700);
        WriteS16LE (band + kBandGain, static_cast<std::int16_t> (-10 * k));
        WriteU16LE (band + kBandFreq, static_cast<std::uint16_t> (100 + 1000 * k));
    }
    return mic;
}

inline P37Setting ValidSetting()
{
    P37Setting s {};
    PutMic (s, ValidMic());
    for (int i = p37::kRevMute; i < p37::kRevEq; ++i)
        s[i] = static_cast<std::uint8_t> (i); // arbitrary: the engine checks none of these
    const EqSection eq = ValidEq();
    std::copy (eq.begin(), eq.end(), s.begin() + p37::kRevEq);
    for (int i = p37::kEchoMute; i < p37::kEchoEq; ++i)
        s[i] = static_cast<std::uint8_t> (i);
    std::copy (eq.begin(), eq.end(), s.begin() + p37::kEchoEq);
    return s;
}
