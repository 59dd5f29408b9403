#include <filesystem>
#include <map>
#include <mutex>

#include "engine/ContentLibrary.h"
#include "engine/Game.h"
#include "platform/Picture.h"

extern "C" {
unsigned char* stbi_load(const char* filename, int* x, int* y, int* comp, int req_comp);
int stbi_info(const char* filename, int* x, int* y, int* comp);
void stbi_image_free(void* retval_from_stbi_load);
}

namespace hv {

namespace {
std::mutex gMutex;
std::map<std::string, PictureRef>& cache() {
    static std::map<std::string, PictureRef> c;
    return c;
}

// The size comes from the file's header; the pixels are decoded when first read.
PictureRef fromFile(const std::string& name, const std::string& path) {
    int w = 0, h = 0, n = 0;
    if (!std::filesystem::exists(path) || !stbi_info(path.c_str(), &w, &h, &n)) return nullptr;
    auto p = std::make_shared<Picture>();
    p->name = name;
    p->width = w;
    p->height = h;
    p->draw = [path](Picture& pic) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!data) return;
        if (w == pic.width && h == pic.height) pic.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(data);
    };
    return p;
}

}  // namespace

PictureRef Pictures::create(int width, int height, const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    p->width = width;
    p->height = height;
    p->rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    return p;
}

// Shipped and drawn pictures are shared and read-only: code that changes
// pixels makes its own picture with create().
PictureRef Pictures::get(const std::string& name) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    std::string dir = Game::currentOrNull() ? Game::current().options().assetsDir : std::string(HV_ASSETS_DIR);
    PictureRef p;
    if (auto src = ContentLibrary::picture(name); src && src->draw) {
        p = std::make_shared<Picture>();
        p->name = name;
        p->width = src->width;
        p->height = src->height;
        p->draw = [draw = src->draw](Picture& pic) {
            Canvas c(pic.width, pic.height);
            draw(c);
            c.writeTo(pic);
        };
    } else {
        p = fromFile(name, dir + "/" + (src ? src->file : "pictures/" + name + ".png"));
        if (!p) return nullptr;
    }
    cache()[name] = p;
    return p;
}

}  // namespace hv
