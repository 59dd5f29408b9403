// The window's costs next to a bare SDL2 + GL window of the same size and GL
// attributes that only clears and swaps (the floor), each as a ratio to the
// floor measured in the same run, floor and game runs interleaved:
//   - start-up to the first presented frame (on the display, if any;
//     offscreen EGL; offscreen with a cold shader cache), a fresh process each,
//     and next to it a bare window that draws one textured triangle (what
//     any drawing adds);
//   - for every scene of the scene list: CPU per frame (all of llvmpipe's
//     threads) on all cores, for every frame and for frames whose picture
//     does not change; wall per frame pinned to 2 cores (0,1 or HV_BENCH_CORES,
//     LP_NUM_THREADS=2) and the CPU per frame there; the longest frame of the switch into the scene
//     (the map's arrival included: map screens settle 600 frames longer);
//     peak RSS. A fresh process each.
//   - from outside, the game binary against bench_bare (the bare window as
//     a program of its own): start to exit of a `frames 1` script, and the
//     exit itself, from the last frame's output to the process being gone;
//   - on a display, each peer game installed (Debian's extremetuxracer and
//     neverball, found, never installed) next to the game's home screen and
//     the bare window, each running for a few seconds at 60 frames a
//     second: CPU-seconds a second and peak RSS.
// Needs a display or SDL_VIDEODRIVER=offscreen:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_desktop
#include <sched.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "SceneList.h"
#include "backend/desktop/DesktopSession.h"
#include "backend/desktop/Gl.h"
#include "GameComponents.h"
#include "platform/Registry.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 540, kHeight = 960;

// The process clock sums the time of all threads, so the result can exceed the wall time of the
// same stretch. 2 s and 500000 ns come out as 2000.5 ms.
double cpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
// Linux reports ru_maxrss in kilobytes, and as a high-water mark that never falls within a
// process. Each figure therefore needs its own process, and main divides by 1024 to print MB.
long peakKb() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count yields the upper of the
// two middle values: {1, 2, 3, 4} gives index 2, which is 3. An empty list gives 0, so callers
// that must tell "none" from "zero" look at a count as well.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        c = SDL_GL_CreateContext(w);
        SDL_GL_SetSwapInterval(0);
    }
    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        glClearColor(0.1f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (program) {
            glUseProgram(program);
            glBindTexture(GL_TEXTURE_2D, texture);
            glBindVertexArray(vao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(w);
    }
    // What any drawing costs on top of the bare window: one program, one
    // small picture, one triangle (the least a frame of the game draws).
    GLuint program = 0, texture = 0, vao = 0, vbo = 0;
    void drawOneTriangle() {
        program = hv::gl::program(R"(
layout(location = 0) in vec2 aPos;
out vec2 vUV;
void main() { vUV = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); }
)",
                                  R"(
in vec2 vUV;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = texture(uTex, vUV); }
)");
        const float pos[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f};
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof pos, pos, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        std::vector<unsigned char> px(4 * 4 * 4, 200);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    ~Bare() {
        SDL_GL_DeleteContext(c);
        SDL_DestroyWindow(w);
        SDL_Quit();
    }
};

// The process id keeps children apart, while repeated calls within one process return the same
// path. That lets the clean-up at the end of a child find the folder the session was given.
std::string dataDir() { return (std::filesystem::temp_directory_path() / ("hv-bench-" + std::to_string(getpid()))).string(); }

// Seed and clock are fixed so that repeated runs start from the same conditions, and the size
// matches the bare window so both fill the same number of pixels.
hv::CommandLine gameCommandLine() {
    hv::CommandLine cl;
    cl.game.dataDir = dataDir();
    cl.game.headless = false;
    cl.game.seeded = true;
    cl.game.seed = 1;
    cl.game.screen.width = kWidth;
    cl.game.screen.height = kHeight;
    cl.screenGiven = true;
    hv::LocalTime t;
    hv::parseClock("2026-12-23T10:00:00", t);
    cl.game.clock = t;
    return cl;
}

