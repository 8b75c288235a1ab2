// Google Benchmark: FeedReport on a realistic stream of device reports (status, charge,
// parameter blocks, acknowledgements, a two-report effect block), with heap allocations counted.
#include "DeviceFramer.h"
#include "engine/mfi.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// Counts every call to the replaced global operator new below, from any thread; BM_FeedReport
// reads it before and after the timed loop to get allocations per report.
std::atomic<long> g_allocations { 0 };

using Report = std::vector<std::uint8_t>;

// Frames vendor bytes as the device does (ack 1); without data, an ACK-only packet.
std::vector<Report> Frame (std::uint8_t seq, std::uint8_t session, const std::vector<std::uint8_t>& vendor, bool data = true)
{
    return sim::SplitIntoReports (data ? sim::FrameDataPacket (seq, 0x01, vendor, session)
                                       : sim::FramePacket (0x40, seq, 0x01, session, {}));
}

// Builds 64 rounds of reports. Each round has a status reply and an ACK-only packet. Every 8th
// round adds a charge reply, every 4th a 0x84 parameter block and every 16th a 98-byte 0xA7 effect
// block, so rounds 0 and 16 carry all five kinds.
std::vector<Report> Stream()
{
    std::vector<Report> stream;
    std::uint8_t seq = 1;
    // These 22 bytes are the ones DefaultBlockIsTheDocumentedBytesAndPasses expects for
    // kDefaultAdvancedPara, so the parameter replies pass validation.
    const std::vector<std::uint8_t> block = { 0, 8, 8, 8, 6, 6, 8, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 3, 7, 7, 1, 0 };
    for (int i = 0; i < 64; ++i)
    {
        auto add = [&] (const std::vector<Report>& rs) { stream.insert (stream.end(), rs.begin(), rs.end()); };
        // The second vendor byte changes each round. The engine ignores a report identical to the
        // previous one, so identical status reports would not be processed.
        add (Frame (seq++, 0x0B, { 0x81, static_cast<std::uint8_t> (0x80 + i), 0x01, 0x01, 0x01 }));
        add (Frame (seq++, 0x00, {}, false));
        if (i % 8 == 0)
            add (Frame (seq++, 0x0B, { 0x86, static_cast<std::uint8_t> (i % 3) }));
        if (i % 4 == 0)
        {
            // The reply is command 0x84, a length byte of 22 (block.size()) and then the block,
            // the form ParameterBlockLengthForms accepts.
            std::vector<std::uint8_t> reply (2 + block.size());
            reply[0] = 0x84;
            reply[1] = 22;
            for (std::size_t k = 0; k < block.size(); ++k)
                reply[2 + k] = block[k];
            add (Frame (seq++, 0x0B, reply));
        }
        if (i % 16 == 0)
        {
            std::vector<std::uint8_t> effect = { 0xA7, 0x00, 0x62 };
            effect.resize (3 + 98, 0x30); // not a valid block: the validator refuses it, as it may
            add (Frame (seq++, 0x0B, effect));
        }
        if (seq == 0)
            seq = 1;
    }
    return stream;
}

void BM_FeedReport (benchmark::State& state)
{
    // An empty sink keeps the engine's log lines out of the measured time and output.
    mfi_SetLogSink ([] (const char*, std::size_t) {});
    mfi engine;
    // Whenever the engine signals a send, the callback empties its output at once, so a reply's
    // packet does not linger.
    mfi_SetEventCallback ([&engine] (std::uint32_t code, std::uint32_t) {
        if (code == MFI_EVENT_SEND)
            engine.ClearOutputLength();
    });
    engine.SetLinkState (2);
    engine.SetProductIndex (1);
    // The stream is built before the allocation count is sampled, so its own vectors are not
    // counted.
    const std::vector<Report> stream = Stream();
    long reports = 0;
    const long before = g_allocations.load();
    for (auto _ : state)
    {
        for (const auto& r : stream)
        {
            engine.FeedReport (r.data(), static_cast<int> (r.size()));
            // Drops any ACK left waiting after a report, so each report starts from the same empty
            // output.
            engine.ClearOutputLength();
        }
        reports += static_cast<long> (stream.size());
    }
    const long allocations = g_allocations.load() - before;
    state.SetItemsProcessed (reports);
    state.counters["reports/s"] = benchmark::Counter (static_cast<double> (reports), benchmark::Counter::kIsRate);
    // The check on reports avoids dividing by zero if the loop never ran.
    state.counters["allocs/report"] = reports ? static_cast<double> (allocations) / static_cast<double> (reports) : 0.0;
    // Both hooks are cleared because the callback captures the local engine by reference, and that
    // engine dies when this function returns.
    mfi_SetEventCallback (nullptr);
    mfi_SetLogSink (nullptr);
}
BENCHMARK (BM_FeedReport);
} // namespace

// This replaces the global allocator for the whole program so that every allocation passes through
// the counter.
void* operator new (std::size_t size)
{
    g_allocations.fetch_add (1, std::memory_order_relaxed);
    // A size of 0 is raised to 1, because new must return a distinct non-null pointer even for
    // zero bytes.
    if (void* p = std::malloc (size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The deletes call free to match the malloc in operator new.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

BENCHMARK_MAIN();
