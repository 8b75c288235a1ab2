/*
 * Draws the panel's window chrome from pictures and picks a default face that carries both Latin
 * and CJK glyphs. The choice runs once under a once_flag, either on a helper thread started ahead
 * or on the first typeface request. getTypefaceForFont always goes through that flag, and
 * call_once blocks until a running choice finishes, so no text is measured before the choice is
 * made. A collection face is kept in collectionFace and returned for the default sans-serif name;
 * a listed family is set as the framework's default name instead.
 */
#include "shell/DialogLookfeel.h"
#include "looks/PictureLoader.h"
#include "shell/AppEnvironment.h"
#include "shell/FontFileTypeface.h"

void dialog_lookfeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int, int, int, int, const juce::Image*, bool)
{
    // A width flag of 1 picks the wide title and any other value the narrow one; a picture that
    // fails to load leaves the bar unpainted.
    const auto title = LoadPicture (GetWideWindow() == 1 ? "PANEL/title.jpg" : "PANEL/title1.jpg");

    if (title.isValid())
        g.drawImageAt (title, 0, 0);
}

juce::Button* dialog_lookfeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        auto* button = new juce::ImageButton (juce::String());
        const auto normal = LoadPicture ("title/tx/4.png");
        const auto over = LoadPicture ("title/tx/3.png");
        const auto clear = juce::Colours::transparentBlack;
        // The normal and down states share one picture and the hover state uses another; the
        // transparent overlay colours leave both unchanged.
        button->setImages (false, false, false, normal, 1.0f, clear, over, 1.0f, clear, normal, 1.0f, clear, 0.0f);
        return button;
    }

    // The maximise slot minimises the window, so it wears the minimise button's face.
    if (buttonType == juce::DocumentWindow::maximiseButton)
        return LookAndFeel_V3::createDocumentWindowButton (juce::DocumentWindow::minimiseButton);

    return LookAndFeel_V3::createDocumentWindowButton (buttonType);
}

juce::String dialog_lookfeel::ChooseDefaultTypefaceName (const juce::StringArray& installedFamilies)
{
    // JUCE has no per-glyph fallback, so the default face itself must carry both Latin
    // and CJK glyphs. (Droid Sans Fallback, often installed, has no Latin digits.)
    static const char* const candidates[] = {
        "PingFang SC", "Noto Sans SC", "Source Han Sans SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "AR PL SungtiL GB",
    };

    // The list's order sets the preference: the first installed candidate wins even when later
    // ones are installed too.
    for (auto* candidate : candidates)
        if (installedFamilies.contains (candidate))
            return candidate;

    return {};
}

juce::Typeface::Ptr dialog_lookfeel::LoadFirstCollectionFace (const juce::StringArray& paths)
{
    for (const auto& path : paths)
        if (auto face = OpenFirstFaceOfFontFile (juce::File (path)))
            return face;

    return nullptr;
}

juce::String dialog_lookfeel::chooseDefaultTypeface()
{
    // The collection first: opening its first face reads a few of its tables, where
    // listing the installed families makes JUCE open every font file there is.
    collectionFace = LoadFirstCollectionFace ({ "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                                "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                                                "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" });
    if (collectionFace != nullptr)
        return collectionFace->getName();

    const auto named = ChooseDefaultTypefaceName (juce::Font::findAllTypefaceNames());
    if (named.isNotEmpty())
    {
        setDefaultSansSerifTypefaceName (named);
        return named;
    }

    return "the framework's default face";
}

dialog_lookfeel::~dialog_lookfeel()
{
    // Joining here keeps the chooser thread from writing collectionFace after this object is gone.
    if (typefaceChooser.joinable())
        typefaceChooser.join();
}

void dialog_lookfeel::chooseDefaultTypefaceAhead()
{
    // The thread stays joinable until the destructor joins it, so repeated calls start at most one
    // chooser thread.
    if (! typefaceChooser.joinable())
        typefaceChooser = std::thread ([this] { chooseDefaultTypefaceOnce(); });
}

void dialog_lookfeel::chooseDefaultTypefaceOnce()
{
    std::call_once (typefaceChosen, [this] { juce::Logger::writeToLog ("Default typeface: " + chooseDefaultTypeface()); });
}

juce::Typeface::Ptr dialog_lookfeel::getTypefaceForFont (const juce::Font& font)
{
    chooseDefaultTypefaceOnce();

    if (collectionFace != nullptr && font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return collectionFace;

    return LookAndFeel_V3::getTypefaceForFont (font);
}
