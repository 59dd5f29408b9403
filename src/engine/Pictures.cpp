#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/ContentLibrary.h"
#include "engine/Game.h"
#include "engine/PicturesAhead.h"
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

std::vector<uint8_t> rasterise(const ContentLibrary::PictureSource& src) {
    Canvas c(src.width, src.height);
    src.draw(c);
    Picture pic;
    pic.width = src.width, pic.height = src.height;
    c.writeTo(pic);
    return std::move(pic.rgba);
}

// Pixels being drawn ahead, by name; each is taken once.
std::mutex gAheadMutex;
std::map<std::string, std::shared_future<std::vector<uint8_t>>>& ahead() {
    static std::map<std::string, std::shared_future<std::vector<uint8_t>>> a;
    return a;
}
std::future<void> gAheadWorker;

// The pixels drawn ahead, when they are done; otherwise the worker is told
// to leave that picture, and the caller draws it itself.
std::optional<std::vector<uint8_t>> takeAhead(const std::string& name) {
    std::shared_future<std::vector<uint8_t>> f;
    {
        std::lock_guard<std::mutex> lock(gAheadMutex);
        auto it = ahead().find(name);
        if (it == ahead().end()) return std::nullopt;
        f = it->second;
        ahead().erase(it);
    }
    if (f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    return f.get();
}

bool stillWanted(const std::string& name) {
    std::lock_guard<std::mutex> lock(gAheadMutex);
    return ahead().count(name) > 0;
}

}  // namespace

void Pictures::drawAheadForFirstScene(const std::string& assetsDir) {
    std::string dir = assetsDir.empty() ? std::string(HV_ASSETS_DIR) : assetsDir;
    std::vector<std::string> drawn = ContentLibrary::drawnPictureNames();
    auto promises = std::make_shared<std::vector<std::pair<std::string, std::promise<std::vector<uint8_t>>>>>();
    {
        std::lock_guard<std::mutex> lock(gAheadMutex);
        if (gAheadWorker.valid()) return;
        for (auto& n : drawn) {
            std::promise<std::vector<uint8_t>> p;
            ahead()[n] = p.get_future().share();
            promises->push_back({n, std::move(p)});
        }
    }
    gAheadWorker = std::async(std::launch::async, [dir, promises] {
        // The pictures the scene's text names, by their quoted names.
        std::string text;
        try {
            std::ifstream order(dir + "/scenes/order.json");
            auto list = nlohmann::json::parse(order, nullptr, false);
            if (list.is_array() && !list.empty() && list[0].is_string()) {
                std::ifstream scene(dir + "/scenes/" + list[0].get<std::string>() + ".json");
                text.assign(std::istreambuf_iterator<char>(scene), std::istreambuf_iterator<char>());
            }
        } catch (...) {
            text.clear();
        }
        for (auto& [name, promise] : *promises) {
            auto src = ContentLibrary::picture(name);
            bool named = text.find("\"" + name + "\"") != std::string::npos;
            promise.set_value(named && src && src->draw && stillWanted(name) ? rasterise(*src) : std::vector<uint8_t>{});
        }
    });
}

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
        p->draw = [src = *src, name](Picture& pic) {
            if (auto early = takeAhead(name)) {
                std::vector<uint8_t>& px = *early;
                if (px.size() == static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4) {
                    pic.rgba = std::move(px);
                    return;
                }
            }
            pic.rgba = rasterise(src);
        };
    } else {
        p = fromFile(name, dir + "/" + (src ? src->file : "pictures/" + name + ".png"));
        if (!p) return nullptr;
    }
    p->redraw = p->draw;
    cache()[name] = p;
    return p;
}

}  // namespace hv
