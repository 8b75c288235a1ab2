// JUCE's own X connection is reached through its X headers, which only this file sees.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/WindowClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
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

// On JUCE's own connection: its requests reach the server in order, so the properties
// are in place when JUCE maps the window, without a connection or a round trip more.
void Identify (::Display* display, ::Window window, juce::X11Symbols::XSetClassHint setClassHint, const std::string& name,
               const std::vector<unsigned long>& icon)
{
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    std::string instance (name), windowClass (name);
    XClassHint hint { instance.data(), windowClass.data() };
    setClassHint (display, window, &hint);

    if (! icon.empty())
        x->xChangeProperty (display,
                            window,
                            x->xInternAtom (display, "_NET_WM_ICON", False),
                            XA_CARDINAL,
                            32,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*> (icon.data()),
                            (int) icon.size());
}
} // namespace

struct NewWindowIdentity::State
{
    std::string name;
    std::vector<unsigned long> icon;
    std::function<unsigned long()> owner;
    juce::X11Symbols::XSetClassHint previousEntry = nullptr; // put back when this goes
    juce::X11Symbols::XSetClassHint xlibSetClassHint = nullptr;
    State* previous = nullptr;
};

namespace
{
NewWindowIdentity::State* current = nullptr;

// Xlib's own, also while a NewWindowIdentity has put its function in JUCE's table.
juce::X11Symbols::XSetClassHint XlibSetClassHint()
{
    return current != nullptr ? current->xlibSetClassHint : juce::X11Symbols::getInstance()->xSetClassHint;
}

// In place of XSetClassHint, which JUCE calls once for each window it creates, right
// after creating it, with the application's name.
void IdentifyNewWindow (::Display* display, ::Window window, XClassHint*)
{
    const auto& state = *current;
    Identify (display, window, state.xlibSetClassHint, state.name, state.icon);

    const auto owner = state.owner != nullptr ? (::Window) state.owner() : 0;

    if (owner == 0 || owner == window)
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x->xChangeProperty (display,
                        window,
                        XA_WM_TRANSIENT_FOR,
                        XA_WINDOW,
                        32,
                        PropModeReplace,
                        reinterpret_cast<const unsigned char*> (&owner),
                        1);
}
} // namespace

void SetWindowClassAndIcons (unsigned long window, const char* name, const juce::Array<juce::Image>& icons)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display != nullptr)
        Identify (display, (::Window) window, XlibSetClassHint(), name, IconProperty (icons));
}

NewWindowIdentity::NewWindowIdentity (const char* name, const juce::Array<juce::Image>& icons, std::function<unsigned long()> owner)
{
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;

    auto& entry = juce::X11Symbols::getInstance()->xSetClassHint;
    state = std::make_unique<State> (State { name, IconProperty (icons), std::move (owner), entry, XlibSetClassHint(), current });
    current = state.get();
    entry = IdentifyNewWindow;
}

NewWindowIdentity::~NewWindowIdentity()
{
    if (state == nullptr)
        return;

    jassert (current == state.get()); // instances end in the reverse order of their start
    juce::X11Symbols::getInstance()->xSetClassHint = state->previousEntry;
    current = state->previous;
}
} // namespace platform
