#pragma once

#include <memory>

namespace platform
{
/** The answers the desktop gives about what the panel may do. Linux has no permission
    prompts: listening to keys works when an X display with the RECORD extension is
    there, and any program may open the microphone. Tests put a provider that refuses. */
class PermissionProvider
{
public:
    virtual ~PermissionProvider() = default;

    /** Whether global key events can be heard (an X11 session with RECORD, not Wayland). */
    virtual bool canListenToKeys() = 0;

    /** 0 authorised, 1 not asked yet, 2 denied or restricted. */
    virtual int microphoneAuthorisation() = 0;
};

/** Whether the desktop session runs on Wayland (the panel then runs under XWayland). */
bool IsWaylandSession();

/** The provider in use: the system's unless a test has put another in place. */
PermissionProvider& GetPermissionProvider();

/** Puts a provider in place; null brings the system's back. */
void SetPermissionProviderForTesting (std::shared_ptr<PermissionProvider> provider);
} // namespace platform
