// The script runner's reading and parsing; frames are capped so that a fuzzed
// "frames N" costs little.
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "backend/headless/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hv;
    fuzz::game(R"(["empty"])");  // the scratch assets
    // A fresh game each time: a script may quit it.
    GameOptions o;
    o.headless = true;
    o.assetsDir = fuzz::scratch() + "/assets";
    o.dataDir = fuzz::scratch() + "/data";
    o.seeded = true;
    Game g(o);
    std::ostringstream out;
    ScriptRunner runner(g, out);
    int budget = 8;
    runner.step = [&] {
        if (budget-- > 0) g.frame(1.0 / 60.0);
    };
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(in, "fuzz");
    return 0;
}
