// Which picture each button look shows in each state, drawn for real and identified by
// the picture's own pixels.
#include "glyph_checks.h"
#include "looks_test_support.h"

#include "looks/ComboxLookBlue.h"
#include "looks/FlatBtnLook2.h"
#include "looks/HardSetLook.h"
#include "looks/ModeBtnLookfeel.h"
#include "shell/DialogLookfeel.h"

namespace
{
struct ButtonState
{
    bool toggled, enabled, over, down;
    const char* expected; // file name inside the folder
};

// The rules, written out state by state.
const ButtonState modeButtonTable[] = {
    { false, true, false, false, "2.png" },                                          // off
    { false, true, true, false, "3.png" },                                           // mouse over
    { false, true, true, true, "3.png" },                                            // pressing does not change the picture
    { false, true, false, true, "2.png" },  { true, true, false, false, "4.png" },   // on
    { true, true, true, false, "4.png" },                                            // on stays on under the mouse
    { true, true, true, true, "4.png" },    { false, false, false, false, "1.png" }, // disabled wins over everything
    { true, false, true, true, "1.png" },   { false, false, true, false, "1.png" },
};

// For the hard-set look the toggle flag changes nothing: toggled rows expect the same pictures as
// untoggled ones. With the paths below, the slots mean other states than in the mode look: first
// at rest, second over, third pressed, fourth disabled. Down alone shows the pressed picture, even
// with the pointer away.
const ButtonState hardSetTable[] = {
    { false, true, false, false, "3.png" },                                         // at rest
    { false, true, true, false, "4.png" },                                          // mouse over
    { false, true, true, true, "2.png" },                                           // pressed only while held
    { false, true, false, true, "2.png" },   { true, true, false, false, "3.png" }, // the toggle state is ignored
    { true, true, true, false, "4.png" },    { true, true, true, true, "2.png" },   { true, false, true, true, "1.png" }, // disabled
    { false, false, false, false, "1.png" },
};

// Builds the text attached to a failed check, so the failure names its row, e.g. "toggled=1
// enabled=0 over=1 down=1".
std::string describe (const ButtonState& s)
{
    return std::string ("toggled=") + (s.toggled ? "1" : "0") + " enabled=" + (s.enabled ? "1" : "0") + " over=" + (s.over ? "1" : "0")
           + " down=" + (s.down ? "1" : "0");
}
} // namespace

using ButtonLooks = LooksTest;

// ButtonState's over and down flags go straight to drawToggleButton as its over and down
// arguments, so each row sets hover and press without mouse events. The table shows which
// set_images slot each state uses: at rest "2.png" (third), over "3.png" (first), toggled on
// "4.png" (second), disabled "1.png" (fourth).
TEST_P (ButtonLooks, ModeButtonShowsOffOverOnDisabledByState)
{
    mode_btn_lookfeel look;
    look.set_images ("record/rec/3.png", "record/rec/4.png", "record/rec/2.png", "record/rec/1.png");
    juce::ToggleButton button;
    // The button's size matches the width and height given to shown, here 82 by 26.
    button.setBounds (0, 0, 82, 26);

    for (const auto& s : modeButtonTable)
    {
        // dontSendNotification changes the state without notifying the button's listeners, so
        // stepping through the table has no side effects.
        button.setToggleState (s.toggled, juce::dontSendNotification);
        button.setEnabled (s.enabled);
        // Each expectation is the folder prefix joined to the row's file name, e.g. "record/rec/"
        // + "3.png" for the over rows.
        EXPECT_EQ (shown (82, 26, [&] (juce::Graphics& g) { look.drawToggleButton (g, button, s.over, s.down); }),
                   std::string ("record/rec/") + s.expected)
            << describe (s);
        // The tick box alone follows the same rules, whatever rectangle it is given.
        EXPECT_EQ (
            shown (82, 26, [&] (juce::Graphics& g) { look.drawTickBox (g, button, 40, 9, 5, 5, s.toggled, s.enabled, s.over, s.down); }),
            std::string ("record/rec/") + s.expected)
            << describe (s);
    }
}