// ---- children: each prints one line of numbers ----

int childStart(const char* what, Clock::time_point t0) {
    // Anything other than "game" opens the bare window; "triangle" adds the one draw, and "floor"
    // only clears and swaps.
    if (std::strcmp(what, "game") != 0) {
        Bare b;
        if (std::strcmp(what, "triangle") == 0) b.drawOneTriangle();
        b.frame();
        // GL calls may return before the work is done. Waiting here puts the rasterising inside
        // the measured time.
        glFinish();
        std::printf("%.3f %ld\n", ms(Clock::now() - t0), peakKb());
        return 0;
    }
    hv::registerGameComponents(hv::registry());
    {
        // The figures are printed while the session is still alive, so its shutdown is not timed.
        // The inner scope then closes it before its data folder is removed.
        hv::DesktopSession s(gameCommandLine(), {.vsync = false, .scripted = true});
        s.frame(1.0 / 60.0);
        glFinish();
        std::printf("%.3f %ld\n", ms(Clock::now() - t0), peakKb());
    }
    std::filesystem::remove_all(dataDir());
    return 0;
}

// wall and cpu get one entry per measured frame. Each CPU value also goes into exactly one of
// cpuSame and cpuChanged, so those two sizes add up to cpu's.
struct FrameRun {
    std::vector<double> wall, cpu, cpuSame, cpuChanged;
    double longestSwitch = 0;
};

template <class F>
void measure(FrameRun& r, int frames, F frame) {
    for (int i = 0; i < frames; ++i) {
        auto t = Clock::now();
        double c = cpuMs();
        // The callback runs one frame and says whether a new picture was drawn. That answer only
        // sorts the CPU time into its list; the wall time is kept in one list for both kinds.
        bool drawn = frame();
        glFinish();
        double dc = cpuMs() - c;
        r.wall.push_back(ms(Clock::now() - t));
        r.cpu.push_back(dc);
        (drawn ? r.cpuChanged : r.cpuSame).push_back(dc);
    }
}

// The scene from "main": the switch and what follows it (settle frames,
// watching for the longest), then the measured frames.
int childFrames(const char* scene, int settle, int frames) {
    FrameRun r;
    if (std::strcmp(scene, "-") == 0) {
        Bare b;
        // Warm-up frames, left out of the figures so that first-use costs do not count as
        // per-frame cost.
        for (int i = 0; i < 30; ++i) b.frame();
        measure(r, frames, [&] {
            b.frame();
            return true;
        });
    } else {
        hv::registerGameComponents(hv::registry());
        // As a player runs it: the map arrives when drawn, never waited for.
        hv::DesktopSession s(gameCommandLine(), {.vsync = false, .scripted = false});
        for (int i = 0; i < 30; ++i) s.frame(1.0 / 60.0);
        // Drains the work still queued from the warm-up, which would otherwise be charged to the
        // first frame of the switch.
        glFinish();
        s.game().requestLoad(std::string(scene));
        for (int i = 0; i < settle; ++i) {
            auto t = Clock::now();
            s.frame(1.0 / 60.0);
            glFinish();
            r.longestSwitch = std::max(r.longestSwitch, ms(Clock::now() - t));
        }
        measure(r, frames, [&] {
            // A counter that has not moved across the frame means the backend presented no new
            // drawing, so the frame is filed under cpuSame.
            long before = s.backend().framesDrawn();
            s.frame(1.0 / 60.0);
            return s.backend().framesDrawn() != before;
        });
    }
    auto sorted = r.wall;
    std::sort(sorted.begin(), sorted.end());
    double cpuAll = 0;
    for (double c : r.cpu) cpuAll += c;
    // The parent reads these nine fields by position: 0 median wall, 1 mean CPU, 2 median CPU of
    // unchanged frames, 3 longest switch frame, 4 wall at the 90th percentile (index 108 of 120),
    // 5 unchanged count, 6 peak kB, 7 median CPU of changed frames, 8 changed count. Changing the
    // order or number means changing main too.
    std::printf("%.4f %.4f %.4f %.4f %.4f %zu %ld %.4f %zu\n", median(r.wall), cpuAll / static_cast<double>(r.cpu.size()),
                median(r.cpuSame), r.longestSwitch, sorted[sorted.size() * 9 / 10], r.cpuSame.size(), peakKb(), median(r.cpuChanged),
                r.cpuChanged.size());
    std::filesystem::remove_all(dataDir());
    return 0;
}

