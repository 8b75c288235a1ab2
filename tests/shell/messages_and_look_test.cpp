/*
 * Checks the message helpers and the dialog look. Posted messages reach their receiver only once
 * the message loop runs, in post order, with foreign messages and messages to destroyed receivers
 * left out. Title bar and wide switch pictures are picked by the language and width flags from the
 * resource root set for the test. The default typeface is chosen from installed faces, lazily and
 * once, and must draw both Latin digits and Chinese.
 */
#include "MessageDrain.h"
#include "shell/AppEnvironment.h"
#include "shell/AppPaths.h"
#include "shell/DialogLookfeel.h"
#include "shell/MyMessage.h"
#include "shell_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class Receiver : public juce::MessageListener
{
public:
    void handleMessage (const juce::Message& message) override
    {
        // AsMyMessage gives null for any other message type, which is counted as foreign rather
        // than dropped silently.
        if (auto* m = AsMyMessage (message))
            received.add (m->name + ":" + m->getParam());
        else
            ++foreign;
    }

    juce::StringArray received;
    int foreign = 0;
};

void runMessageLoopBriefly() { EXPECT_TRUE (DrainMessages()); }

TEST (MyMessage, DeliveredLaterInOrderAndOtherMessagesIgnored)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Receiver receiver;

    // Two messages of the same name with different parameters, around a plain message, to show
    // both ordering and filtering.
    PostMyMessage (receiver, "play", "laugh");
    receiver.postMessage (new juce::Message());
    PostMyMessage (receiver, "play", "clap");
    // Posting never delivers at once, even on the message thread.
    EXPECT_TRUE (receiver.received.isEmpty());

    runMessageLoopBriefly();
    EXPECT_EQ (receiver.received, juce::StringArray ({ "play:laugh", "play:clap" }));
    EXPECT_EQ (receiver.foreign, 1);
}

/** Writes what it receives, under its own name, into a list that outlives it. */
class NamedReceiver : public juce::MessageListener
{
public:
    // Holds a reference, so the list must outlive every receiver writing into it.
    NamedReceiver (juce::String nameToUse, juce::StringArray& deliveredTo) : name (std::move (nameToUse)), delivered (deliveredTo) {}

    void handleMessage (const juce::Message& message) override
    {
        if (auto* m = AsMyMessage (message))
            delivered.add (name + " got " + m->name);
    }

private:
    juce::String name;
    juce::StringArray& delivered;
};

TEST (MyMessage, MessageToADestroyedReceiverIsDroppedAndTheOthersStillArrive)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray delivered;
    NamedReceiver before ("before", delivered);
    auto gone = std::make_unique<NamedReceiver> ("gone", delivered);
    NamedReceiver after ("after", delivered);

    PostMyMessage (before, "refresh buttons");
    PostMyMessage (*gone, "refresh buttons");
    PostMyMessage (after, "refresh buttons");
    // Destroyed after its message is posted but before the loop runs, so the queued message has no
    // receiver left.
    gone.reset();

    runMessageLoopBriefly();
    // The destroyed receiver's message is dropped without a crash, and the ones posted before and
    // after it still arrive in order.
    EXPECT_EQ (delivered, juce::StringArray ({ "before got refresh buttons", "after got refresh buttons" }));
}

class TitleBarTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    TempFolder temp;

    // Points the data and resource roots into the temporary folder, so the look reads only
    // pictures the test writes; TearDown clears them.
    void SetUp() override { SetAppRootsForTesting (temp.file ("data"), temp.file ("res")); }

    void TearDown() override
    {
        SetAppRootsForTesting ({}, {});
        ResetEnvironmentForTesting();
    }

    void writePicture (const char* relativePath, juce::Colour colour, int w, int h)
    {
        // A solid picture of one colour, so any sampled pixel identifies the file that was drawn.
        juce::Image image (juce::Image::RGB, w, h, true);
        image.clear (image.getBounds(), colour);
        const auto file = temp.file ("res").getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    juce::Colour drawTitleAndSample()
    {
        // A transparent 40 by 34 canvas; if nothing is drawn, the sample at (20, 20) keeps alpha
        // 0.
        juce::Image canvas (juce::Image::ARGB, 40, 34, true);
        juce::Graphics g (canvas);
        dialog_lookfeel look;
        juce::DocumentWindow window ("t", juce::Colours::grey, 0, false);
        look.drawDocumentWindowTitleBar (window, g, 40, 34, 0, 40, nullptr, true);
        return canvas.getPixelAt (20, 20);
    }
};