// The loop makes one drawToggleButton check per row; the tick-box check is made only for the mode
// look.
TEST_P (ButtonLooks, HardSetButtonShowsThePressOnlyWhileHeld)
{
    hard_set_look look;
    look.set_images ("pair/3.png", "pair/4.png", "pair/2.png", "pair/1.png");
    juce::ToggleButton button;
    button.setBounds (0, 0, 90, 28);

    for (const auto& s : hardSetTable)
    {
        button.setToggleState (s.toggled, juce::dontSendNotification);
        button.setEnabled (s.enabled);
        EXPECT_EQ (shown (90, 28, [&] (juce::Graphics& g) { look.drawToggleButton (g, button, s.over, s.down); }),
                   std::string ("pair/") + s.expected)
            << describe (s);
    }
}

// All four slots hold the same file, so every row of the mode table, the disabled ones included,
// must find "battery/5.png" at the 28 by 14 size.
TEST_P (ButtonLooks, BatteryGivenOnePictureShowsItInEveryState)
{
    mode_btn_lookfeel look;
    look.set_images ("battery/5.png", "battery/5.png", "battery/5.png", "battery/5.png");
    juce::ToggleButton button;
    button.setBounds (0, 0, 28, 14);
    for (const auto& s : modeButtonTable)
    {
        button.setToggleState (s.toggled, juce::dontSendNotification);
        button.setEnabled (s.enabled);
        EXPECT_EQ (shown (28, 14, [&] (juce::Graphics& g) { look.drawToggleButton (g, button, s.over, s.down); }), "battery/5.png")
            << describe (s);
    }
}

TEST_P (ButtonLooks, SetImagesReplacesThePicturesAndADoubledSeparatorStillFindsThem)
{
    mode_btn_lookfeel look;
    juce::ToggleButton button;
    button.setBounds (0, 0, 82, 26);
    // The lambda captures look and button by reference, so the later set_images calls change what
    // this same lambda draws. An enabled, untoggled button with neither over nor down set takes
    // the third slot.
    const auto draw = [&] (juce::Graphics& g) { look.drawToggleButton (g, button, false, false); };

    // Before any set_images call, nothing is identified in the image.
    EXPECT_EQ (shown (82, 26, draw), "") << "an unfilled look draws nothing";
    look.set_images ("record/pause/3.png", "record/pause/4.png", "record/pause/2.png", "record/pause/1.png");
    EXPECT_EQ (shown (82, 26, draw), "record/pause/2.png");
    look.set_images ("record/Resume/3.png", "record/Resume/4.png", "record/Resume/2.png", "record/Resume/1.png");
    // Showing the Resume picture after the pause one means set_images replaces the earlier set
    // rather than adding to it.
    EXPECT_EQ (shown (82, 26, draw), "record/Resume/2.png");

    // The pad column names its pictures with a doubled separator.
    look.set_images ("off//3.png", "off//4.png", "off//2.png", "off//1.png");
    // The four paths contain "//", yet the picture is found and reported as "off/2.png", here at
    // 44 by 28.
    EXPECT_EQ (shown (44, 28, draw), "off/2.png");
}

