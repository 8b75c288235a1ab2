// libFuzzer target: arbitrary report streams into FeedReport, with timer ticks in between.
// Any out-of-bounds access shows under AddressSanitizer; the asserts hold the output's bounds.
#include "device_link/mfi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void Check (const mfi& engine)
{
    if (engine.GetOutputLength() < 0 || engine.GetOutputLength() > static_cast<int> (kMfiOutputCapacity))
        std::abort();
    if (engine.GetSendSequence() == 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static bool quiet = [] {
        mfi_SetLogSink ([] (const char*, std::size_t) {});
        return true;
    }();
    (void) quiet;

    mfi engine;
    mfi_SetEventCallback ([&engine] (std::uint32_t code, std::uint32_t value) {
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
    engine.SetProductIndex (1 + (size & 1));

    // Each chunk: one control byte (low 7 bits: report length, top bit: tick afterwards),
    // then that many report bytes.
    std::size_t at = 0;
    while (at < size)
    {
        const std::uint8_t control = data[at++];
        const std::size_t length = control & 0x7F;
        const std::size_t available = size - at;
        const std::size_t take = length < available ? length : available;
        // A heap copy of exactly the report's size, so reads past it are caught.
        auto* report = static_cast<std::uint8_t*> (std::malloc (take ? take : 1));
        for (std::size_t i = 0; i < take; ++i)
            report[i] = data[at + i];
        engine.FeedReport (report, static_cast<int> (take));
        std::free (report);
        at += take;
        Check (engine);
        if (control & 0x80)
        {
            engine.RunStep();
            engine.ClearOutputLength();
        }
    }
    mfi_SetEventCallback (nullptr);
    return 0;
}
