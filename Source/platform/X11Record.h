#pragma once
// What the key tap and the permission check both need from Xlib: errors that only
// mark a step as failed, and the question whether the display has RECORD.

#include "platform/XRecordLibrary.h"

namespace platform
{
/** Xlib's default error handler ends the process; while one of these lives, an
    error only marks the step as failed. */
class ScopedXErrorTrap
{
public:
    ScopedXErrorTrap()
    {
        failed = false;
        previous = XSetErrorHandler (&ScopedXErrorTrap::onError);
    }
    ~ScopedXErrorTrap() { XSetErrorHandler (previous); }

    ScopedXErrorTrap (const ScopedXErrorTrap&) = delete;
    ScopedXErrorTrap& operator= (const ScopedXErrorTrap&) = delete;

    static bool hasFailed() { return failed; }

private:
    static int onError (Display*, XErrorEvent*)
    {
        failed = true;
        return 0;
    }

    static inline bool failed = false;
    int (*previous) (Display*, XErrorEvent*) = nullptr;
};

/** The display has RECORD and the library is there to use it. */
inline bool RecordIsPresent (const XRecordLibrary& xrecord, Display* display)
{
    int major = 0, minor = 0;
    return xrecord.isComplete() && xrecord.XRecordQueryVersion (display, &major, &minor) != 0;
}
} // namespace platform