// ---- parent ----

// The two cores pinned runs use: HV_BENCH_CORES=a,b (0,1 when unset), so
// that measurements on a shared machine keep to their own cores.
std::vector<int> benchCores() {
    if (const char* v = std::getenv("HV_BENCH_CORES")) {
        int a = -1, b = -1;
        char extra = 0;
        if (std::sscanf(v, "%d,%d%c", &a, &b, &extra) == 2 && a >= 0 && b >= 0 && a < CPU_SETSIZE && b < CPU_SETSIZE) return {a, b};
        std::fprintf(stderr, "bench_desktop: HV_BENCH_CORES=%s is not two cores like 2,3; using 0,1\n", v);
    }
    return {0, 1};
}

void pinToBenchCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : benchCores()) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
    setenv("LP_NUM_THREADS", "2", 1);
}

struct Env {
    // Set in the child on top of the inherited environment, so the parent and later children are
    // unaffected.
    std::map<std::string, std::string> vars;
    bool twoCores = false;
};

// Runs this program with the given arguments in a fresh process; its one line of numbers.
std::vector<double> spawn(const char* self, const std::vector<std::string>& args, const Env& env) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        for (auto& [k, v] : env.vars) setenv(k.c_str(), v.c_str(), 1);
        if (env.twoCores) pinToBenchCores();
        std::vector<char*> argv{const_cast<char*>(self)};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    std::vector<double> v;
    char* p = out.data();
    for (char* end; *p; p = end) {
        double d = std::strtod(p, &end);
        if (end == p) break;
        v.push_back(d);
    }
    return v;
}


// ---- from outside: whole processes ----

// A program run from fork to reaping: the whole time, the time from its
// last output to its being gone, its CPU and peak RSS. Killed with SIGTERM
// after killAfter seconds when that is given.
struct Outside {
    double total = -1, exit = -1, cpu = 0, peakMb = 0;
    bool ok = false;
};
Outside runOutside(const std::vector<std::string>& args, const Env& env, double killAfter = 0) {
    Outside o;
    int fds[2];
    if (pipe(fds) != 0) return o;
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        for (auto& [k, v] : env.vars) setenv(k.c_str(), v.c_str(), 1);
        if (env.twoCores) pinToBenchCores();
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (killAfter > 0) {
        std::thread([pid, killAfter] {
            std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
            kill(pid, SIGTERM);
        }).detach();
    }
    auto last = t0;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) last = Clock::now();
    close(fds[0]);
    int st = 0;
    rusage ru{};
    wait4(pid, &st, 0, &ru);
    auto gone = Clock::now();
    o.total = ms(gone - t0);
    o.exit = last == t0 ? -1 : ms(gone - last);
    o.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-3;
    o.peakMb = static_cast<double>(ru.ru_maxrss) / 1024;
    o.ok = (WIFEXITED(st) && WEXITSTATUS(st) == 0) || (killAfter > 0 && WIFSIGNALED(st));
    return o;
}

// The game binary on a script of its own, in a fresh data folder.
std::vector<std::string> gameArgs(const std::string& script, const std::string& dir) {
    std::vector<std::string> a{HV_BINARY, "--data-dir", dir, "--seed", "1", "--clock", "2026-12-23T10:00:00", "--screen", "540x960"};
    if (!script.empty()) a.insert(a.end(), {"--script", script});
    return a;
}

std::string writeScript(const std::string& name, const std::string& text) {
    std::string path = (std::filesystem::temp_directory_path() / ("hv-bench-" + std::to_string(getpid()) + "-" + name)).string();
    std::ofstream(path) << text;
    return path;
}

