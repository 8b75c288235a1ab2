// JUCE's own X connection is reached through its X headers, which only this file sees.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/WindowClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace platform
{
namespace
{
// _NET_WM_ICON: for each icon its width, its height, then its pixels row by row as
// non-premultiplied ARGB; Xlib takes 32-bit property items as longs.
std::vector<unsigned long> IconProperty (const juce::Array<juce::Image>& icons)
{
    std::vector<unsigned long> values;

    for (const auto& icon : icons)
    {
        if (! icon.isValid())
            continue;

        // Straight from the pixel rows: reading each through Image::getPixelAt or
        // BitmapData::getPixelColour costs milliseconds for a large icon.
        const auto argb = icon.convertedToFormat (juce::Image::ARGB);
        const juce::Image::BitmapData pixels (argb, juce::Image::BitmapData::readOnly);
        values.reserve (values.size() + 2 + (size_t) (pixels.width * pixels.height));
        values.push_back ((unsigned long) pixels.width);
        values.push_back ((unsigned long) pixels.height);

        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* row = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));

            for (int x = 0; x < pixels.width; ++x)
            {
                auto pixel = row[x];
                pixel.unpremultiply();
                values.push_back (pixel.getInARGBMaskOrder());
            }
        }
    }

    return values;
}
} // namespace

void SetWindowClassAndIcons (unsigned long window, const char* name, const juce::Array<juce::Image>& icons)
{
    // On JUCE's own connection: its requests reach the server in order, so both properties
    // are in place when JUCE maps the window, without a connection or a round trip more.
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    std::string instance (name), windowClass (name);
    XClassHint hint { instance.data(), windowClass.data() };
    x->xSetClassHint (display, (::Window) window, &hint);

    const auto icon = IconProperty (icons);

    if (! icon.empty())
        x->xChangeProperty (display,
                            (::Window) window,
                            x->xInternAtom (display, "_NET_WM_ICON", False),
                            XA_CARDINAL,
                            32,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*> (icon.data()),
                            (int) icon.size());
}
} // namespace platform
