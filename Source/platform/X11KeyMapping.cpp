#include "platform/KeyTap.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace platform
{
int HotKeyKeyForKeysyms (unsigned long level0, unsigned long level1)
{
    if (level0 >= XK_a && level0 <= XK_z)
        return (int) (level0 - XK_a) + 'A';

    if (level0 >= XK_A && level0 <= XK_Z)
        return (int) level0;

    if (level0 >= XK_0 && level0 <= XK_9)
        return (int) level0;

    // Keypad 1 to 9 in the order of their digits; keypad 0 and Enter have no hot-key code.
    static const unsigned long navigation[] = { XK_KP_End,   XK_KP_Down, XK_KP_Next, XK_KP_Left, XK_KP_Begin,
                                                XK_KP_Right, XK_KP_Home, XK_KP_Up,   XK_KP_Prior };
    for (int i = 0; i < 9; ++i)
        if (level0 == navigation[i])
            return 0x61 + i;

    if (level1 >= XK_KP_1 && level1 <= XK_KP_9)
        return 0x61 + (int) (level1 - XK_KP_1);

    if (level0 >= XK_KP_1 && level0 <= XK_KP_9)
        return 0x61 + (int) (level0 - XK_KP_1);

    return 0;
}

int HotKeyModsForState (unsigned state)
{
    int mods = 0;
    if ((state & Mod1Mask) != 0)
        mods |= 1;
    if ((state & LockMask) != 0)
        mods |= 2;
    if ((state & ShiftMask) != 0)
        mods |= 4;
    if ((state & ControlMask) != 0)
        mods |= 8;
    return mods;
}

} // namespace platform
