#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "backend/headless/AssetsLocation.h"
#include "backend/headless/CommandLine.h"
#include "backend/headless/CopyLock.h"
#include "backend/headless/HeadlessMain.h"
#include "GameComponents.h"
#include "engine/AssetsDefault.h"
#include "engine/LogSink.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#ifdef HV_HAVE_DESKTOP
#include <dlfcn.h>

namespace {
// The window lives in a module of its own, loaded only to open one: a
// headless run maps none of the window, sound and GL libraries. It sits
// beside the binary in a build, under lib/hollyvane once installed.
int runWindow(const hv::CommandLine& cl) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    std::string why = "not found beside " + dir.string();
    for (const auto& p : {dir / "hollyvane-desktop.so", dir / HV_MODULE_FROM_BIN / "hollyvane-desktop.so"}) {
        if (!std::filesystem::exists(p, ec)) continue;
        void* module = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* e = dlerror();
            why = e ? e : p.string();
            continue;
        }
        if (auto run = reinterpret_cast<int (*)(const hv::CommandLine&)>(dlsym(module, "hv_runDesktop"))) return run(cl);
        why = p.string() + " has no window";
    }
    std::cerr << "hollyvane: cannot load the window (hollyvane-desktop.so): " << why << "; run with --headless\n";
    return 1;
}
}  // namespace
#endif

int main(int argc, char** argv) {
    // Blocks under 4 MB from the heap, as the window does (DesktopSession.cpp):
    // a headless start then faults in a tenth fewer pages.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    try {
        hv::registerGameComponents(hv::registry());
    } catch (const std::logic_error& e) {  // a class, field or operation registered twice
        std::cerr << "hollyvane: " << e.what() << "\n";
        return 1;
    }
    hv::CommandLine cl = hv::parseCommandLine(argc, argv);
    if (cl.exitCode >= 0) return cl.exitCode;
    std::string assetsError;
    if (auto dir = hv::locateAssets(cl.game.assetsDir, assetsError)) {
        cl.game.assetsDir = *dir;
    } else {
        std::cerr << "hollyvane: " << assetsError << "\n";
        return 2;
    }
    hv::setDefaultAssetsDir(cl.game.assetsDir);
    std::error_code ec;
    std::filesystem::create_directories(cl.game.dataDir, ec);
    std::filesystem::create_directories(cl.logDir, ec);
    hv::LogSink::open(cl.logDir + "/hollyvane.log", cl.game.logToStderr);
    hv::Log::info(std::string("hollyvane ") + hv::gameVersion() + " (pid " + std::to_string(getpid()) + ")");
    hv::Log::info("assets: " + cl.game.assetsDir);
    hv::Log::info("store: " + cl.game.dataDir + "/progress.sqlite");
    hv::CopyLock copies(cl.game.dataDir);
    if (!copies.error().empty())
        hv::Log::warn("cannot tell whether another copy of the game is running: " + copies.error());
    else if (!copies.first())
        hv::Log::warn("another copy of the game" + (copies.otherPid() ? " (pid " + std::to_string(*copies.otherPid()) + ")" : std::string()) +
                      " is running with this store: both play, and progress is shared key by key (the last write of a key wins)");
    int rc;
#ifdef HV_HAVE_DESKTOP
    if (!cl.headless) {
        rc = runWindow(cl);
        hv::LogSink::close();
        // Everything that must last is written and closed (the progress
        // store, the log, the script's output once flushed); the window's
        // libraries are left to the exit. Tearing them down waits for the
        // sound thread to wake from its sleep and runs the GL driver's
        // destructors: tens of milliseconds between the last frame and the
        // process being gone.
        std::cout.flush();
        std::fflush(nullptr);
        _exit(rc);
    }
#endif
    {
        if (!cl.headless) std::cerr << "hollyvane: built without the window; running headless\n";
        rc = hv::runHeadless(cl);
    }
    hv::LogSink::close();
    return rc;
}
