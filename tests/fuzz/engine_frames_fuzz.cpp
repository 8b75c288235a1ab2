// libFuzzer target that gets past the checksums: the input is read as a script of device
// actions — well-framed data packets around fuzzed vendor bytes (known reply commands or
// any), identification messages, SYNs, ACKs, detect reports, raw reports — split into
// reports of fuzzed sizes, with timer ticks and the user interface's operations called in
// between. Any memory error shows under AddressSanitizer; the checks hold the engine's
// output and sequence bounds.
#include "DeviceFramer.h"
#include "EngineFuzzHarness.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// The reply commands the engine knows; a fuzzed byte stands for the others.
constexpr std::uint8_t kReplyCommands[] = { 0x81, 0x82, 0x84, 0x86, 0x8a, 0x8b, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xb5, 0xba,
                                            0xbc, 0xE1, 0xE7, 0xEA, 0x8f, 0x94, 0x15, 0x95, 0x96, 0x90, 0x91, 0x92, 0x93 };

// Each report in a heap block of exactly its size, so reads past it are caught.
void feed (EngineFuzzHarness& harness, const sim::Bytes& report)
{
    // The copy's buffer is exactly the report's size, so AddressSanitizer flags any read past it.
    // An empty report is passed as a null pointer with length 0.
    std::vector<std::uint8_t> copy (report);
    harness.engine.FeedReport (copy.empty() ? nullptr : copy.data(), static_cast<int> (copy.size()));
    harness.check();
}

// Fills every byte of a value-initialised block from the input. Once the input is used up,
// FuzzedDataProvider yields 0, so the rest of the block is zeros.
template <typename Block>
Block fuzzedBlock (FuzzedDataProvider& input)
{
    Block block {};
    for (auto& byte : block)
        byte = input.ConsumeIntegral<std::uint8_t>();
    return block;
}

// Half the time, by ConsumeBool, the first byte is a reply command the engine knows; otherwise it
// is any byte. Up to 140 more bytes follow, stopping when the input runs out rather than padding:
// a count of 140 with 10 bytes left gives an 11-byte vendor block.
sim::Bytes fuzzedVendorBytes (FuzzedDataProvider& input)
{
    sim::Bytes vendor;
    vendor.push_back (input.ConsumeBool() ? input.PickValueInArray (kReplyCommands) : input.ConsumeIntegral<std::uint8_t>());
    const auto count = input.ConsumeIntegralInRange<std::size_t> (0, 140);
    for (std::size_t i = 0; i < count && input.remaining_bytes() > 0; ++i)
        vendor.push_back (input.ConsumeIntegral<std::uint8_t>());
    return vendor;
}

// Zero to six parameters follow, with identifiers 0 to 7. Each carries up to 40 bytes of text,
// sent either zero-terminated or raw.
sim::Bytes fuzzedIdentificationArea (FuzzedDataProvider& input)
{
    sim::Bytes area;
    const auto parameters = input.ConsumeIntegralInRange<int> (0, 6);
    for (int i = 0; i < parameters; ++i)
    {
        const auto identifier = input.ConsumeIntegralInRange<std::uint16_t> (0, 7);
        auto text = input.ConsumeRandomLengthString (40);
        const auto parameter = input.ConsumeBool() ? sim::IdentificationParameter (identifier, sim::TextWithZero (text))
                                                   : sim::IdentificationParameter (identifier, sim::Bytes (text.begin(), text.end()));
        area.insert (area.end(), parameter.begin(), parameter.end());
    }
    return area;
}

