/*
 * Starts programs as child processes and reads back what they leave behind: exit codes, output
 * files and pictures. An XServer picks a display, whose name goes into a Process's environment and
 * to run(), so the game and the tools that poke at it meet on the same screen; Image then loads a
 * capture and averages parts of it. Process and XServer each own one child and end and reap it in
 * their destructors, so an XServer should outlive the programs that draw on it.
 * offscreenWindowOptions() instead prepares the test process itself, through its own environment.
 */
#include "DesktopTestSupport.h"

#include "TestGame.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern "C" {
unsigned char* stbi_load(const char* filename, int* x, int* y, int* comp, int req_comp);
void stbi_image_free(void* retval_from_stbi_load);
}
extern char** environ;

namespace hv::desktoptest {

// RTLD_NODELETE keeps these libraries mapped even after the driver closes them, so a leak report
// can still name the library a stack frame came from, which the suppressions at the end depend on.
// A library that is not installed is passed over.
void pinDriverLibraries() {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0",
                            "libgbm.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

// Call this before SDL's video starts, since SDL reads the driver names then. The fixed seed and
// clock make runs repeatable.
CommandLine offscreenWindowOptions() {
    pinDriverLibraries();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    registerGameComponents(registry());
    CommandLine cl;
    cl.game.dataDir = test::freshDir();
    cl.game.seed = 1;
    cl.game.seeded = true;
    LocalTime t;
    parseClock("2026-12-23T10:00:00", t);
    cl.game.clock = t;
    cl.game.headless = false;
    return cl;
}

// Asks for 3 channels whatever the file holds, so rgb is packed rows from the top down: 540x960
// gives 1555200 bytes. A file that can't be read, such as a capture not yet written, returns false
// and leaves rgb as it was.
bool Image::load(const std::string& file) {
    int n = 0;
    unsigned char* d = stbi_load(file.c_str(), &width, &height, &n, 3);
    if (!d) return false;
    rgb.assign(d, d + static_cast<size_t>(width) * height * 3);
    stbi_image_free(d);
    return true;
}

// Edges are cut to whole pixels and clipped to the picture: x 10.6 with width 5 covers columns 10
// to 14. Channels come back as 0 to 1.
Color Image::mean(const Rect& r) const {
    double s[3] = {0, 0, 0};
    long n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height, static_cast<int>(r.y + r.height)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width, static_cast<int>(r.x + r.width)); ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c) s[c] += p[c];
            ++n;
        }
    // No pixel inside the picture: this avoids dividing by zero, and alpha 0 tells the result from
    // real black, which has alpha 1.
    if (!n) return {0, 0, 0, 0};
    return {static_cast<float>(s[0] / n / 255), static_cast<float>(s[1] / n / 255), static_cast<float>(s[2] / n / 255), 1};
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const std::string& outputFile) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool replaced = false;
        // Compares names up to and including '=', so an inherited DISPLAY=:0 gives way to
        // DISPLAY=:5 and the child never finds two entries for one name.
        for (auto& x : extraEnv) replaced = replaced || kv.substr(0, kv.find('=') + 1) == x.substr(0, x.find('=') + 1);
        if (!replaced) env.push_back(kv);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    pid_ = fork();
    if (pid_ == 0) {
        int fd = open(outputFile.empty() ? "/dev/null" : outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            // Both streams share one file offset, so output and errors follow each other in the
            // file instead of overwriting one another.
            dup2(fd, 1);
            dup2(fd, 2);
        }
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        for (auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
        e.push_back(nullptr);
        execvpe(a[0], a.data(), e.data());
        // Reached only if the program could not be started. _exit skips the exit handlers and
        // buffered output copied from the test process; wait() then reports 127.
        _exit(127);
    }
}

Process::~Process() {
    if (pid_ > 0 && !done_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

// Also reaps the child once it has ended. done_ records that, because the pid may then be reused
// and must not be waited for or killed again.
bool Process::running() {
    if (done_ || pid_ <= 0) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
    return !done_;
}

// Gives the exit code, 128 plus the signal number for a child that a signal ended (an abort,
// signal 6, gives 134), or -1 if it had to be killed at the timeout or was never started.
int Process::wait(double timeoutSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (running()) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            done_ = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pid_ <= 0) return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

// With -displayfd the server picks a free display number itself, so parallel tests don't collide.
// display() stays empty if anything fails, which callers check.
XServer::XServer(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a server that dies early ends the pipe and the loop at once
    // instead of using up the 60 seconds.
    close(fds[1]);
    // Xvfb writes the display number it chose once it accepts clients.
    std::string num;
    pollfd p{fds[0], POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end && poll(&p, 1, 200) >= 0) {
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        num += c;
    }
    close(fds[0]);
    if (!num.empty()) display_ = ":" + num;
}

XServer::~XServer() {
    if (pid_ > 0) {
        // SIGTERM rather than SIGKILL lets the server remove its lock file and socket.
        kill(pid_, SIGTERM);
        int st;
        waitpid(pid_, &st, 0);
    }
}

// The command goes through the shell, so the caller does any quoting, and DISPLAY applies only to
// the first command of a pipeline. Errors and exit status are dropped: a failed command usually
// looks like empty output.
std::string run(const std::string& display, const std::string& command) {
    std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    FILE* f = popen(full.c_str(), "r");
    if (!f) return "";
    std::string out;
    std::array<char, 256> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), f)) out.append(buf.data(), n);
    pclose(f);
    return out;
}

bool haveProgram(const std::string& name) { return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

// Sends the message a window manager sends for its close button, so the program can shut down by
// itself. True means the message was sent, not that the window has closed.
bool closeWindow(const std::string& display, unsigned long window) {
    // libX11 is loaded at run time so the test binary does not link it.
    void* x = dlopen("libX11.so.6", RTLD_NOW);
    if (!x) return false;
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x, "XOpenDisplay"));
    auto atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x, "XInternAtom"));
    auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x, "XSendEvent"));
    auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(x, "XFlush"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(x, "XCloseDisplay"));
    bool ok = false;
    if (open && atom && send && flush && closeDisplay) {
        if (Display* d = open(display.c_str())) {
            XEvent ev;
            std::memset(&ev, 0, sizeof ev);
            ev.xclient.type = ClientMessage;
            ev.xclient.window = window;
            ev.xclient.message_type = atom(d, "WM_PROTOCOLS", False);
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = static_cast<long>(atom(d, "WM_DELETE_WINDOW", False));
            ev.xclient.data.l[1] = CurrentTime;
            // With no event mask the server delivers the event to the client that created the
            // window.
            ok = send(d, window, False, NoEventMask, &ev) != 0;
            flush(d);
            closeDisplay(d);
        }
    }
    dlclose(x);
    return ok;
}

// A missing file reads as empty, so callers can poll a log that is not there yet.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace hv::desktoptest

// Under LeakSanitizer, what the GL driver, SDL and X keep until exit is not
// the game's leak.
extern "C" const char* __lsan_default_suppressions() {
    // Each line is a pattern matched anywhere in a frame's function, file or library name, so
    // libGL also covers libGLdispatch.
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libGLX\nleak:libEGL\nleak:libGL\nleak:libglapi\nleak:libSDL2\nleak:"
           "libX11\n"
           "leak:libxcb\nleak:libdbus\nleak:libasound\nleak:libpulse\nleak:libwayland\nleak:libdrm\nleak:libgbm\n";
}
