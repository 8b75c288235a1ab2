// A window with one label: what any JUCE application costs before it does anything.
// The benchmarks measure the panel against it.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class BareWindow : public juce::DocumentWindow
{
public:
    BareWindow() : DocumentWindow ("bare window", juce::Colours::darkgrey, DocumentWindow::closeButton)
    {
        label.setText ("bare window", juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        // The label's size becomes the window's content size, because setContentNonOwned with true
        // resizes the window to fit it; centreWithSize then reads that size back through getWidth
        // and getHeight.
        label.setSize (1008, 600);
        setContentNonOwned (&label, true);
        setUsingNativeTitleBar (false);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    // Closing asks the application to quit, whose shutdown then destroys this window.
    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

private:
    juce::Label label;
};

class BareWindowApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "bare-window-app"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    // Allowing more than one instance lets benchmark runs start the program again without handing
    // off to a copy still running.
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override { window = std::make_unique<BareWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<BareWindow> window;
};
} // namespace

START_JUCE_APPLICATION (BareWindowApp)
