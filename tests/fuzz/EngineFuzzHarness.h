#pragma once
// What the engine's fuzz targets share: the engine as the HID library drives it (output
// taken on "send now", a restart after the identification time-out, logs silenced) and
// the bounds every state must keep.
#include "engine/mfi.h"

#include <cstdint>
#include <cstdlib>

class EngineFuzzHarness
{
public:
    EngineFuzzHarness()
    {
        mfi_SetLogSink ([] (const char*, std::size_t) {});
        mfi_SetEventCallback ([this] (std::uint32_t code, std::uint32_t value) {
            if (code == MFI_EVENT_SEND && value == MFI_SEND_NOW)
                engine.ClearOutputLength();
            if (code == MFI_EVENT_IDENT_TIMEOUT)
            {
                engine.Reset();
                engine.SetLinkState (2);
                engine.RunStep();
            }
        });
        engine.SetLinkState (2);
    }

    ~EngineFuzzHarness() { mfi_SetEventCallback (nullptr); }

    /** Aborts, so that the fuzzer keeps the input, when the engine leaves its bounds. */
    void check() const
    {
        if (engine.GetOutputLength() < 0 || engine.GetOutputLength() > static_cast<int> (kMfiOutputCapacity))
            std::abort();
        if (engine.GetSendSequence() == 0)
            std::abort();
    }

    /** A timer tick of the library: one step, its packet taken. */
    void tick()
    {
        engine.RunStep();
        engine.ClearOutputLength();
        check();
    }

    mfi engine;

private:
    EngineFuzzHarness (const EngineFuzzHarness&) = delete;
    EngineFuzzHarness& operator= (const EngineFuzzHarness&) = delete;
};
