// Times how long a program takes to put its first window on an X display: starts the command, watches
// the root window for the program's window to be mapped, then samples a few of its pixels until none of
// them is black any more (the first frame has reached the screen), and ends the program. With --next
// it goes on sampling until those pixels change again (the frame after the first: a game's home screen
// drawn over its opening backdrop), for at most five seconds.
//   window_probe [--runs N] [--next] -- COMMAND [ARGS...]
// Prints one line per run and the medians. Needs DISPLAY on a server with a black root and no window
// manager (Xvfb -br), and a program whose frames have a background.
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

// A few pixels spread over the window.
std::vector<unsigned long> Sample(Display* display, Window window) {
    std::vector<unsigned long> pixels;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return pixels;
    const int fractions[][2] = {{1, 2}, {1, 4}, {3, 4}, {1, 8}, {7, 8}};
    for (auto [fx, fy] : fractions) {
        for (auto [gx, gy] : fractions) {
            int x = attributes.width * fx / fy, y = attributes.height * gx / gy;
            XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            if (image == nullptr) continue;
            pixels.push_back(XGetPixel(image, 0, 0) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    return pixels;
}

// Every sampled pixel lit: a whole frame has arrived (a background covers the window), not the first
// few rows of one.
bool AllLit(const std::vector<unsigned long>& pixels) {
    if (pixels.empty()) return false;
    for (unsigned long p : pixels) {
        if (p == 0) return false;
    }
    return true;
}

struct Times {
    double mapped = -1, first = -1, next = -1;
};

// One run: milliseconds to the window being mapped, to its first frame and (with `next`) to the frame
// after it; negative for what did not happen.
Times Run(Display* display, char** command, double timeoutMs, bool next) {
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
    Times times;
    Window window = 0;
    std::vector<unsigned long> first;
    double deadline = timeoutMs;
    while (Ms(start, Clock::now()) < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // The program's own top-level window (a window manager may map its frame around it).
            if (event.type == MapNotify && window == 0 && !event.xmap.override_redirect) {
                window = event.xmap.window;
                times.mapped = Ms(start, Clock::now());
            }
        }
        if (window != 0) {
            std::vector<unsigned long> pixels = Sample(display, window);
            if (times.first < 0 && AllLit(pixels)) {
                times.first = Ms(start, Clock::now());
                first = pixels;
                if (!next) break;
                deadline = times.first + 5000;
            } else if (times.first >= 0 && pixels != first) {
                times.next = Ms(start, Clock::now());
                break;
            }
            continue;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 1);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XSelectInput(display, root, NoEventMask);
    return times;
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
    bool next = false;
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--next") == 0) {
            next = true;
        } else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: window_probe [--runs N] [--next] -- COMMAND [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_probe: cannot open the display (is DISPLAY set?)\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    std::vector<double> mapped, drawn, after;
    for (int run = 0; run < runs; ++run) {
        Times t = Run(display, argv + i, 10000, next);
        std::printf("run %d: mapped_ms=%.1f first_frame_ms=%.1f", run + 1, t.mapped, t.first);
        if (next) std::printf(" next_frame_ms=%.1f", t.next);
        std::printf("\n");
        std::fflush(stdout);
        if (t.mapped < 0 || t.first < 0) {
            std::fprintf(stderr, "window_probe: no window drawn within 10 s\n");
            return 1;
        }
        mapped.push_back(t.mapped);
        drawn.push_back(t.first);
        if (t.next >= 0) after.push_back(t.next);
    }
    std::printf("median: mapped_ms=%.1f first_frame_ms=%.1f", Median(mapped), Median(drawn));
    if (next) std::printf(" next_frame_ms=%.1f", Median(after));
    std::printf("\n");
    XCloseDisplay(display);
    return 0;
}