// A PictureToggleButton carries its own four pictures in the same slot order as set_images. The
// look draws those in place of its own, and uses its own only for buttons without such a set.
TEST_P (ButtonLooks, OneModeLookDrawsEachButtonFromItsOwnPictures)
{
    mode_btn_lookfeel look;
    look.set_images ("record/rec/3.png", "record/rec/4.png", "record/rec/2.png", "record/rec/1.png");
    PictureToggleButton pause, resume;
    pause.pictures.set ("record/pause/3.png", "record/pause/4.png", "record/pause/2.png", "record/pause/1.png");
    resume.pictures.set ("record/Resume/3.png", "record/Resume/4.png", "record/Resume/2.png", "record/Resume/1.png");
    juce::ToggleButton plain;
    PictureToggleButton unnamed; // pictures of its own, none of them named

    // The casts give the initializer list one element type; without them it could not deduce a
    // type from pointers to different classes.
    for (auto* button : { static_cast<juce::ToggleButton*> (&pause),
                          static_cast<juce::ToggleButton*> (&resume),
                          &plain,
                          static_cast<juce::ToggleButton*> (&unnamed) })
        button->setBounds (0, 0, 82, 26);
    // Draws with down always false, so only the over flag, the toggle state and the enabled state
    // choose the slot.
    const auto drawn = [&] (juce::ToggleButton& button, bool over) {
        return shown (82, 26, [&] (juce::Graphics& g) { look.drawToggleButton (g, button, over, false); });
    };

    EXPECT_EQ (drawn (pause, false), "record/pause/2.png");
    // Over on an untoggled button takes the first slot, here the button's own
    // "record/Resume/3.png".
    EXPECT_EQ (drawn (resume, true), "record/Resume/3.png");
    resume.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (drawn (resume, false), "record/Resume/4.png");
    pause.setEnabled (false);
    // Disabled wins even with the pointer over: the fourth slot.
    EXPECT_EQ (drawn (pause, true), "record/pause/1.png");
    EXPECT_EQ (drawn (plain, false), "record/rec/2.png") << "any other button wears the look's own pictures";
    // unnamed has a set of its own that names no picture, and still nothing is drawn: the look
    // does not fall back to its own pictures for it.
    EXPECT_EQ (drawn (unnamed, false), "") << "a button's own empty set is not replaced by the look's";
}

// Only the second slot, used by a toggled button, names a file that does not exist. The toggled
// draw must leave the image blank, and the untoggled draw must still show the third slot's
// picture.
TEST_P (ButtonLooks, MissingPictureLeavesThatStateBlankAndTheOthersDrawn)
{
    mode_btn_lookfeel look;
    look.set_images ("on/3.png", "on/no-such-picture.png", "on/2.png", "on/1.png");
    juce::ToggleButton button;
    button.setBounds (0, 0, 44, 28);

    button.setToggleState (true, juce::dontSendNotification);
    // The final true clears the image to transparent black, so any drawing at all leaves a pixel
    // with nonzero alpha.
    juce::Image image (juce::Image::ARGB, 44, 28, true);
    {
        // The Graphics lives in its own block so that it is destroyed before the pixels are read.
        juce::Graphics g (image);
        look.drawToggleButton (g, button, false, false);
    }
    // ASSERT_EQ stops at the first painted pixel instead of reporting every one.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 44; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;

    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (shown (44, 28, [&] (juce::Graphics& g) { look.drawToggleButton (g, button, false, false); }), "on/2.png");
}

// The tile look's background pictures come only from its pictures; the red colour passed in does
// not appear in any expectation. Rest and disabled both expect "1.png", which fills both the third
// and the fourth slot, so these cases cannot tell which of those two slots either state reads.
TEST_P (ButtonLooks, TileButtonsShowRestOverPressedAndRestWhenDisabled)
{
    flat_btn_look2 look;
    look.set_images ("txdel/3.png", "txdel/4.png", "txdel/1.png", "txdel/1.png");
    juce::TextButton button;
    button.setBounds (0, 0, 21, 22);

    struct Case
    {
        bool enabled, over, down;
        const char* expected;
    };
    // The fourth row shows that down without over still gives the pressed picture. The fifth shows
    // that a disabled tile shows its rest picture even while over and down.
    const Case cases[] = {
        { true, false, false, "txdel/1.png" }, { true, true, false, "txdel/3.png" }, { true, true, true, "txdel/4.png" },
        { true, false, true, "txdel/4.png" },  { false, true, true, "txdel/1.png" },
    };
    for (const auto& c : cases)
    {
        button.setEnabled (c.enabled);
        EXPECT_EQ (shown (21, 22, [&] (juce::Graphics& g) { look.drawButtonBackground (g, button, juce::Colours::red, c.over, c.down); }),
                   c.expected)
            << c.enabled << c.over << c.down;
    }
}

