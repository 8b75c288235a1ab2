// Draws every picture of the panel into <ui folder>/qdcn and <ui folder>/qden.
//   picture_maker <ui folder>
//   picture_maker --contact-sheet <ui folder> <qdcn|qden> <sheet.png>
//   picture_maker --icon <size> <icon.png>
#include "AppIcon.h"
#include "ContactSheet.h"
#include "Drawing.h"
#include "Style.h"

#include "pictures/PictureManifest.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Relative paths are resolved against the working directory, and the argument bytes are read as
// UTF-8 so that non-ASCII names survive.
juce::File argumentFile (const char* text)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (juce::CharPointer_UTF8 (text)));
}

bool writeImage (const juce::Image& image, const juce::File& file, bool jpeg)
{
    if (! file.getParentDirectory().createDirectory())
        return false;
    // A JUCE FileOutputStream opened on an existing file writes at its end, so the old file is
    // removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    bool written = false;
    if (jpeg)
    {
        juce::JPEGImageFormat format;
        format.setQuality (0.95f);
        written = format.writeImageToStream (image, out);
    }
    else
    {
        juce::PNGImageFormat format;
        written = format.writeImageToStream (image, out);
    }
    out.flush();
    // The write succeeds only when the encoder succeeded and the stream reports no error after
    // flushing.
    return written && out.getStatus().wasOk();
}

// Renders both languages and keeps going after a failed write, reporting each failure. It returns
// 1 if any picture failed.
int drawAll (const juce::File& uiDir)
{
    int failures = 0;
    for (int language : { pictures::Chinese, pictures::English })
    {
        const auto languageDir = uiDir.getChildFile (pictures::LanguageFolder (language));
        for (const auto& p : pictures::AllPictures())
        {
            const auto file = languageDir.getChildFile (p.path);
            if (! writeImage (renderPicture (p, language), file, pictures::IsJpeg (p)))
            {
                std::cerr << "picture_maker: cannot write " << file.getFullPathName() << "\n";
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::String face;
    // Every mode checks the fonts first, since the captions need a CJK face that FreeType can
    // open.
    if (! style::chooseCaptionTypeface (face))
    {
        std::cerr << "picture_maker: no font with Chinese glyphs that JUCE can read; install fonts-droid-fallback\n";
        return 1;
    }

    if (argc == 5 && juce::String (argv[1]) == "--contact-sheet")
    {
        const auto languageDir = argumentFile (argv[2]).getChildFile (argv[3]);
        return writeImage (makeContactSheet (languageDir), argumentFile (argv[4]), false) ? 0 : 1;
    }
    if (argc == 4 && juce::String (argv[1]) == "--icon")
    {
        const int size = juce::String (argv[2]).getIntValue();
        // getIntValue gives 0 for text that is not a number, so a bad size returns 1 without
        // writing anything.
        return size > 0 && writeImage (drawAppIcon (size), argumentFile (argv[3]), false) ? 0 : 1;
    }
    if (argc == 2)
        return drawAll (argumentFile (argv[1]));

    std::cerr << "usage: picture_maker <ui folder>\n"
                 "       picture_maker --contact-sheet <ui folder> <qdcn|qden> <sheet.png>\n"
                 "       picture_maker --icon <size> <icon.png>\n";
    // Wrong usage returns 2, which keeps it apart from the 1 returned for a failed draw or write.
    return 2;
}
