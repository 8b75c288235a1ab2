// libFuzzer target: arbitrary report streams into FeedReport, with timer ticks in between.
// Any out-of-bounds access shows under AddressSanitizer; the harness holds the output's bounds.
#include "EngineFuzzHarness.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    EngineFuzzHarness harness;
    harness.engine.SetProductIndex (1 + static_cast<int> (size & 1));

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
        harness.engine.FeedReport (report, static_cast<int> (take));
        std::free (report);
        at += take;
        harness.check();
        if (control & 0x80)
            harness.tick();
    }
    return 0;
}
