// Every picture the panel asks for while it draws must be in the picture list: a name
// missing there gives an empty control. The names are recorded as the code asks for
// them, so a new picture needs no list of its own here.
#include "looks/PictureLoader.h"
#include "main_panel_fixture.h"
#include "pictures/PictureManifest.h"
#include "shell/DialogLookfeel.h"

#include <set>
#include <string>

namespace
{
class PictureRequests : public MainPanelTest
{
protected:
    std::set<std::string> asked;

    void SetUp() override
    {
        MainPanelTest::SetUp();
        ObservePictureRequestsForTesting ([this] (const juce::String& name) { asked.insert (name.toStdString()); });
    }

    void TearDown() override
    {
        MainPanelTest::TearDown();
        ObservePictureRequestsForTesting ({});
        SetLanguage (0);
        SetWideWindow (0);
    }

    static void draw (juce::Component& component) { (void) component.createComponentSnapshot (component.getLocalBounds()); }

    /** Shows each page in turn and draws the whole panel with it. */
    void drawEveryPage()
    {
        for (int page = 0; page < 6; ++page)
        {
            click (panel->nav_btn (page));
            settle();
            draw (*panel);
        }
    }

    /** The title bar and its buttons, narrow and wide, as the main window draws them. */
    static void drawTitleBars()
    {
        dialog_lookfeel look;
        juce::DocumentWindow window ("panel", juce::Colours::lightgrey, juce::DocumentWindow::allButtons, false);
        window.setUsingNativeTitleBar (false);
        window.setLookAndFeel (&look);
        window.setTitleBarHeight (34);
        for (int wide : { 0, 1 })
        {
            SetWideWindow (wide);
            window.setSize (wide == 1 ? 1390 : 1008, 600);
            draw (window);
        }
        window.setLookAndFeel (nullptr);
    }

    /** The panel in the states a device puts it through, drawn in each. */
    void drawThroughADeviceLife()
    {
        build();
        panel->setSize (1390, 574);
        drawEveryPage(); // nothing connected: everything disabled

        status (HID_STATUS_CONNECTED);
        for (int frame = 0; frame < 3; ++frame) // the connecting animation
        {
            panel->timerCallback();
            draw (*panel);
        }

        // Every switch on, then every switch off.
        UIPara allOn {};
        allOn.fill (1);
        connect ("QD4", allOn);
        drawEveryPage();
        connect ("QD4", blockWith ({}));
        drawEveryPage();

        // Each battery level, with the transmitter and receiver states around it.
        for (int battery : { 201, 190, 180, 175, 165, 100 })
            for (int state : { 0, 1, 2 })
            {
                DeviceDouble::block = blockWith ({ { ui_para::kBattery, battery },
                                                   { ui_para::kTransmitterSwitch, 1 },
                                                   { ui_para::kTransmitterState, state },
                                                   { ui_para::kReceiverState, state } });
                status (HID_STATUS_BATTERY);
                draw (*panel);
            }

        // The other model class, with its wireless link up and down.
        status (HID_STATUS_DISCONNECTED);
        connect ("RL7", blockWith ({ { ui_para::kWirelessLink, 1 } }));
        drawEveryPage();
        DeviceDouble::block = blockWith ({ { ui_para::kWirelessLink, 0 } });
        status (HID_STATUS_LINK_STATE);
        draw (*panel);

        status (HID_STATUS_DISCONNECTED);
        draw (*panel);
        panel.reset();
    }
};

TEST_F (PictureRequests, EveryNameAskedForWhileDrawingIsInThePictureList)
{
    for (int language : { 0, 1 })
    {
        SetLanguage (language);
        drawTitleBars();
        drawThroughADeviceLife();
    }

    std::vector<std::string> missing;
    for (const auto& name : asked)
        if (pictures::FindPicture (juce::String (name).trimCharactersAtStart ("/").toStdString()) == nullptr)
            missing.push_back (name);
    EXPECT_TRUE (missing.empty()) << ::testing::PrintToString (missing);

    // The drawing reached every page, the pad, the recorder and the title bar.
    for (const char* background : { "PANEL/bk.jpg",
                                    "PANEL/hd.jpg",
                                    "PANEL/eq.jpg",
                                    "PANEL/led.jpg",
                                    "PANEL/zdy.jpg",
                                    "PANEL/about.jpg",
                                    "PANEL/rec.jpg",
                                    "PANEL/title.jpg",
                                    "PANEL/title1.jpg",
                                    "title/tx/4.png",
                                    "efflist/1.jpg" })
        EXPECT_EQ (asked.count (background), 1u) << background;
}
} // namespace