// A tile's halves are lower than its picture: each shows the picture's top and bottom
// edges, pixel for pixel, where clipping would cut the bottom off flat.
TEST_P (ButtonLooks, HalfTileButtonsShowTheirPictureWhole)
{
    flat_btn_look2 look;
    look.set_images ("tx/3.png", "tx/4.png", "tx/1.png", "tx/1.png");
    const auto picture = LoadPicture ("tx/1.png");
    ASSERT_TRUE (picture.isValid());
    // The picture is 44 pixels high, so the heights tried below are the full tile and two half
    // heights.
    ASSERT_EQ (picture.getHeight(), 44);

    juce::TextButton button;
    for (const int height : { 44, 22, 21 })
    {
        SCOPED_TRACE (height);
        button.setBounds (0, 0, 71, height);
        juce::Image drawn (juce::Image::ARGB, 71, height, true);
        {
            juce::Graphics g (drawn);
            look.drawButtonBackground (g, button, juce::Colours::red, false, false);
        }
        // The upper part copies the picture's top rows and the lower part its bottom rows. For
        // height 21, upper is 10: rows 0 to 9 match picture rows 0 to 9, and rows 10 to 20 match
        // picture rows 33 to 43, since 44 − 21 adds 23. At height 44 the offset is 0, so the whole
        // picture must match as it is.
        const int upper = height / 2;
        for (int x = 0; x < 71; ++x)
        {
            for (int y = 0; y < upper; ++y)
                ASSERT_EQ (drawn.getPixelAt (x, y), picture.getPixelAt (x, y)) << x << "," << y;
            for (int y = upper; y < height; ++y)
                ASSERT_EQ (drawn.getPixelAt (x, y), picture.getPixelAt (x, y + 44 - height)) << x << "," << y;
        }
    }
}

// Captions of any length stay legible: never below 12 pixels, wrapped or cut with an
// ellipsis, each line within the tile's width.
TEST (TileText, CaptionsWrapOrEllipsisAndNeverShrinkBelowTwelvePixels)
{
    // Initialises JUCE's GUI side for this plain TEST, before any font is made or measured.
    const juce::ScopedJuceInitialiser_GUI gui;
    // A single character, so dropLastCharacters (1) below removes exactly it.
    const juce::String ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
    const struct
    {
        const char* text;
        int height;        // 44: the name of a tile without a hot key, 22: a half
        const char* lines; // the expected lines joined with "|", or nullptr to check the rules only
    } cases[] = {
        { "beep", 44, "beep" },
        { "beep", 22, "beep" },
        { "effect name", 44, "effect|name" },
        { "a very long effect name for testing", 44, nullptr },
        { "Thunderstormapplauseandlaughter", 44, nullptr }, // one word wider than two lines
        { "effect name", 22, nullptr },
        { "Alt+Shift+K", 22, "Alt+Shift+K" },
        { "Shift+Numpad5", 22, nullptr },
        { "Alt+Ctrl+Shift+A", 22, nullptr },
        { "\xe6\x8e\x8c\xe5\xa3\xb0", 44, "\xe6\x8e\x8c\xe5\xa3\xb0" }, // 掌声
        { "\xe8\xa7\x82\xe4\xbc\x97\xe7\x83\xad\xe7\x83\x88\xe9\xbc\x93\xe6\x8e\x8c\xe5\x92\x8c\xe6\xac\xa2\xe5\x91\xbc"
          "\xe7\x9a\x84\xe5\xa3\xb0\xe9\x9f\xb3",
          44,
          nullptr },                                                       // 观众热烈鼓掌和欢呼的声音
        { "Shift+\xe5\xb0\x8f\xe9\x94\xae\xe7\x9b\x98\x35", 22, nullptr }, // Shift+小键盘5
    };

    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8 (c.text);
        SCOPED_TRACE (text);
        // Lays out the caption for a tile 71 pixels wide; the result carries the font height, the
        // lines and the area they occupy.
        const auto caption = flat_btn_look2::LayOutCaption (text, 71, c.height);
        const juce::Font font (caption.fontHeight);

        EXPECT_GE (caption.fontHeight, 12.0f);
        EXPECT_GE (caption.lines.size(), 1);
        // One line per 22 pixels: a tile 44 high allows two lines, a half tile one. So "effect
        // name" wraps to "effect|name" at 44, but must fit one line or be cut at 22.
        EXPECT_LE (caption.lines.size(), c.height / 22);
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, 71, c.height).contains (caption.area));
        // The area must hold every line at the rounded font height, e.g. two lines at 12 need at
        // least 24 pixels.
        EXPECT_GE (caption.area.getHeight(), juce::roundToInt (caption.fontHeight) * caption.lines.size());
        for (const auto& line : caption.lines)
            EXPECT_LE (font.getStringWidthFloat (line), (float) caption.area.getWidth()) << line;

        // The lines are the text in order: whole, or cut at the end with an ellipsis.
        auto shown = caption.lines.joinIntoString ("");
        // Spaces are removed from both sides, because a wrap drops the space at the break:
        // "effect|name" joins to "effectname".
        const auto squeezed = text.removeCharacters (" ");
        // When cut, what remains without the ellipsis and spaces must be a leading part of the
        // spaceless text, at least three characters long.
        if (shown.endsWith (ellipsis))
        {
            shown = shown.dropLastCharacters (1).removeCharacters (" ");
            EXPECT_TRUE (squeezed.startsWith (shown)) << shown;
            EXPECT_GE (shown.length(), 3) << "most of a line shows before the ellipsis";
        }
        else
        {
            EXPECT_EQ (shown.removeCharacters (" "), squeezed);
        }

        // Cases with nullptr are held only to the rules above, since the exact break depends on
        // the font's measurements.
        if (c.lines != nullptr)
        {
            EXPECT_EQ (caption.lines.joinIntoString ("|"), juce::String::fromUTF8 (c.lines));
        }
    }
}