sim::Bytes nextPacket (FuzzedDataProvider& input)
{
    // Sequence and ack are consumed for every kind, including the detect and raw kinds that do not
    // use them, so the kind is always read third.
    const auto sequence = input.ConsumeIntegral<std::uint8_t>();
    const auto ack = input.ConsumeIntegral<std::uint8_t>();

    // Each of the six kinds is equally likely: a data packet on the data or link session, an
    // identification message, a SYN, an empty frame of case 1's kind on session 0, control or
    // data, the detect bytes, or up to 127 unframed raw bytes.
    switch (input.ConsumeIntegralInRange<int> (0, 5))
    {
        case 0:
            return sim::FrameDataPacket (sequence,
                                         ack,
                                         fuzzedVendorBytes (input),
                                         input.ConsumeBool() ? sim::kDataSession : sim::kLinkSession);
        case 1:
            return sim::FramePacket (0x40,
                                     sequence,
                                     ack,
                                     sim::kControlSession,
                                     sim::IdentificationMessage (fuzzedIdentificationArea (input)));
        case 2:
            return sim::FrameSyn (sequence, ack);
        case 3:
            return sim::FramePacket (0x40,
                                     sequence,
                                     ack,
                                     input.PickValueInArray ({ std::uint8_t (0), sim::kControlSession, sim::kDataSession }),
                                     {});
        case 4:
            return sim::DetectBytes();
        default:
            return input.ConsumeBytes<std::uint8_t> (input.ConsumeIntegralInRange<std::size_t> (0, 127));
    }
}

void sendPacket (EngineFuzzHarness& harness, FuzzedDataProvider& input)
{
    auto packet = nextPacket (input);

    // Now and then a damaged byte, so that the checks' rejections are walked too.
    if (! packet.empty() && input.ConsumeIntegralInRange<int> (0, 15) == 0)
        packet[input.ConsumeIntegralInRange<std::size_t> (0, packet.size() - 1)] ^= input.ConsumeIntegralInRange<std::uint8_t> (1, 255);

    // Reports are cut at a fuzzed size from 4 to kReportSize bytes, and each one is fed and
    // checked on its own.
    const auto chunk = input.ConsumeIntegralInRange<std::size_t> (4, sim::kReportSize);
    for (const auto& report : sim::SplitIntoReports (packet, chunk, input.ConsumeBool()))
        feed (harness, report);
}

void callOperation (EngineFuzzHarness& harness, FuzzedDataProvider& input)
{
    auto& engine = harness.engine;
    // There are thirteen choices; only 12 reaches the default, which sets the link state to 0, 1
    // or 2.
    switch (input.ConsumeIntegralInRange<int> (0, 12))
    {
        case 0:
            engine.ControlToAdvanced (fuzzedBlock<AdvancedPara> (input));
            break;
        case 1:
            engine.ControlToP37Setting (fuzzedBlock<P37Setting> (input));
            break;
        case 2:
            engine.ControlToP37Settingreb (fuzzedBlock<P37Reb> (input));
            break;
        case 3:
            engine.ControlToP37SettingEcho (fuzzedBlock<P37Echo> (input));
            break;
        case 4:
            engine.ControlToP37SettingMic (fuzzedBlock<P37Mic> (input));
            break;
        case 5:
            engine.ControlToSaveP37Setting();
            break;
        case 6:
            engine.ControlToEnv (input.ConsumeIntegral<std::uint8_t>());
            break;
        case 7:
            engine.ControlToDefault (input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>());
            break;
        case 8:
            engine.ControlToMic48V();
            break;
        case 9:
            engine.ControlToGetRunBase();
            break;
        case 10:
            (void) engine.ControlToRunBase (fuzzedBlock<std::array<std::uint8_t, 7>> (input));
            break;
        case 11:
            engine.GetP37Setting();
            break;
        default:
            engine.SetLinkState (input.ConsumeIntegralInRange<int> (0, 2));
            break;
    }
    harness.check();
}
} // namespace

// Each input gets a fresh harness and engine, so no state carries over between runs. The product
// index, 1 or 2, is set before anything is fed.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    EngineFuzzHarness harness;
    FuzzedDataProvider input (data, size);
    harness.engine.SetProductIndex (input.ConsumeIntegralInRange<int> (1, 2));

    // Each pass takes one value to pick an action: a packet for two of the four values, and a tick
    // or an operation for one each. The loop ends when the input is used up; an action begun near
    // the end gets zeros for the values it lacks.
    while (input.remaining_bytes() > 0)
    {
        switch (input.ConsumeIntegralInRange<int> (0, 3))
        {
            case 0:
            case 1:
                sendPacket (harness, input);
                break;
            case 2:
                harness.tick();
                break;
            default:
                callOperation (harness, input);
                break;
        }
    }
    return 0;
}
