// The scene, template and animation loaders on any file: each refuses it with
// a SceneError or loads it; nothing else may happen.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/animation/AnimationController.h"
#include "platform/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hv;
    Game& g = fuzz::game(R"(["empty", "fuzz", "fuzzcopy"])");
    std::string dir = fuzz::scratch() + "/assets";
    fuzz::writeFile(dir + "/scenes/fuzz.json", data, size);
    fuzz::writeFile(dir + "/resources/fuzzt.json", data, size);
    fuzz::writeFile(dir + "/animations/fuzza.json", data, size);
    try {
        parseAnimController(dir, "fuzza");
    } catch (const SceneError&) {}
    for (const char* scene : {"fuzz", "fuzzcopy"}) {
        if (std::string(scene) == "fuzzcopy")  // the same file as a template
            std::ofstream(dir + "/scenes/fuzzcopy.json") << R"({"name": "fuzzcopy", "objects": [{"template": "fuzzt"}]})";
        g.requestLoad(scene);
        try {
            g.frame(1.0 / 60.0);
        } catch (const SceneError&) {}
    }
    g.requestLoad("empty");
    g.frame(1.0 / 60.0);
    return 0;
}
