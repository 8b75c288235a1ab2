// The text the main panel shows when it may not open the microphone: whole and inside its
// place in both languages, wherever the README was installed, in the panel's own face.
#include "glyph_checks.h"
#include "main_panel_fixture.h"
#include "pages/NoPermissionText.h"
#include "platform/InstalledReadme.h"
#include "shell/DialogLookfeel.h"

namespace
{
class NoPermissionTextTest : public MainPanelTest
{
protected:
    dialog_lookfeel look;

    void SetUp() override
    {
        MainPanelTest::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
    }

    void TearDown() override
    {
        MainPanelTest::TearDown();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
};

juce::String withoutBlanks (const juce::String& text) { return text.removeCharacters (" \n"); }

/** The text laid out in its place as the look's drawLabel lays out a text with line breaks:
    each glyph as wide as the face makes it (drawn, not squeezed), and every glyph inside. */
void expectWholeInItsPlace (const juce::String& text)
{
    const auto font = NoPermissionFont();
    const auto area = noPermissionArea.withZeroOrigin().toFloat();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font,
                          text,
                          area.getX(),
                          area.getY(),
                          area.getWidth(),
                          area.getHeight(),
                          juce::Justification::centredLeft,
                          juce::jmax (1, (int) (area.getHeight() / font.getHeight())),
                          0.0f);

    const auto shown = ShownAtNaturalWidth (glyphs, font);
    EXPECT_EQ (withoutBlanks (shown), withoutBlanks (text));

    // What is drawn: the blanks and line breaks draw nothing.
    const auto box = glyphs.getBoundingBox (0, -1, false);
    EXPECT_TRUE (area.contains (box)) << "laid out at " << box.toString() << " in " << area.toString();
}

TEST_F (NoPermissionTextTest, NamesTheSectionAndTheReadmeWholeInItsPlaceInBothLanguages)
{
    // Where the README can be: the configured prefix, one user's, a system package's, a long prefix.
    const char* paths[] = { "/usr/local/share/doc/olvanq-panel/README.md",
                            "~/.local/share/doc/olvanq-panel/README.md",
                            "/usr/share/doc/olvanq-panel/README.md",
                            "/opt/olvanq-panel-2.0/share/doc/olvanq-panel/README.md" };

    for (const int language : { 1, 0 })
    {
        SetLanguage (language);
        for (const auto* path : paths)
        {
            SCOPED_TRACE (juce::String (language) + " " + path);
            const auto text = NoPermissionText (path);
            EXPECT_TRUE (text.contains ("Access to the microphone (udev rule)"));
            EXPECT_TRUE (text.contains (language == 1 ? "as root" : "root")) << text;
            // Whole, broken only after its slashes, each of its lines laid out as one row.
            EXPECT_TRUE (text.replace ("/\n", "/").contains (path)) << text;
            for (const auto& line : juce::StringArray::fromLines (text))
            {
                if (line.containsChar ('/'))
                {
                    EXPECT_LE (NoPermissionFont().getStringWidthFloat (line), (float) noPermissionArea.getWidth()) << line;
                }
            }
            expectWholeInItsPlace (text);
        }
    }
}

TEST_F (NoPermissionTextTest, ThePanelNamesTheReadmeInstalledWithIt)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (const int language : { 1, 0 })
    {
        SetLanguage (language);
        build();
        EXPECT_EQ (panel->no_permission_label().getText(), NoPermissionText (platform::PathForReading (platform::InstalledReadme(), home)));
        EXPECT_EQ (panel->no_permission_label().getBounds(), noPermissionArea);
        EXPECT_EQ (panel->no_permission_label().getFont(), NoPermissionFont());
        panel.reset();
    }
}

TEST (InstalledReadme, BesideTheInstalledResourcesElseWhereTheConfiguredPrefixPutsIt)
{
    const juce::File configured ("/usr/local/share/olvanq-panel");
    EXPECT_EQ (platform::InstalledReadmeFor (juce::File ("/home/u/.local/share/olvanq-panel"), configured),
               juce::File ("/home/u/.local/share/doc/olvanq-panel/README.md"));
    EXPECT_EQ (platform::InstalledReadmeFor (juce::File ("/usr/share/olvanq-panel"), configured),
               juce::File ("/usr/share/doc/olvanq-panel/README.md"));
    // Run from its build tree.
    EXPECT_EQ (platform::InstalledReadmeFor (juce::File ("/src/build/Resources"), configured),
               juce::File ("/usr/local/share/doc/olvanq-panel/README.md"));
}

TEST (InstalledReadme, PathForReadingShortensTheHomeFolder)
{
    const juce::File home ("/home/u");
    EXPECT_EQ (platform::PathForReading (juce::File ("/home/u/.local/share/doc/olvanq-panel/README.md"), home),
               "~/.local/share/doc/olvanq-panel/README.md");
    EXPECT_EQ (platform::PathForReading (juce::File ("/home/user2/x"), home), "/home/user2/x");
    EXPECT_EQ (platform::PathForReading (juce::File ("/usr/local/share/doc/olvanq-panel/README.md"), home),
               "/usr/local/share/doc/olvanq-panel/README.md");
    EXPECT_EQ (platform::PathForReading (juce::File ("/x"), juce::File()), "/x");
}
} // namespace
