#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>
#include <thread>

/** The panel's default look: framework drawing, except the document windows' title
    bar, which is a picture, and its wide-window button, which is a picture button. */
class dialog_lookfeel : public juce::LookAndFeel_V3
{
public:
    dialog_lookfeel() = default;
    ~dialog_lookfeel() override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;

    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** The first call chooses the default face (see chooseDefaultTypeface) and logs the
        choice: opening the face takes a while, and no text is drawn before the window
        shows, so the window shows sooner. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** Chooses the default face now on a thread of its own, so it is ready by the time
        the first text is drawn; text drawn before then waits for it. */
    void chooseDefaultTypefaceAhead();

    /** Makes a face that shows both Latin and Chinese the default: the first face of a
        CJK font collection (JUCE cannot list .ttc files), else a named family JUCE lists.
        Keeps the framework's face when none is found. Returns a description of the
        choice for the log. */
    juce::String chooseDefaultTypeface();

    /** The first installed family among the ones that show Latin and Chinese, or an empty
        text when none is installed. */
    static juce::String ChooseDefaultTypefaceName (const juce::StringArray& installedFamilies);

    /** The first face of the first of these collection files that exists and opens, read
        from the file as it is needed, or null. */
    static juce::Typeface::Ptr LoadFirstCollectionFace (const juce::StringArray& paths);

private:
    void chooseDefaultTypefaceOnce();

    juce::Typeface::Ptr collectionFace;
    std::once_flag typefaceChosen; // text may be measured off the message thread
    std::thread typefaceChooser;
};
