#include <filesystem>
#include <map>
#include <mutex>

#include "engine/Game.h"
#include "engine/PictureLibrary.h"
#include "engine/art/Art.h"
#include "engine/art/VillagePictures.h"
#include "platform/Picture.h"

extern "C" {
unsigned char* stbi_load(const char* filename, int* x, int* y, int* comp, int req_comp);
void stbi_image_free(void* retval_from_stbi_load);
}

namespace hv {

namespace {
std::mutex gMutex;
std::map<std::string, PictureLibrary::Generator>& generators() {
    static std::map<std::string, PictureLibrary::Generator> g;
    return g;
}
std::map<std::string, PictureRef>& cache() {
    static std::map<std::string, PictureRef> c;
    return c;
}
}  // namespace

void PictureLibrary::add(const std::string& name, Generator g) {
    std::lock_guard<std::mutex> lock(gMutex);
    generators()[name] = std::move(g);
}

PictureRef Pictures::create(int width, int height, const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    p->width = width;
    p->height = height;
    p->rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    return p;
}

// Shipped pictures are shared and read-only: code that changes pixels makes
// its own picture with create().
PictureRef Pictures::get(const std::string& name) {
    static std::once_flag villageArt;
    std::call_once(villageArt, village::registerVillagePictures);
    static std::once_flag artOnce;
    std::call_once(artOnce, art::registerPictures);
    std::lock_guard<std::mutex> lock(gMutex);
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    PictureRef p;
    if (auto it = generators().find(name); it != generators().end()) {
        p = it->second();
        p->name = name;
    } else {
        std::string dir = Game::currentOrNull() ? Game::current().options().assetsDir : std::string(HV_ASSETS_DIR);
        std::string path = dir + "/pictures/" + name + ".png";
        if (!std::filesystem::exists(path)) return nullptr;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!data) return nullptr;
        p = std::make_shared<Picture>();
        p->name = name;
        p->width = w;
        p->height = h;
        p->rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(data);
    }
    cache()[name] = p;
    return p;
}

}  // namespace hv