TEST_F (TitleBarTest, PictureFollowsLanguageAndWidth)
{
    // PNG bytes under the .jpg names, at the sizes the picture list gives: pictures are
    // read by content.
    writePicture ("ui/qdcn/PANEL/title1.jpg", juce::Colours::red, 1008, 34);
    writePicture ("ui/qdcn/PANEL/title.jpg", juce::Colours::green, 1390, 34);
    writePicture ("ui/qden/PANEL/title1.jpg", juce::Colours::blue, 1008, 34);

    SetLanguage (0);
    SetWideWindow (0);
    EXPECT_EQ (drawTitleAndSample(), juce::Colours::red);
    SetWideWindow (1);
    EXPECT_EQ (drawTitleAndSample(), juce::Colours::green);
    SetLanguage (1);
    SetWideWindow (0);
    // Only the narrow English picture is written, which is all this sequence draws.
    EXPECT_EQ (drawTitleAndSample(), juce::Colours::blue);
}

// With no picture, the title bar is left untouched rather than filled with a default colour.
TEST_F (TitleBarTest, MissingPictureDrawsNothing) { EXPECT_EQ (drawTitleAndSample().getAlpha(), 0); }

TEST_F (TitleBarTest, WideSwitchButtonUsesTheTitlePictures)
{
    // The wide switch takes 4.png for its normal and pressed states and 3.png for hover.
    writePicture ("ui/qdcn/title/tx/4.png", juce::Colours::red, 30, 34);
    writePicture ("ui/qdcn/title/tx/3.png", juce::Colours::green, 30, 34);
    dialog_lookfeel look;

    std::unique_ptr<juce::Button> wide (look.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    auto* image = dynamic_cast<juce::ImageButton*> (wide.get());
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (image->getNormalImage().getPixelAt (5, 5), juce::Colours::red);
    EXPECT_EQ (image->getOverImage().getPixelAt (5, 5), juce::Colours::green);
    EXPECT_EQ (image->getDownImage().getPixelAt (5, 5), juce::Colours::red);

    std::unique_ptr<juce::Button> maximise (look.createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
    // Only the minimise slot, which holds the wide switch, gets an image button; maximise keeps a
    // plain button.
    EXPECT_EQ (dynamic_cast<juce::ImageButton*> (maximise.get()), nullptr);
}

TEST (DefaultTypeface, FirstInstalledFaceThatShowsLatinAndChinese)
{
    // Each list names installed faces. The pick is not the list's first entry, since PingFang SC
    // wins over AR PL SungtiL GB when both are named.
    EXPECT_EQ (dialog_lookfeel::ChooseDefaultTypefaceName ({ "DejaVu Sans", "AR PL SungtiL GB" }), "AR PL SungtiL GB");
    EXPECT_EQ (dialog_lookfeel::ChooseDefaultTypefaceName ({ "AR PL SungtiL GB", "PingFang SC" }), "PingFang SC");
    // It lacks Latin digits: a level label would show boxes.
    EXPECT_EQ (dialog_lookfeel::ChooseDefaultTypefaceName ({ "DejaVu Sans", "Droid Sans Fallback" }), "");
}

TEST (DefaultTypeface, ChosenWhenTextFirstNeedsAFaceAndOnlyOnce)
{
    juce::ScopedJuceInitialiser_GUI juce;
    dialog_lookfeel look;
    CapturedLog log;
    // Constructing the look must not choose a face; that only happens on first use.
    EXPECT_TRUE (log.lines().isEmpty()) << "making the look opens no face";

    const auto first = look.getTypefaceForFont (juce::Font (16.0f));
    const auto again = look.getTypefaceForFont (juce::Font (12.0f));
    ASSERT_NE (first, nullptr);
    // Different sizes return the same typeface object, and one log line confirms the choice was
    // made once.
    EXPECT_EQ (first, again);
    // The collection face on a machine that has it (the test machines do).
    EXPECT_EQ (first->getName(), "WenQuanYi Micro Hei");
    ASSERT_EQ (log.lines().size(), 1);
    EXPECT_EQ (log.lines()[0], "Default typeface: WenQuanYi Micro Hei");
}

TEST (DefaultTypeface, CollectionFaceDrawsDigitsAndChinese)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // A path that does not exist is skipped and the next collection file is loaded.
    auto face = dialog_lookfeel::LoadFirstCollectionFace ({ "/nonexistent.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" });
    ASSERT_NE (face, nullptr);

    // A digit, a percent sign, a Latin letter and a Chinese character must each map to one glyph
    // with a visible outline, not an empty box.
    for (const auto* text : { "0", "%", "A", "\xe4\xb8\xad" })
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face->getGlyphPositions (juce::String::fromUTF8 (text), glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1);
        juce::Path outline;
        face->getOutlineForGlyph (glyphs[0], outline);
        EXPECT_FALSE (outline.isEmpty()) << text;
    }
}
} // namespace
