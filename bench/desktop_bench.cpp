// Start-up to the first presented frame and the cost of a frame, for the
// game's home screen and for a bare SDL2 + GL window that only clears and
// swaps (the floor). Each start-up is a fresh process. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_desktop
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "backend/desktop/DesktopSession.h"
#include "backend/desktop/Gl.h"
#include "engine/LogSink.h"
#include "games/SantaDanceSceneManager.h"
#include "platform/Registry.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double median, p95;
};
Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

long peakKb() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A bare window: create, clear, swap.
struct Bare {
    SDL_Window* w = nullptr;
    SDL_GLContext c = nullptr;
    Bare() {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        c = SDL_GL_CreateContext(w);
        SDL_GL_SetSwapInterval(0);
    }
    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(w);
    }
    ~Bare() {
        SDL_GL_DeleteContext(c);
        SDL_DestroyWindow(w);
        SDL_Quit();
    }
};

hv::CommandLine gameCommandLine() {
    hv::CommandLine cl;
    static std::string dir = (std::filesystem::temp_directory_path() / ("hv-bench-" + std::to_string(getpid()))).string();
    cl.game.dataDir = dir;
    cl.game.headless = false;
    cl.game.seeded = true;
    cl.game.seed = 1;
    hv::LocalTime t;
    hv::parseClock("2026-12-23T10:00:00", t);
    cl.game.clock = t;
    return cl;
}

// Child: one start-up, printed as milliseconds from entering main.
int startOnce(const char* what, Clock::time_point t0) {
    if (std::strcmp(what, "floor") == 0) {
        Bare b;
        b.frame();
        glFinish();
        std::printf("%.3f %ld\n", ms(Clock::now() - t0), peakKb());
        return 0;
    }
    hv::registerGameComponents(hv::registry());
    hv::DesktopSession s(gameCommandLine(), {.vsync = false, .scripted = true});
    s.frame(1.0 / 60.0);
    glFinish();
    std::printf("%.3f %ld\n", ms(Clock::now() - t0), peakKb());
    return 0;
}

// Parent: a fresh process per start-up.
void startups(const char* self, const char* what, int runs) {
    std::vector<double> inside, wall, mem;
    for (int i = 0; i < runs; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return;
        auto t0 = Clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            execl(self, self, "--start", what, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[128] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int st;
        waitpid(pid, &st, 0);
        wall.push_back(ms(Clock::now() - t0));
        double v = 0;
        long kb = 0;
        if (n > 0 && std::sscanf(buf, "%lf %ld", &v, &kb) == 2) {
            inside.push_back(v);
            mem.push_back(static_cast<double>(kb) / 1024.0);
        }
    }
    if (inside.empty()) {
        std::printf("%-34s failed (is there a display?)\n", what);
        return;
    }
    auto a = stats(inside), b = stats(wall), m = stats(mem);
    std::printf("%-34s first frame %7.1f ms (p95 %6.1f)   process start to exit %7.1f ms   peak %5.0f MB\n",
                std::strcmp(what, "floor") == 0 ? "start-up, bare window (floor)" : "start-up, game on \"main\"", a.median, a.p95, b.median, m.median);
}

template <class F>
void frameTimes(const char* label, int frames, F frame) {
    for (int i = 0; i < 30; ++i) frame();
    std::vector<double> wall;
    double c0 = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        auto t = Clock::now();
        frame();
        glFinish();
        wall.push_back(ms(Clock::now() - t));
    }
    double cpu = (cpuSeconds() - c0) * 1000.0 / frames;
    auto s = stats(wall);
    std::printf("%-34s frame %6.2f ms wall (p95 %6.2f)   %6.2f ms CPU\n", label, s.median, s.p95, cpu);
}

}  // namespace

int main(int argc, char** argv) {
    auto t0 = Clock::now();
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0) return startOnce(argv[2], t0);
    int runs = 15, frames = 300;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
    }
    std::printf("540 x 960 window, video driver %s, medians of %d start-ups and %d frames\n",
                std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "default", runs, frames);
    startups(argv[0], "floor", runs);
    startups(argv[0], "game", runs);
    {
        Bare b;
        frameTimes("bare window clear + swap (floor)", frames, [&] { b.frame(); });
    }
    {
        hv::registerGameComponents(hv::registry());
        hv::DesktopSession s(gameCommandLine(), {.vsync = false, .scripted = true});
        frameTimes("home screen \"main\"", frames, [&] { s.frame(1.0 / 60.0); });
        std::printf("%-34s %d draw calls a frame\n", "", s.backend().lastDrawCalls());
        s.game().requestLoad("menuScene");
        for (int i = 0; i < 5; ++i) s.frame(1.0 / 60.0);
        frameTimes("games hub \"menuScene\"", frames, [&] { s.frame(1.0 / 60.0); });
        std::printf("%-34s %d draw calls a frame\n", "", s.backend().lastDrawCalls());
        // The dance show past its warm-up: Santa dancing, the dance list up.
        s.game().requestLoad("danceScene");
        s.frame(1.0 / 60.0);
        hv::SantaDanceSceneManager::S().tapCount = 100;
        for (int i = 0; i < 60; ++i) s.frame(1.0 / 60.0);
        frameTimes("dance show \"danceScene\"", frames, [&] { s.frame(1.0 / 60.0); });
        std::printf("%-34s %d draw calls a frame\n", "", s.backend().lastDrawCalls());
    }
    std::filesystem::remove_all(gameCommandLine().game.dataDir);
    return 0;
}
