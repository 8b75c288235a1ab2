// Starts a program and prints, in milliseconds from its start, when the X server mapped its
// top-level window and when that window's first complete frame was drawn; then stops the
// program. The benchmarks use it instead of polling with xdotool, whose own start-up is as
// long as what is measured.
//
// The frame is seen through the DAMAGE extension: every drawing into the window reports the
// rectangles it changed. A window is complete when its drawing stops, so the first frame is
// the last damage before the window has stayed unchanged for a quiet period (250 ms unless
// told otherwise). A program that maps an empty window and fills it later is timed to the
// fill, not to the map.
//
// Usage: window-watch [--trace] [--rss] [--quiet <ms>] <seconds> <program> [arguments...]
// Prints "<map ms> <first frame ms>" on standard output (the program's own output is
// dropped); exits 1 unless a window was mapped, drew and then stayed quiet within <seconds>.
// --trace writes the time of every map and damage to standard error. --rss adds a third
// number: the program's resident memory in KiB (VmRSS) at the end of the quiet period.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// A window may be gone, or be input-only, by the time its damage is asked for: such a
// window simply reports nothing.
int IgnoreXError (Display*, XErrorEvent*) { return 0; }

struct Times
{
    std::optional<Clock::time_point> mapped;
    std::optional<Clock::time_point> lastDamage;
    bool settled = false; // the quiet period after the last damage passed
};

class FrameWatch
{
public:
    FrameWatch (Display* d, int damageEvent, Clock::time_point startOfRun, bool traceEvents)
        : display (d), damageNotify (damageEvent + XDamageNotify), start (startOfRun), trace (traceEvents)
    {}

    /** Reads events until the first mapped window has been quiet for quietPeriod after
        its last damage, the child ended or the deadline passed. */
    Times run (pid_t child, Clock::time_point deadline, Clock::duration quietPeriod)
    {
        const int fd = ConnectionNumber (display);

        for (;;)
        {
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
                handle (event, Clock::now());
            }

            const auto now = Clock::now();
            if (times.lastDamage && now - *times.lastDamage >= quietPeriod)
            {
                times.settled = true;
                return times;
            }

            int status = 0;
            if (waitpid (child, &status, WNOHANG) == child || now >= deadline)
                return times;

            // Wake at the end of the quiet period, so its end is seen on time.
            auto wake = deadline;
            if (times.lastDamage)
                wake = std::min (wake, *times.lastDamage + quietPeriod);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (wake - now).count() + 1;
            pollfd p { fd, POLLIN, 0 };
            poll (&p, 1, (int) std::clamp<long long> (left, 1, 20));
        }
    }

private:
    void handle (const XEvent& event, Clock::time_point at)
    {
        // Without a window manager every top-level window is a child of the root, and this
        // program makes none of its own. Damage is asked for as soon as a window exists, so
        // none of its drawing after the map can be missed.
        if (event.type == CreateNotify)
            watchDamage (event.xcreatewindow.window);

        if (event.type == MapNotify && ! times.mapped)
        {
            window = event.xmap.window;
            watchDamage (window);
            times.mapped = at;
            note ("map", at, {});
        }

        if (event.type == damageNotify)
        {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&> (event);
            if (times.mapped && damage.drawable == window)
            {
                times.lastDamage = at;
                note ("damage", at, damage.area);
            }
        }
    }

    void watchDamage (Window w)
    {
        if (watched.insert (w).second)
            XDamageCreate (display, w, XDamageReportRawRectangles);
        XFlush (display);
    }

    void note (const char* what, Clock::time_point at, const XRectangle& area) const
    {
        if (trace)
            std::fprintf (stderr,
                          "%8.1f ms %s %dx%d+%d+%d\n",
                          std::chrono::duration<double, std::milli> (at - start).count(),
                          what,
                          area.width,
                          area.height,
                          area.x,
                          area.y);
    }

    Display* display;
    const int damageNotify;
    const Clock::time_point start;
    const bool trace;
    Window window = None;
    std::set<Window> watched;
    Times times;
};

/** The process's resident memory in KiB, or -1 when it cannot be read. */
long ResidentKiB (pid_t pid)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::atol (line.c_str() + 6);
    return -1;
}

double MillisecondsBetween (Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli> (to - from).count();
}
} // namespace

int main (int argc, char* argv[])
{
    int first = 1;
    long quietMs = 250;
    bool trace = false, rss = false;
    if (argc > first && std::strcmp (argv[first], "--trace") == 0)
    {
        trace = true;
        first += 1;
    }
    if (argc > first && std::strcmp (argv[first], "--rss") == 0)
    {
        rss = true;
        first += 1;
    }
    if (argc > first + 1 && std::strcmp (argv[first], "--quiet") == 0)
    {
        quietMs = std::atol (argv[first + 1]);
        first += 2;
    }

    if (argc < first + 2 || quietMs <= 0)
    {
        std::fprintf (stderr, "usage: %s [--trace] [--rss] [--quiet <ms>] <seconds> <program> [arguments...]\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }

    int damageEvent = 0, damageError = 0;
    if (! XDamageQueryExtension (display, &damageEvent, &damageError))
    {
        std::fprintf (stderr, "%s: the X server has no DAMAGE extension\n", argv[0]);
        return 2;
    }

    XSetErrorHandler (&IgnoreXError);
    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
    XSync (display, False);

    const auto start = Clock::now();
    FrameWatch watch (display, damageEvent, start, trace);
    const pid_t child = fork();
    if (child == 0)
    {
        close (ConnectionNumber (display));
        // Only the times go to standard output; what the program prints is not wanted.
        if (const int devNull = open ("/dev/null", O_WRONLY); devNull >= 0)
        {
            dup2 (devNull, STDOUT_FILENO);
            dup2 (devNull, STDERR_FILENO);
        }
        execvp (argv[first + 1], argv + first + 1);
        _exit (127);
    }

    const auto times = watch.run (child, start + std::chrono::seconds (std::atoi (argv[first])), std::chrono::milliseconds (quietMs));
    const long residentKiB = rss ? ResidentKiB (child) : 0;

    // Stopped as a logout would; killed if it has not ended within ten seconds.
    kill (child, SIGTERM);
    for (int waited = 0; waitpid (child, nullptr, WNOHANG) == 0; waited += 10)
    {
        if (waited == 10000)
            kill (child, SIGKILL);
        usleep (10000);
    }
    XCloseDisplay (display);

    if (! times.mapped)
    {
        std::fprintf (stderr, "%s: %s mapped no window\n", argv[0], argv[first + 1]);
        return 1;
    }
    if (! times.lastDamage)
    {
        std::fprintf (stderr, "%s: %s drew nothing into its window\n", argv[0], argv[first + 1]);
        return 1;
    }
    if (! times.settled)
    {
        std::fprintf (stderr, "%s: %s never stopped drawing for %ld ms\n", argv[0], argv[first + 1], quietMs);
        return 1;
    }

    std::printf ("%.1f %.1f", MillisecondsBetween (start, *times.mapped), MillisecondsBetween (start, *times.lastDamage));
    if (rss)
        std::printf (" %ld", residentKiB);
    std::printf ("\n");
    return 0;
}
