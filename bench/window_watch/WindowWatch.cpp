// Starts a program and prints, in milliseconds, how long it took until the X server
// mapped a top-level window of it; then stops the program. The benchmarks use it
// instead of polling with xdotool, whose own start-up is as long as what is measured.
//
// Usage: window-watch <seconds> <program> [arguments...]
// Prints the milliseconds on standard output (the program's own output is dropped);
// exits 1 if no window was mapped in time.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
bool WaitForMap (Display* display, pid_t child, std::chrono::steady_clock::time_point deadline)
{
    const int fd = ConnectionNumber (display);

    for (;;)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            // Without a window manager every top-level window is a child of the root, and
            // this program maps none of its own.
            if (event.type == MapNotify)
                return true;
        }

        int status = 0;
        if (waitpid (child, &status, WNOHANG) == child)
            return false;

        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;

        pollfd p { fd, POLLIN, 0 };
        poll (&p, 1, (int) std::min<long long> (left, 20));
    }
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s <seconds> <program> [arguments...]\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }

    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
    XSync (display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        close (ConnectionNumber (display));
        // Only the time goes to standard output; what the program prints is not wanted.
        if (const int devNull = open ("/dev/null", O_WRONLY); devNull >= 0)
        {
            dup2 (devNull, STDOUT_FILENO);
            dup2 (devNull, STDERR_FILENO);
        }
        execvp (argv[2], argv + 2);
        _exit (127);
    }

    const bool mapped = WaitForMap (display, child, start + std::chrono::seconds (std::atoi (argv[1])));
    const auto elapsed = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();

    // Stopped as a logout would; killed if it has not ended within ten seconds.
    kill (child, SIGTERM);
    for (int waited = 0; waitpid (child, nullptr, WNOHANG) == 0; waited += 10)
    {
        if (waited == 10000)
            kill (child, SIGKILL);
        usleep (10000);
    }
    XCloseDisplay (display);

    if (! mapped)
    {
        std::fprintf (stderr, "%s: %s mapped no window\n", argv[0], argv[2]);
        return 1;
    }

    std::printf ("%.1f\n", elapsed);
    return 0;
}
