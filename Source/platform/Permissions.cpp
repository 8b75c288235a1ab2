#include "platform/Permissions.h"

#include <juce_core/juce_core.h>

// After JUCE: Xlib defines macros that clash with its names.
#include "platform/X11Record.h"

namespace platform
{
bool IsWaylandSession()
{
    return juce::SystemStats::getEnvironmentVariable ("XDG_SESSION_TYPE", {}) == "wayland"
           || juce::SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isNotEmpty();
}

namespace
{
bool displayHasRecord()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    bool present = false;
    {
        // A failed query must only say no.
        const ScopedXErrorTrap trap;
        present = RecordIsPresent (GetXRecordLibrary(), display);
    }
    XCloseDisplay (display);
    return present;
}

class SystemPermissions final : public PermissionProvider
{
public:
    // Under Wayland the panel runs through XWayland, where RECORD hears only XWayland
    // windows: hot keys would seem to work and then miss most key presses.
    bool canListenToKeys() override { return ! IsWaylandSession() && displayHasRecord(); }

    int microphoneAuthorisation() override { return 0; }
};

std::shared_ptr<PermissionProvider>& current()
{
    static std::shared_ptr<PermissionProvider> provider = std::make_shared<SystemPermissions>();
    return provider;
}
} // namespace

PermissionProvider& GetPermissionProvider() { return *current(); }

void SetPermissionProviderForTesting (std::shared_ptr<PermissionProvider> provider)
{
    current() = provider != nullptr ? std::move (provider) : std::make_shared<SystemPermissions>();
}
} // namespace platform
