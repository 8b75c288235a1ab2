#include "platform/KeyTap.h"

#include <juce_events/juce_events.h>

#include <X11/XKBlib.h>
#include <X11/Xproto.h>

#include "platform/X11Record.h"

namespace platform
{
namespace
{
class X11RecordKeyTap : public KeyTap
{
public:
    X11RecordKeyTap (const XRecordLibrary& library, Log logToUse) : xrecord (library), log (std::move (logToUse)) {}
    ~X11RecordKeyTap() override { stop(); }

    bool resolve() override
    {
        // Xlib is linked, so its functions are there whenever the program starts; the
        // RECORD functions come from libXtst's table.
        const auto linked = [this] (const char* name) { log (juce::String::formatted ("HK: dlsym(%s) OK", name)); };
        linked ("XOpenDisplay");
        for (const auto& lookup : xrecord.lookups())
            log (lookup.error.isEmpty() ? juce::String::formatted ("HK: dlsym(%s) OK", lookup.name)
                                        : juce::String::formatted ("HK: dlsym(%s) FAILED: ", lookup.name) + lookup.error);
        linked ("XkbKeycodeToKeysym");
        return xrecord.isComplete();
    }

    bool start (Callback callbackToUse) override
    {
        if (running)
            return true;

        callback = std::move (callbackToUse);

        if (! createContext())
        {
            // No fallback listener on Linux: neither way gives a tap.
            log ("HK: session tap NULL, trying HID...");
            log (juce::String::fromUTF8 ("HK: both taps NULL \xe2\x80\x94 check Accessibility permissions"));
            closeDisplays();
            return false;
        }

        log (juce::String::formatted ("HK: tap created %p", (void*) context));

        {
            ScopedXErrorTrap trap;
            const auto enabled =
                xrecord.XRecordEnableContextAsync (dataDisplay, context, &X11RecordKeyTap::onRecorded, reinterpret_cast<XPointer> (this));
            XFlush (dataDisplay);

            if (enabled == 0 || ScopedXErrorTrap::hasFailed())
            {
                log ("HK: CFMachPortCreateRunLoopSource FAILED");
                closeDisplays();
                return false;
            }
        }

        log ("HK: tap enabled");

        dataFd = ConnectionNumber (dataDisplay);
        log (juce::String::formatted ("HK: runloop source %p", (void*) (juce::pointer_sized_int) dataFd));
        log (juce::String::formatted ("HK: runloop %p", (void*) juce::MessageManager::getInstanceWithoutCreating()));
        juce::LinuxEventLoop::registerFdCallback (dataFd, [this] (int) { processReplies(); });
        log ("HK: runloop source added");

        running = true;
        processReplies(); // replies Xlib may already hold in its buffer
        return true;
    }

    void stop() override
    {
        if (dataFd >= 0)
        {
            juce::LinuxEventLoop::unregisterFdCallback (dataFd);
            dataFd = -1;
        }

        if (context != 0 && controlDisplay != nullptr)
        {
            ScopedXErrorTrap trap;
            xrecord.XRecordDisableContext (controlDisplay, context);
            xrecord.XRecordFreeContext (controlDisplay, context);
            XSync (controlDisplay, False);
        }

        context = 0;
        closeDisplays();
        running = false;
    }

    bool isRunning() const override { return running; }

private:
    bool createContext()
    {
        ScopedXErrorTrap trap;
        controlDisplay = XOpenDisplay (nullptr);
        dataDisplay = XOpenDisplay (nullptr);

        if (controlDisplay == nullptr || dataDisplay == nullptr || ! RecordIsPresent (xrecord, controlDisplay))
            return false;

        auto* range = xrecord.XRecordAllocRange();
        if (range == nullptr)
            return false;

        range->device_events.first = KeyPress;
        range->device_events.last = KeyRelease;
        XRecordClientSpec clients = XRecordAllClients;
        context = xrecord.XRecordCreateContext (controlDisplay, 0, &clients, 1, &range, 1);
        XFree (range);

        // The data connection must see the context before it enables it.
        XSync (controlDisplay, False);
        return context != 0 && ! ScopedXErrorTrap::hasFailed();
    }

    void closeDisplays()
    {
        if (dataDisplay != nullptr)
            XCloseDisplay (dataDisplay);
        if (controlDisplay != nullptr)
            XCloseDisplay (controlDisplay);
        dataDisplay = controlDisplay = nullptr;
    }

    void processReplies()
    {
        if (dataDisplay != nullptr)
            xrecord.XRecordProcessReplies (dataDisplay);
    }

    static void onRecorded (XPointer closure, XRecordInterceptData* data)
    {
        auto& self = *reinterpret_cast<X11RecordKeyTap*> (closure);

        if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof (xEvent))
        {
            const auto* event = reinterpret_cast<const xEvent*> (data->data);
            const auto type = event->u.u.type & 0x7f;

            if (type == KeyPress || type == KeyRelease)
                self.deliver (event->u.u.detail, event->u.keyButtonPointer.state, type == KeyPress);
        }

        self.xrecord.XRecordFreeData (data);
    }

    void deliver (unsigned keycode, unsigned state, bool isDown)
    {
        KeyEvent event;
        event.keycode = keycode;
        event.isDown = isDown;
        event.mods = HotKeyModsForState (state);
        event.key = HotKeyKeyForKeysyms (XkbKeycodeToKeysym (controlDisplay, (KeyCode) keycode, 0, 0),
                                         XkbKeycodeToKeysym (controlDisplay, (KeyCode) keycode, 0, 1));

        if (callback)
            callback (event);
    }

    const XRecordLibrary& xrecord;
    Log log;
    Callback callback;
    Display* controlDisplay = nullptr;
    Display* dataDisplay = nullptr;
    XRecordContext context = 0;
    int dataFd = -1;
    bool running = false;
};
} // namespace

std::unique_ptr<KeyTap> CreateX11RecordKeyTap (KeyTap::Log log) { return CreateX11RecordKeyTap (GetXRecordLibrary(), std::move (log)); }

std::unique_ptr<KeyTap> CreateX11RecordKeyTap (const XRecordLibrary& library, KeyTap::Log log)
{
    return std::make_unique<X11RecordKeyTap> (library, std::move (log));
}
} // namespace platform
