// Google Benchmark: the recorder's audio callback on 512-frame stereo blocks at 48 kHz while
// a take is written, as a share of the block's period, with the heap allocations made on the
// calling (audio) thread counted. The writer thread's own allocations are not counted.
#include "recorder/AudioRecorder.h"
#include "recorder_test_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
std::atomic<long> g_audioThreadAllocations { 0 };
thread_local bool t_counting = false;

constexpr int blockFrames = 512;
constexpr double rate = 48000.0;

void RecordingCallback (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempFolder temp;
    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache { 1 };
    juce::AudioThumbnail thumbnail { 512, formats, cache };
    AudioRecorder recorder { thumbnail };
    recorder_test::NamedDevice device { "Bench QD4", rate };
    recorder.audioDeviceAboutToStart (&device);
    recorder.startRecording (temp.file ("bench.wav"), temp.file ("bench.flac"));

    juce::AudioBuffer<float> in (2, blockFrames), out (2, blockFrames);

    for (int i = 0; i < blockFrames; ++i)
    {
        in.setSample (0, i, 0.5f * std::sin ((float) i * 0.06f));
        in.setSample (1, i, 0.5f * std::sin ((float) i * 0.09f));
    }

    long calls = 0;
    std::vector<double> durations;
    durations.reserve (20000);
    const auto allocationsBefore = g_audioThreadAllocations.load();

    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        t_counting = true;
        recorder.audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(), 2, out.getArrayOfWritePointers(), 2, blockFrames, {});
        t_counting = false;
        const auto seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        state.SetIterationTime (seconds);
        durations.push_back (seconds);
        ++calls;

        // Live, the writer thread has a whole block period per block; a millisecond (not
        // timed) is enough for it to keep up, so the FIFOs behave as they do live.
        juce::Thread::sleep (1);
    }

    const auto allocations = g_audioThreadAllocations.load() - allocationsBefore;
    recorder.stop();

    const double periodSeconds = blockFrames / rate;
    // Share of the period: the mean call time (the benchmark's Time column) / the period.
    state.counters["period_us"] = periodSeconds * 1e6;
    std::sort (durations.begin(), durations.end());
    const auto share = [&] (double q) { return 100.0 * durations[(size_t) (q * (double) (durations.size() - 1))] / periodSeconds; };
    state.counters["median_share_pct"] = share (0.5);
    state.counters["p99_share_pct"] = share (0.99);
    state.counters["worst_share_pct"] = share (1.0);
    state.counters["audio_thread_allocations"] = (double) allocations;
    state.counters["dropped_frames_wav"] = (double) recorder.getDroppedFramesWav();
    state.counters["dropped_frames_flac"] = (double) recorder.getDroppedFramesFlac();
}
BENCHMARK (RecordingCallback)->Iterations (10000)->UseManualTime()->Unit (benchmark::kMicrosecond);
} // namespace

void* operator new (std::size_t size)
{
    if (t_counting)
        ++g_audioThreadAllocations;

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

BENCHMARK_MAIN();
