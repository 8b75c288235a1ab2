#pragma once

#include "device_link/DeviceInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The about page: model, serial number, firmware and hardware version of the
    microphone and of its wireless peer, in two columns over a captioned background.
    It keeps nothing of the device session: each refresh copies the texts again. */
class olvanq_about_set : public juce::Component
{
public:
    olvanq_about_set();
    ~olvanq_about_set() override;

    void paint (juce::Graphics&) override;

    /** Fills the labels from the device session's two records; without a session it
        changes nothing. */
    void refresh_device_info();

    /** Column 0 left, 1 right; rows 0..3 model, serial number, firmware, hardware. */
    juce::Label& info_label (int column, int row) { return *labels[(size_t) (column * 4 + row)]; }

    /** One field as shown: up to its first zero byte or all 50 bytes, each byte a
        Latin-1 character. */
    static juce::String FieldText (const char (&field)[kDeviceInfoFieldSize]);

private:
    void show_record (int column, const DeviceInfo& record);

    std::array<std::unique_ptr<juce::Label>, 8> labels; // L1..L4, R1..R4

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (olvanq_about_set)
};
