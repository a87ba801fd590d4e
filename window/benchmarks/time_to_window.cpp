// Starts a program and measures how long it takes, from its exec, until its first window is mapped
// (viewable) on the X server, the processor time its threads used until then (which other work on
// the machine does not stretch), and its peak memory at that moment; then ends it.
// Usage: time_to_window PROGRAM [ARGUMENT...]   prints "MILLISECONDS CPU-MILLISECONDS PEAK-KIB".
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Qt names the process that owns a window in its _NET_WM_PID property.
long ownerOf(Display *display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
            &count, &left, &data)
            == Success
        && data != nullptr) {
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<long *>(data);
        XFree(data);
    }
    return pid;
}

long peakMemoryKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The scheduler's count of nanoseconds on a processor, summed over the threads.
double processorMilliseconds(pid_t pid)
{
    double nanoseconds = 0.0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onProcessor = 0.0;
        if (schedstat >> onProcessor)
            nanoseconds += onProcessor;
    }
    return nanoseconds / 1e6;
}

bool waitForEvent(Display *display, std::chrono::steady_clock::time_point deadline)
{
    while (XPending(display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: time_to_window PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "time_to_window: cannot open the display\n");
        return 1;
    }
    // Without a window manager a top-level window is a child of the root window.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror("time_to_window: exec");
        _exit(127);
    }
    const auto deadline = start + std::chrono::seconds(30);
    bool mapped = false;
    while (!mapped && waitForEvent(display, deadline)) {
        XEvent event {};
        XNextEvent(display, &event);
        mapped = event.type == MapNotify && ownerOf(display, event.xmap.window) == pid;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double processor = processorMilliseconds(pid);
    const long peak = peakMemoryKib(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    if (!mapped) {
        std::fprintf(stderr, "time_to_window: %s showed no window within 30 s\n", argv[1]);
        return 1;
    }
    std::printf("%.3f %.3f %ld\n", std::chrono::duration<double, std::milli>(elapsed).count(),
        processor, peak);
    return 0;
}