// A peer game's binary where Debian puts it, if installed.
std::string findPeer(const std::vector<std::string>& names) {
    for (auto& n : names)
        for (const char* dir : {"/usr/games/", "/usr/bin/", "/usr/local/games/"})
            if (access((std::string(dir) + n).c_str(), X_OK) == 0) return std::string(dir) + n;
    return "";
}

struct Ratio {
    std::vector<double> floor, game, ratio;
    void add(double f, double g) {
        floor.push_back(f), game.push_back(g);
        // A ratio is kept per pair, and show() takes the median of those, not the ratio of the two
        // medians. Pairs (10, 20), (20, 30) and (10, 40) give ratios 2, 1.5 and 4, so 2.00x is
        // shown, although the medians 10 and 30 would suggest 3.
        if (f > 0) ratio.push_back(g / f);
    }
    // "game (floor) ratio× [min–max]"
    std::string show(const char* unit) const {
        if (game.empty()) return "failed";
        auto r = ratio;
        std::sort(r.begin(), r.end());
        char s[160];
        if (r.empty())
            std::snprintf(s, sizeof s, "%.1f %s", median(game), unit);
        else
            std::snprintf(s, sizeof s, "%7.1f %s (floor %6.1f)  %5.2fx [%.2f-%.2f]", median(game), unit, median(floor), median(ratio),
                          r.front(), r.back());
        return s;
    }
};

std::vector<std::string> sceneList(const std::string& only) {
    std::vector<std::string> out;
    if (!only.empty()) {
        size_t start = 0;
        // Splits at commas, and the last piece is added after the loop: "main,danceScene" cuts at
        // 4 and restarts at 5. Names are not checked against the scene list.
        for (size_t p; (p = only.find(',', start)) != std::string::npos; start = p + 1) out.push_back(only.substr(start, p - start));
        out.push_back(only.substr(start));
        return out;
    }
    return listedScenes();
}

}  // namespace