// From the four slots, at rest shows the first, pressed the second, and disabled the fourth
// whether pressed or not. The third slot's "efflist/3.jpg" is never expected.
TEST_P (ButtonLooks, ComboBoxShowsRestPressedOrDisabledAndNeverItsThirdPicture)
{
    combox_look_blue look;
    look.set_images ("efflist/2.jpg", "efflist/4.jpg", "efflist/3.jpg", "efflist/1.jpg");
    juce::ComboBox box;
    box.setBounds (0, 0, 230, 30);
    // Returns a painter for the given pressed flag. down is captured by value because it belongs
    // to the outer call, which has returned before the painter runs; look and box outlive both
    // lambdas and are captured by reference.
    const auto draw = [&] (bool down) {
        return [&look, &box, down] (juce::Graphics& g) { look.drawComboBox (g, 230, 30, down, 200, 0, 30, 30, box); };
    };

    EXPECT_EQ (shown (230, 30, draw (false)), "efflist/2.jpg");
    EXPECT_EQ (shown (230, 30, draw (true)), "efflist/4.jpg");
    box.setEnabled (false);
    EXPECT_EQ (shown (230, 30, draw (false)), "efflist/1.jpg");
    EXPECT_EQ (shown (230, 30, draw (true)), "efflist/1.jpg");

    // Both heights agree with a font height of min (16, 0.85 × box height): 30 gives 25.5, capped
    // to 16, and 10 gives 8.5.
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 16.0f);
    box.setSize (230, 10);
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 8.5f);
}

