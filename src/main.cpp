#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "backend/headless/AssetsLocation.h"
#include "backend/headless/CommandLine.h"
#include "backend/headless/HeadlessMain.h"
#include "common/GameComponents.h"
#include "engine/LogSink.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#ifdef HV_HAVE_DESKTOP
#include "backend/desktop/DesktopMain.h"
#endif

int main(int argc, char** argv) {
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
    std::error_code ec;
    std::filesystem::create_directories(cl.game.dataDir, ec);
    hv::LogSink::open(cl.game.dataDir + "/hollyvane.log", cl.game.logToStderr);
    hv::Log::info("assets: " + cl.game.assetsDir);
    int rc;
#ifdef HV_HAVE_DESKTOP
    if (!cl.headless)
        rc = hv::runDesktop(cl);
    else
#endif
    {
        if (!cl.headless) std::cerr << "hollyvane: built without the window; running headless\n";
        rc = hv::runHeadless(cl);
    }
    hv::LogSink::close();
    return rc;
}
