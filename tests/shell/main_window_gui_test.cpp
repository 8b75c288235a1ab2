// Runs under Xvfb (see CMakeLists.txt): the real window on a 1920x1080 screen.
#include "MessageDrain.h"
#include "main_window_fixture.h"
#include "shell/AfterFirstFrame.h"
#include "shell/AppPaths.h"
#include "shell/MainPanel.h"

namespace
{
// Adds a helper so the expected bounds follow whatever screen the test runs on, not fixed
// coordinates.
class MainWindowTest : public MainWindowFixture
{
protected:
    static juce::Rectangle<int> centredOnScreen (int w, int h)
    {
        // The primary display's user area shrunk to w by h around its centre; for 1008 by 600 on a
        // 1920 by 1080 screen without panels, the x is (1920 - 1008) / 2 = 456.
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.withSizeKeepingCentre (w, h);
    }
};

TEST_F (MainWindowTest, StartsNarrowCentredAndFixedWithThePanelInside)
{
    auto window = makeWindow (&properties);

    // The window starts narrow, with the wide flag at 0. The host sits inside a 1 pixel border
    // under the 34 pixel title bar: 1008 - 2 = 1006 wide, 600 - 35 - 1 = 564 high.
    EXPECT_EQ (window->getBounds(), centredOnScreen (1008, 600));
    EXPECT_FALSE (window->isResizable());
    EXPECT_EQ (window->getTitleBarHeight(), 34);
    EXPECT_EQ (GetWideWindow(), 0);

    auto* host = window->getContentHost();
    ASSERT_NE (host, nullptr);
    EXPECT_EQ (host->getBounds(), juce::Rectangle<int> (1, 35, 1006, 564));
    ASSERT_NE (host->getMainPanel(), nullptr);
    // The panel keeps its own 1390 by 574 size, larger than the narrow host in both directions.
    EXPECT_EQ (host->getMainPanel()->getBounds(), juce::Rectangle<int> (0, 0, 1390, 574));
}

TEST_F (MainWindowTest, ShowsThePanelItIsHandedAndStartsTheHotKeysOnceItHasDrawn)
{
    std::unique_ptr<MainHostWindow> window;
    juce::Component* made = nullptr;
    juce::StringArray starts;
    auto content = PlaceholderContent();
    // Wraps the placeholder's factory, captured by value, so the test can compare the panel the
    // host holds with the one actually made.
    content.createMainPanel = [&made, placeholder = content.createMainPanel] {
        auto panel = placeholder();
        made = panel.get();
        return panel;
    };
    // Records whether the window was already showing when the hot keys start, which shows the
    // start waits for the window to be up.
    content.startGlobalHotKeys = [&] { starts.add (window != nullptr && window->isShowing() ? "showing" : "not showing"); };
    content.stopGlobalHotKeys = [&] { starts.add ("stopped"); };

    window = makeWindow (&properties, content);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (window->getContentHost()->getMainPanel(), made);
    // Nothing is started during construction; the start is posted for later.
    EXPECT_TRUE (starts.isEmpty());

    // Pumps messages until the first start has been recorded, and fails if that never happens.
    ASSERT_TRUE (DispatchUntil ([&] { return ! starts.isEmpty(); }));
    EXPECT_TRUE (DrainMessages());
    // Once, and the window never stops them: the application does, after the window has gone.
    window.reset();
    EXPECT_TRUE (DrainMessages());
    // Exactly one entry: destroying the window adds no stopped entry and no second start.
    EXPECT_EQ (starts, juce::StringArray ({ "showing" }));
}

TEST_F (MainWindowTest, AWindowGoneBeforeItsFirstFrameStartsNoHotKeys)
{
    int starts = 0;
    auto content = PlaceholderContent();
    content.startGlobalHotKeys = [&starts] { ++starts; };

    // The window is destroyed before any message is dispatched, so its first-frame work is still
    // pending.
    makeWindow (&properties, content).reset();
    FirstFrameDrawn(); // lets the held start-up work go, as a frame drawn late would
    EXPECT_TRUE (DrainMessages());

    // The held start ran after its window was gone and did nothing, so the start must check that
    // its window still exists.
    EXPECT_EQ (starts, 0);
}

TEST_F (MainWindowTest, WithoutAPanelTheWindowStaysEmpty)
{
    // An empty PanelContent has no panel factory and no hot-key callbacks.
    auto window = makeWindow (&properties, PanelContent {});

    ASSERT_NE (window->getContentHost(), nullptr);
    EXPECT_EQ (window->getContentHost()->getMainPanel(), nullptr);
    // Releasing the held work must cope with absent hot-key callbacks, not just a missing panel.
    FirstFrameDrawn(); // and no hot keys to start
    EXPECT_TRUE (DrainMessages());
}

TEST_F (MainWindowTest, TitleButtonsSitAtTheLeftEnd)
{
    auto window = makeWindow (&properties);

    auto* close = window->getCloseButton();
    // The minimise button slot holds the wide switch, and the maximise slot holds the real
    // minimise button.
    auto* wide = window->getMinimiseButton();
    auto* minimise = window->getMaximiseButton();
    ASSERT_TRUE (close != nullptr && wide != nullptr && minimise != nullptr);
    EXPECT_LT (close->getX(), wide->getX());
    EXPECT_LT (wide->getX(), minimise->getX());
    // Left to right: close, wide, minimise. All three fit in 3 * 34 + 20 = 122 pixels from the
    // window's left edge.
    EXPECT_LE (minimise->getRight(), 3 * 34 + 20) << close->getBounds().toString() << " " << minimise->getBounds().toString();
    EXPECT_TRUE (minimise->isVisible() && minimise->isEnabled());
    EXPECT_NE (dynamic_cast<juce::ImageButton*> (wide), nullptr);
}

TEST_F (MainWindowTest, WideSwitchTogglesWidthAndCentresAgain)
{
    auto window = makeWindow (&properties);
    window->setTopLeftPosition (10, 20);

    // Each press flips the wide flag and centres the window again, whatever it was moved to; the
    // host grows to 1390 - 2 = 1388.
    window->minimiseButtonPressed();
    EXPECT_EQ (GetWideWindow(), 1);
    EXPECT_EQ (window->getBounds(), centredOnScreen (1390, 600));
    EXPECT_EQ (window->getContentHost()->getBounds(), juce::Rectangle<int> (1, 35, 1388, 564));

    window->setTopLeftPosition (30, 40);
    window->minimiseButtonPressed();
    EXPECT_EQ (GetWideWindow(), 0);
    EXPECT_EQ (window->getBounds(), centredOnScreen (1008, 600));
}

TEST_F (MainWindowTest, TitleDoubleClickChangesNothing)
{
    auto window = makeWindow (&properties);
    const auto before = window->getBounds();

    // A double click (click count 2) at (200, 10), inside the 34 pixel title bar, which would
    // maximise a default document window.
    juce::MouseEvent doubleClick (juce::Desktop::getInstance().getMainMouseSource(),
                                  { 200.0f, 10.0f },
                                  juce::ModifierKeys(),
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  window.get(),
                                  window.get(),
                                  juce::Time::getCurrentTime(),
                                  { 200.0f, 10.0f },
                                  juce::Time::getCurrentTime(),
                                  2,
                                  false);
    window->mouseDoubleClick (doubleClick);

    EXPECT_EQ (window->getBounds(), before);
    EXPECT_FALSE (window->isMinimised());
    EXPECT_EQ (GetWideWindow(), 0);
}

TEST_F (MainWindowTest, GoingAwayStoresTheWindowState)
{
    auto window = makeWindow (&properties);
    // Read before destruction so it can be compared with what the destructor writes.
    const auto state = window->getWindowStateAsString();
    window.reset();

    EXPECT_EQ (properties.getUserSettings()->getValue ("mainWindowPos"), state);
    // The state string starts with the window's x, here the centred x of the narrow window.
    EXPECT_TRUE (state.startsWith (juce::String (centredOnScreen (1008, 600).getX())));
}

TEST_F (MainWindowTest, WorksWithoutASettingsStore)
{
    // A null store: the window must still switch width and be destroyed without writing anywhere.
    auto window = makeWindow (nullptr);

    window->minimiseButtonPressed();
    EXPECT_EQ (GetWideWindow(), 1);
    EXPECT_EQ (window->getBounds(), centredOnScreen (1390, 600));

    // With no application instance, the close button asks nothing and closes nothing.
    window->closeButtonPressed(); // no application object here: nothing to ask, the window stays
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());

    window.reset();
    // Nothing was written anywhere: the fixture's store was not the window's.
    EXPECT_FALSE (properties.getUserSettings()->containsKey ("mainWindowPos"));
    // No target is left registered with the fixture's command manager once the window is gone.
    EXPECT_EQ (commands.getFirstCommandTarget (0), nullptr);
}
} // namespace