// The preset box's text as its label draws it: a name too long for the box ends in an
// ellipsis with its letters at their full width, in either language; one that fits shows
// whole.
TEST (PresetBoxText, ANameTooLongEndsInAnEllipsisAtFullWidth)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    dialog_lookfeel panelLook; // the panel's default face, with the Chinese letters
    // Made the default so that components without a look of their own use this face. It is reset
    // at the end, before panelLook is destroyed, because JUCE expects no component or default to
    // refer to a LookAndFeel when it is deleted.
    juce::LookAndFeel::setDefaultLookAndFeel (&panelLook);
    combox_look_blue look;

    const struct
    {
        const char* name;
        bool fits;
    } cases[] = {
        { "Full_ONLINE", true },
        { "A preset name far too long for the drop-down_ONLINE", false },
        { "\xe4\xba\xba\xe5\xa3\xb0_ONLINE", true }, // 人声
        { "\xe8\xa7\x82\xe4\xbc\x97\xe7\x83\xad\xe7\x83\x88\xe9\xbc\x93\xe6\x8e\x8c\xe5\x92\x8c\xe6\xac\xa2\xe5\x91\xbc"
          "\xe7\x9a\x84\xe5\xa3\xb0\xe9\x9f\xb3\xe6\x95\x88\xe6\x9e\x9c_ONLINE",
          false }, // 观众热烈鼓掌和欢呼的声音效果
    };

    {
        // The box lives in its own block, so it drops the look and is destroyed before the default
        // look is reset and the looks go out of scope.
        juce::ComboBox box;
        box.setLookAndFeel (&look);
        box.setBounds (0, 0, 230, 30);

        for (const auto& c : cases)
        {
            const auto name = juce::String::fromUTF8 (c.name);
            SCOPED_TRACE (name);
            // The box is refilled with one item, id 1, and that item is selected, so the box's
            // label shows the case's name.
            box.clear (juce::dontSendNotification);
            box.addItem (name, 1);
            box.setSelectedId (1, juce::dontSendNotification);

            // The label is found among the box's children; if there were more than one Label, the
            // last one found is used.
            juce::Label* label = nullptr;
            for (auto* child : box.getChildren())
                if (auto* found = dynamic_cast<juce::Label*> (child))
                    label = found;
            ASSERT_NE (label, nullptr);
            ASSERT_EQ (label->getText(), name);
            // A minimum horizontal scale of 1 forbids squeezing the text sideways, so a text that
            // does not fit can only be cut short.
            EXPECT_FLOAT_EQ (label->getMinimumHorizontalScale(), 1.0f);

            // Laid out as the look's drawLabel lays the text out.
            const auto font = look.getLabelFont (*label);
            // The area and the line count mirror JUCE's stock drawLabel: the label's bounds less
            // its border, and at least one line, as many as whole font heights fit.
            const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
            // Checks that the case's fits flag agrees with the measured width; otherwise the
            // branch below would test the wrong outcome.
            ASSERT_EQ (font.getStringWidthFloat (name) <= (float) area.getWidth(), c.fits) << "the case's premise";
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font,
                                  name,
                                  (float) area.getX(),
                                  (float) area.getY(),
                                  (float) area.getWidth(),
                                  (float) area.getHeight(),
                                  label->getJustificationType(),
                                  juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                                  label->getMinimumHorizontalScale());

            // Also fails if any glyph has been narrowed from its natural width.
            const auto shown = ShownAtNaturalWidth (glyphs, font);

            // Glyph range 0 to −1 covers every glyph, trailing whitespace included; the right edge
            // must stay inside the area, with a 0.01 margin for rounding.
            EXPECT_LE (glyphs.getBoundingBox (0, -1, true).getRight(), (float) area.getRight() + 0.01f);
            if (c.fits)
            {
                EXPECT_EQ (shown, name);
            }
            else
            {
                // The cut name ends in three dots. What precedes them must begin the name, and the
                // text shown, dots included, must be at least 8 characters long.
                EXPECT_TRUE (shown.endsWith ("...")) << shown;
                EXPECT_TRUE (name.startsWith (shown.dropLastCharacters (3))) << shown;
                EXPECT_GE (shown.length(), 8) << "most of the box shows the name";
            }
        }

        // Detaches look from the box before the block ends and look is later destroyed.
        box.setLookAndFeel (nullptr);
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// Runs every ButtonLooks test twice, with parameter 0 and parameter 1, one for each language;
// LanguageName gives each run its name.
INSTANTIATE_TEST_SUITE_P (BothLanguages, ButtonLooks, ::testing::Values (0, 1), LanguageName);
