#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

class main_panel;

/** The panel's one window: a picture title bar, a fixed size, and title-bar buttons that
    switch between the narrow and the wide window, minimise, and quit. */
class MainHostWindow : public juce::DocumentWindow
{
public:
    static constexpr int narrowWidth = 1008;
    static constexpr int wideWidth = 1390;
    static constexpr int windowHeight = 600;
    static constexpr int titleBarHeight = 34;

    /** The settings store receives "mainWindowPos" when the window goes; it may be null. */
    explicit MainHostWindow (juce::ApplicationProperties* settings);
    ~MainHostWindow() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void childBoundsChanged (juce::Component*) override;
    void handleCommandMessage (int) override;
    void closeButtonPressed() override;
    void minimiseButtonPressed() override;
    void maximiseButtonPressed() override;

    main_panel* getContentHost() const noexcept { return content; }

private:
    juce::ApplicationProperties* settings;
    main_panel* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainHostWindow)
};
