/*
 * Builds eight white labels over the about background and fills them from the hard panel's device
 * and peer records. The order of the two columns depends on the model class of the device name
 * filter.
 */
#include "pages/AboutPage.h"
#include "looks/PictureLoader.h"
#include "pages/HardPanel.h"
#include "pages/PanelRules.h"
#include "shell/AppEnvironment.h"

namespace
{
constexpr int columnX[2] = { 272, 541 };
constexpr int firstRowY = 49, rowStep = 25;
} // namespace

olvanq_about_set::olvanq_about_set()
{
    // Label i goes to column i / 4 and row i % 4, so i = 5 lands at x 541, y 49 + 25 = 74,
    // matching info_label's column * 4 + row index.
    for (int i = 0; i < 8; ++i)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
        addAndMakeVisible (*label);
        label->setBounds (columnX[i / 4], firstRowY + rowStep * (i % 4), 120, 20);
        label->setJustificationType (juce::Justification::left);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setFont (juce::Font (17.0f, juce::Font::plain));
        labels[(size_t) i] = std::move (label);
    }
    // Fills the labels at once when a session already exists; otherwise they stay empty until
    // refresh_device_info is called again.
    refresh_device_info();
}

olvanq_about_set::~olvanq_about_set() = default;

void olvanq_about_set::paint (juce::Graphics& g)
{
    const auto background = LoadPicture ("PANEL/about.jpg");
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

juce::String olvanq_about_set::FieldText (const char (&field)[kDeviceInfoFieldSize])
{
    // The device sends plain bytes; Latin-1 gives every byte one character, where a
    // UTF-8 or ASCII reading would reject or drop the high ones.
    juce::String text;
    for (char c : field)
    {
        // A field with no zero byte is read to its last byte, because the loop runs over the whole
        // array.
        if (c == 0)
            break;
        text += juce::String::charToString (static_cast<juce::juce_wchar> (static_cast<unsigned char> (c)));
    }
    return text;
}

void olvanq_about_set::show_record (int column, const DeviceInfo& record)
{
    // A record with an empty name counts as absent, and each of its four labels gets a single
    // space instead of keeping old text.
    const bool present = record.name[0] != 0;
    const juce::String texts[4] = { present ? FieldText (record.model) : " ",
                                    present ? FieldText (record.serialNumber) : " ",
                                    present ? FieldText (record.firmwareVersion) : " ",
                                    present ? FieldText (record.hardwareVersion) : " " };
    for (int row = 0; row < 4; ++row)
        info_label (column, row).setText (texts[row], juce::dontSendNotification);
}

void olvanq_about_set::refresh_device_info()
{
    auto* hard = GetHardPanel();
    if (hard == nullptr)
        return;

    // A receiver-class device shows its peer, the microphone, on the left.
    const bool peerFirst = panel_rules::ModelClassFor (GetDeviceNameFilter()) == panel_rules::rl7Models;
    show_record (peerFirst ? 1 : 0, hard->get_device_info());
    show_record (peerFirst ? 0 : 1, hard->get_peer_info());
}
