/*
 * Connects the simulated microphone to the scripted manager. Reports the mic emits become input
 * reports for its current id, and host reports to that id go to the mic. The destructor detaches
 * both hooks.
 */
#include "ScriptedHidSimMic.h"

ScriptedHidSimMic::ScriptedHidSimMic (ScriptedHidManager& m, sim::SimMic& s) : manager (m), mic (s)
{
    mic.setReportSink ([this] (const std::uint8_t* data, std::size_t length) {
        if (id != hid::kNoHidDevice)
            manager.sendInputReport (id, std::vector<std::uint8_t> (data, data + length));
    });

    manager.onHostReport = [this] (hid::HidDeviceId device, const ScriptedHidManager::SentReport& report) {
        if (device == id)
            mic.receiveReport (report.bytes.data(), report.bytes.size());
    };
}

ScriptedHidSimMic::~ScriptedHidSimMic()
{
    manager.onHostReport = nullptr;
    mic.setReportSink (nullptr);
}

hid::HidDeviceId ScriptedHidSimMic::plugIn (hid::HidResult openResult)
{
    ScriptedHidManager::DeviceSpec spec;
    spec.productId = mic.productId();
    spec.openResult = openResult;
    // The device id is set before mic.plugIn(), because that can emit a detect report through the
    // sink straight away; with no id yet, the sink would drop it.
    id = manager.plugIn (spec);
    mic.plugIn();
    return id;
}

void ScriptedHidSimMic::unplug()
{
    mic.unplug();
    manager.unplug (id);
}