int main(int argc, char** argv) {
    auto t0 = Clock::now();
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0) return childStart(argv[2], t0);
    if (argc == 5 && std::strcmp(argv[1], "--frames-of") == 0) return childFrames(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));

    int runs = 9, reps = 3, frames = 120, settle = 150;
    double peerSeconds = 10;
    std::string only;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs") runs = std::atoi(argv[i + 1]);
        if (a == "--reps") reps = std::atoi(argv[i + 1]);
        if (a == "--frames") frames = std::atoi(argv[i + 1]);
        if (a == "--settle") settle = std::atoi(argv[i + 1]);
        if (a == "--scenes") only = argv[i + 1];
        if (a == "--peer-seconds") peerSeconds = std::atof(argv[i + 1]);
    }
    bool outsideOnly = false, pinnedFrames = false;
    for (int i = 1; i < argc; ++i) {
        outsideOnly = outsideOnly || std::strcmp(argv[i], "--outside-only") == 0;
        // Only the per-scene rows on two cores: leaves the rest of the machine alone.
        pinnedFrames = pinnedFrames || std::strcmp(argv[i], "--pinned-frames") == 0;
    }
    const char* self = argv[0];
    bool display = std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
    std::printf("%d x %d window, llvmpipe; start-ups: medians of %d, per scene: medians of %d runs of %d frames after %d settling frames\n",
                kWidth, kHeight, runs, reps, frames, settle);
    std::printf("each figure: game (bare window) ratio [lowest-highest ratio over the runs]\n\n");

    // From outside, pinned to two cores: the game binary against the bare window's own program.
    if (!pinnedFrames) {
        std::string oneFrame = writeScript("one.txt", "frames 1\n"), oneAndDump = writeScript("dump.txt", "frames 1\ndump\n");
        std::vector<std::pair<const char*, Env>> where;
        if (display) where.push_back({"display", {{}, true}});
        where.push_back({"offscreen", {{{"SDL_VIDEODRIVER", "offscreen"}}, true}});
        for (auto& [name, env] : where) {
            Ratio total, exitT;
            int failed = 0;
            for (int i = 0; i < runs; ++i) {
                std::string dir = dataDir() + "-outside";
                auto bare = runOutside({HV_BARE, "1"}, env);
                auto game = runOutside(gameArgs(oneFrame, dir), env);
                std::filesystem::remove_all(dir);
                auto bare2 = runOutside({HV_BARE, "1"}, env);
                auto game2 = runOutside(gameArgs(oneAndDump, dir), env);
                std::filesystem::remove_all(dir);
                if (bare.ok && game.ok) total.add(bare.total, game.total); else ++failed;
                if (bare2.ok && game2.ok && bare2.exit >= 0 && game2.exit >= 0) exitT.add(bare2.exit, game2.exit); else ++failed;
            }
            std::printf("%-38s %s\n", (std::string("start -> exit, `frames 1`, ") + name).c_str(), total.show("ms").c_str());
            std::printf("%-38s %s%s\n", (std::string("exit: last frame -> gone, ") + name).c_str(), exitT.show("ms").c_str(),
                        failed ? "  (some runs failed)" : "");
            std::fflush(stdout);
        }
        std::filesystem::remove(oneFrame);
        std::filesystem::remove(oneAndDump);
    }
    // Peer games on the display, if installed: each runs peerSeconds at its own pace, as does the
    // game's home screen and the bare window at 60 frames a second.
    if (display && !pinnedFrames) {
        struct Peer {
            const char* label;
            std::string binary;
        };
        std::vector<Peer> peers{{"extremetuxracer", findPeer({"etr", "extremetuxracer"})}, {"neverball", findPeer({"neverball"})}};
        bool any = false;
        for (auto& p : peers) any = any || !p.binary.empty();
        if (!any) std::printf("peers: neither extremetuxracer nor neverball is installed (apt-get install them to compare)\n");
        {
            Env env{{}, true};
            std::string home = dataDir() + "-home";
            std::filesystem::create_directories(home);
            env.vars["HOME"] = home;
            Ratio cpuGame, memGame;
            std::vector<Ratio> cpuPeer(peers.size()), memPeer(peers.size());
            int peerRuns = std::max(1, std::min(runs, 3));
            for (int i = 0; i < peerRuns; ++i) {
                auto bare = runOutside({HV_BARE, "0", std::to_string(peerSeconds)}, env);
                std::string dir = dataDir() + "-outside";
                auto game = runOutside(gameArgs("", dir), env, peerSeconds);
                std::filesystem::remove_all(dir);
                double bareRate = bare.cpu / bare.total;
                if (bare.ok && game.ok) cpuGame.add(bareRate, game.cpu / game.total), memGame.add(bare.peakMb, game.peakMb);
                for (size_t k = 0; k < peers.size(); ++k) {
                    if (peers[k].binary.empty()) continue;
                    auto peer = runOutside({peers[k].binary}, env, peerSeconds);
                    if (bare.ok && peer.ok) cpuPeer[k].add(bareRate, peer.cpu / peer.total), memPeer[k].add(bare.peakMb, peer.peakMb);
                }
            }
            std::printf("%-38s %s   peak RSS %s\n", "CPU-s a second, hollyvane home screen", cpuGame.show("s").c_str(), memGame.show("MB").c_str());
            for (size_t k = 0; k < peers.size(); ++k)
                if (!peers[k].binary.empty())
                    std::printf("%-38s %s   peak RSS %s\n", (std::string("CPU-s a second, ") + peers[k].label).c_str(),
                                cpuPeer[k].show("s").c_str(), memPeer[k].show("MB").c_str());
            std::filesystem::remove_all(home);
        }
    }
    if (outsideOnly) return 0;
    std::printf("\n");

    struct StartCase {
        const char* label;
        Env env;
    };
    std::vector<StartCase> starts;
    if (display && !pinnedFrames) starts.push_back({"start -> first frame, display", {}});
    if (!pinnedFrames) {
        starts.push_back({"start -> first frame, offscreen EGL", {{{"SDL_VIDEODRIVER", "offscreen"}}}});
        starts.push_back({"same, cold shader cache", {{{"SDL_VIDEODRIVER", "offscreen"}, {"MESA_SHADER_CACHE_DISABLE", "true"}}}});
    }
    for (auto& sc : starts) {
        Ratio t, mem, tt, tmem;
        for (int i = 0; i < runs; ++i) {
            auto f = spawn(self, {"--start", "floor"}, sc.env);
            auto g = spawn(self, {"--start", "game"}, sc.env);
            auto tri = spawn(self, {"--start", "triangle"}, sc.env);
            if (f.size() == 2 && g.size() == 2) t.add(f[0], g[0]), mem.add(f[1] / 1024, g[1] / 1024);
            if (f.size() == 2 && tri.size() == 2) tt.add(f[0], tri[0]), tmem.add(f[1] / 1024, tri[1] / 1024);
        }
        std::printf("%-38s %s   peak RSS %s\n", sc.label, t.show("ms").c_str(), mem.show("MB").c_str());
        std::printf("%-38s %s   peak RSS %s\n", "  (one textured triangle)", tt.show("ms").c_str(), tmem.show("MB").c_str());
    }

    Env all, pinned;
    if (!display) all.vars["SDL_VIDEODRIVER"] = "offscreen";
    pinned = all;
    pinned.twoCores = true;
    std::printf("\n%-22s %-44s %-44s %-44s %-44s %-44s %-14s %s\n", "scene", "CPU per frame, all cores (mean)", "CPU, frame that changes",
                "CPU, frame that does not change", "wall per frame, 2 cores", "CPU per frame, 2 cores (mean)", "longest switch", "peak RSS");
    std::vector<std::string> scenes = sceneList(only);
    for (auto& scene : scenes) {
        // Map screens fly to the globe first (up to 9 s): the map's arrival is part of the switch.
        std::ifstream sceneFile(std::string(HV_ASSETS_DIR) + "/scenes/" + scene + ".json");
        std::string text((std::istreambuf_iterator<char>(sceneFile)), std::istreambuf_iterator<char>());
        int sceneSettle = settle + (text.find("\"mapCamera\"") != std::string::npos ? 600 : 0);
        Ratio cpu, changed, same, wall2, cpu2, mem;
        std::vector<double> longest;
        for (int r = 0; r < reps; ++r) {
            std::string fs = std::to_string(frames), ss = std::to_string(sceneSettle);
            std::vector<double> f, g;
            if (!pinnedFrames) f = spawn(self, {"--frames-of", "-", "0", fs}, all), g = spawn(self, {"--frames-of", scene, ss, fs}, all);
            if (f.size() == 9 && g.size() == 9) {
                cpu.add(f[1], g[1]);
                if (g[5] > 0) same.add(f[1], g[2]);
                if (g[8] > 0) changed.add(f[1], g[7]);
                longest.push_back(g[3]);
                mem.add(f[6] / 1024, g[6] / 1024);
            }
            auto f2 = spawn(self, {"--frames-of", "-", "0", fs}, pinned);
            auto g2 = spawn(self, {"--frames-of", scene, ss, fs}, pinned);
            if (f2.size() == 9 && g2.size() == 9) wall2.add(f2[0], g2[0]), cpu2.add(f2[1], g2[1]);
        }
        char lg[32];
        std::snprintf(lg, sizeof lg, "%7.1f ms", median(longest));
        std::printf("%-22s %-44s %-44s %-44s %-44s %-44s %-14s %s\n", scene.c_str(), cpu.show("ms").c_str(),
                    changed.game.empty() ? "(no frame changes)" : changed.show("ms").c_str(),
                    same.game.empty() ? "(every frame changes)" : same.show("ms").c_str(), wall2.show("ms").c_str(), cpu2.show("ms").c_str(),
                    longest.empty() ? "failed" : lg, mem.show("MB").c_str());
        std::fflush(stdout);
    }
    return 0;
}
