// Times how long a program takes to put its first window on an X display: starts the command, watches
// the root window for the program's window to be mapped, then samples a few of its pixels until any of
// them is no longer black (the first frame has reached the screen), and ends the program.
//   window_probe [--runs N] -- COMMAND [ARGS...]
// Prints one line per run and the medians. Needs DISPLAY on a server with a black root (Xvfb -br).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;  // a window that goes away while sampled
}

bool Drawn(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    const int fractions[][2] = {{1, 2}, {1, 4}, {3, 4}, {1, 8}, {7, 8}};
    for (auto [fx, fy] : fractions) {
        for (auto [gx, gy] : fractions) {
            int x = attributes.width * fx / fy, y = attributes.height * gx / gy;
            XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            if (image == nullptr) continue;
            unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            if ((pixel & 0xFFFFFF) != 0) return true;
        }
    }
    return false;
}

// One run: milliseconds to the window being mapped and to its first frame; negative on a failure.
std::pair<double, double> Run(Display* display, char** command, double timeoutMs) {
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);
    auto start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        std::perror("window_probe: exec");
        _exit(127);
    }
    double mapped = -1, drawn = -1;
    Window window = 0;
    while (drawn < 0 && Ms(start, Clock::now()) < timeoutMs) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && window == 0 && !event.xmap.override_redirect) {
                window = event.xmap.window;
                mapped = Ms(start, Clock::now());
            }
        }
        if (window != 0) {
            if (Drawn(display, window)) drawn = Ms(start, Clock::now());
            continue;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 1);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XSelectInput(display, root, NoEventMask);
    return {mapped, drawn};
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: window_probe [--runs N] -- COMMAND [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_probe: cannot open the display (is DISPLAY set?)\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    std::vector<double> mapped, drawn;
    for (int run = 0; run < runs; ++run) {
        auto [m, d] = Run(display, argv + i, 10000);
        std::printf("run %d: mapped_ms=%.1f first_frame_ms=%.1f\n", run + 1, m, d);
        if (m < 0 || d < 0) {
            std::fprintf(stderr, "window_probe: no window drawn within 10 s\n");
            return 1;
        }
        mapped.push_back(m);
        drawn.push_back(d);
    }
    std::printf("median: mapped_ms=%.1f first_frame_ms=%.1f\n", Median(mapped), Median(drawn));
    XCloseDisplay(display);
    return 0;
}
