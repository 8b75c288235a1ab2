/*
 * Turns one manifest entry into an image of exactly its width and height by handing a Graphics
 * context to the routine for its kind. Pictures the manifest marks as JPEG get an RGB image with
 * no alpha; all others get ARGB. A kind not named in the switch leaves the cleared image as it is.
 */
#include "Drawing.h"

juce::Image renderPicture (const pictures::PictureSpec& p, int language)
{
    using pictures::Kind;
    const bool jpeg = pictures::IsJpeg (p);
    // The last argument clears the pixels first, so the image starts as transparent black, or
    // plain black for RGB.
    juce::Image image (jpeg ? juce::Image::RGB : juce::Image::ARGB, p.width, p.height, true);
    {
        // The inner braces end the Graphics context's life before the image is returned.
        juce::Graphics g (image);
        switch (p.kind)
        {
            case Kind::TitleBar:
                drawTitleBar (g, p, language);
                break;
            case Kind::WideSwitch:
                drawWideSwitch (g, p);
                break;
            case Kind::PanelBackground:
                drawPanelBackground (g, p, language);
                break;
            case Kind::StripBackground:
                drawStripBackground (g, p, language);
                break;
            case Kind::PageBackground:
                drawPageBackground (g, p, language);
                break;
            case Kind::StatusLine:
                drawStatusLine (g, p, language);
                break;
            case Kind::Device:
                drawDevice (g, p);
                break;
            case Kind::Battery:
                drawBattery (g, p);
                break;
            case Kind::Wireless:
                drawWireless (g, p, language);
                break;
            case Kind::CaptionButton:
                drawCaptionButton (g, p, language);
                break;
            case Kind::IconButton:
                drawIconButton (g, p, language);
                break;
            case Kind::Swatch:
                drawSwatch (g, p, language);
                break;
            case Kind::Toggle:
                drawToggle (g, p);
                break;
            case Kind::Speaker:
                drawSpeaker (g, p);
                break;
            case Kind::Track:
                drawTrack (g, p);
                break;
            case Kind::Thumb:
                drawThumb (g, p);
                break;
            case Kind::ComboFace:
                drawComboFace (g, p);
                break;
            // The three tile kinds share one routine, which checks the kind itself to decide
            // whether to add a cross or a chevron.
            case Kind::TileFace:
            case Kind::TileDelete:
            case Kind::TileMenu:
                drawTileFace (g, p);
                break;
        }
    }
    return image;
}
