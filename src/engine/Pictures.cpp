#include <malloc.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/AssetsDefault.h"
#include "engine/ContentLibrary.h"
#include "engine/FileKind.h"
#include "engine/Game.h"
#include "engine/PictureCache.h"
#include "engine/PictureFile.h"
#include "engine/PicturesAhead.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Picture.h"

extern "C" {
unsigned char* stbi_load(const char* filename, int* x, int* y, int* comp, int req_comp);
int stbi_info(const char* filename, int* x, int* y, int* comp);
void stbi_image_free(void* retval_from_stbi_load);
const char* stbi_failure_reason(void);
}

namespace hv {

namespace {
std::mutex gMutex;
std::map<std::string, PictureRef>& cache() {
    static std::map<std::string, PictureRef> c;
    return c;
}

// Shipped pictures keep to the bounds of downloaded ones.
constexpr int kMaxSide = 8192;
constexpr int64_t kMaxPixels = 16 * 1000 * 1000;
constexpr int kStandInSide = 64;

// What is drawn for a picture that cannot be decoded: magenta and black
// squares, which no picture of the game shows, at the picture's size.
void drawStandIn(Picture& pic) {
    pic.rgba.resize(static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            uint8_t* px = &pic.rgba[(static_cast<size_t>(y) * static_cast<size_t>(pic.width) + static_cast<size_t>(x)) * 4];
            bool light = ((x / 8) + (y / 8)) % 2 == 0;
            px[0] = light ? 255 : 0, px[1] = 0, px[2] = light ? 255 : 0, px[3] = 255;
        }
}

std::string stbReason() {
    const char* r = stbi_failure_reason();
    return r ? r : "not a picture it can read";
}

void couldNotDecode(const std::string& name, const std::string& path, const std::string& why) {
    Log::error("picture \"" + name + "\" (" + path + ") could not be decoded: " + why + "; a stand-in is drawn instead");
}

std::vector<uint8_t> rasterise(const ContentLibrary::PictureSource& src) {
    Canvas c(src.width, src.height);
    src.draw(c);
    Picture pic;
    pic.width = src.width, pic.height = src.height;
    c.writeTo(pic);
    return std::move(pic.rgba);
}

// From the disk when it was kept there, else drawn (and kept, when a plain
// function draws it: see PictureCache.h).
std::vector<uint8_t> drawnPixels(const std::string& name, const ContentLibrary::PictureSource& src) {
    static const std::string dir = picturecache::defaultDir();
    const picturecache::DrawFunction* fn = src.draw.target<picturecache::DrawFunction>();
    std::string key = dir.empty() || !fn ? "" : picturecache::keyFor(*fn, name, src.width, src.height);
    if (!key.empty())
        if (auto kept = picturecache::load(dir, key, name, src.width, src.height)) return std::move(*kept);
    std::vector<uint8_t> px = rasterise(src);
    if (!key.empty()) picturecache::save(dir, key, name, src.width, src.height, px);
    return px;
}

// Pixels being drawn ahead, by name; each is taken once.
std::mutex gAheadMutex;
std::map<std::string, std::shared_future<std::vector<uint8_t>>>& ahead() {
    static std::map<std::string, std::shared_future<std::vector<uint8_t>>> a;
    return a;
}

// The worker: the first scene's pictures at once, the other scenes' once
// the first frame is up (so they never compete with the start), no more
// than kAheadBytes of the other scenes' in all (what is drawn ahead stays in
// memory until its scene comes, or for good). Pictures only code names (the
// map's stand-in) are left to their first use. It stops early when the
// window closes.
constexpr size_t kAheadBytes = size_t{4} << 20;
struct AheadWorker {
    std::future<void> done;
    std::mutex mutex;
    std::condition_variable wake;
    bool restWanted = false;
    std::atomic<bool> stop{false};
    void finish() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (done.valid()) done.wait();
    }
    ~AheadWorker() { finish(); }
};
AheadWorker& worker() {
    ahead();  // made first, so it outlives the worker
    static AheadWorker w;
    return w;
}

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

// In blocks: a character at a time, the scene files took the worker about
// 10 ms, which closing the window then waited for.
std::string readFile(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[1 << 16];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

// The first `count` scene texts of the scene list, in order; fewer once `stop` is set.
std::vector<std::string> sceneTexts(const std::string& dir, size_t count, const std::atomic<bool>& stop) {
    std::vector<std::string> texts;
    try {
        auto list = nlohmann::json::parse(readFile(dir + "/scenes/order.json"), nullptr, false);
        if (list.is_array())
            for (auto& n : list)
                if (n.is_string() && texts.size() < count && !stop) texts.push_back(readFile(dir + "/scenes/" + n.get<std::string>() + ".json"));
    } catch (...) {
        texts.clear();
    }
    return texts;
}

// The first of the texts that names the picture (by its quoted name); texts.size() if none does.
size_t sceneNaming(const std::vector<std::string>& texts, const std::string& name) {
    std::string quoted = "\"" + name + "\"";
    size_t scene = 0;
    while (scene < texts.size() && texts[scene].find(quoted) == std::string::npos) ++scene;
    return scene;
}

}  // namespace

void Pictures::drawAheadForFirstScene(const std::string& assetsDir) {
    std::string dir = assetsDir.empty() ? defaultAssetsDir() : assetsDir;
    std::vector<std::string> drawn = ContentLibrary::drawnPictureNames();
    using Promises = std::vector<std::pair<std::string, std::promise<std::vector<uint8_t>>>>;
    auto promises = std::make_shared<Promises>();
    AheadWorker& w = worker();
    {
        std::lock_guard<std::mutex> lock(gAheadMutex);
        if (w.done.valid()) return;
        for (auto& n : drawn) {
            std::promise<std::vector<uint8_t>> p;
            ahead()[n] = p.get_future().share();
            promises->push_back({n, std::move(p)});
        }
    }
    w.done = std::async(std::launch::async, [dir, promises, &w] {
        // Closing the window stops the picture being drawn, not just the next one.
        Canvas::stopWhen(&w.stop);
        auto draw = [&](size_t i, bool wanted) {
            auto& [name, promise] = (*promises)[i];
            auto src = ContentLibrary::picture(name);
            bool go = wanted && src && src->draw && !w.stop && stillWanted(name);
            std::vector<uint8_t> px;
            try {
                if (go) px = drawnPixels(name, *src);
            } catch (...) {  // Canvas::Stopped too
                px.clear();  // the picture's first use draws it (and reports what fails)
            }
            promise.set_value(std::move(px));
        };
        // The first scene's pictures now.
        std::vector<std::string> first = sceneTexts(dir, 1, w.stop);
        std::vector<size_t> later;
        for (size_t i = 0; i < promises->size(); ++i) {
            if (!first.empty() && sceneNaming(first, (*promises)[i].first) == 0)
                draw(i, true);
            else
                later.push_back(i);
        }
        first = {};
        {
            std::unique_lock<std::mutex> lock(w.mutex);
            w.wake.wait(lock, [&] { return w.restWanted || w.stop; });
        }
        if (w.stop) {  // the window is closing: nothing more is read or drawn
            for (size_t i : later) draw(i, false);
            return;
        }
        // The others by the first scene that names each.
        std::vector<std::string> texts = sceneTexts(dir, SIZE_MAX, w.stop);
        std::vector<std::pair<size_t, size_t>> order;  // scene, promise
        for (size_t i : later) order.push_back({sceneNaming(texts, (*promises)[i].first), i});
        std::stable_sort(order.begin(), order.end());
        const size_t scenes = texts.size();
        texts = {};
        size_t bytes = 0;
        for (auto [scene, i] : order) {
            auto src = ContentLibrary::picture((*promises)[i].first);
            size_t size = src ? static_cast<size_t>(src->width) * static_cast<size_t>(src->height) * 4 : 0;
            bool wanted = scene < scenes && bytes + size <= kAheadBytes;
            if (wanted) bytes += size;
            draw(i, wanted);
        }
#ifndef __EMSCRIPTEN__
        if (!w.stop) malloc_trim(0);  // the canvases' memory goes back (not worth it on the way out)
#endif
    });
}

void Pictures::stopDrawingAhead() { worker().finish(); }

void Pictures::drawAheadForOtherScenes() {
    AheadWorker& w = worker();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.restWanted) return;
        w.restWanted = true;
    }
    w.wake.notify_all();
}

PictureRef Pictures::fromFile(const std::string& name, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && notAFile(path).empty()) return nullptr;
    auto p = std::make_shared<Picture>();
    p->name = name;
    int w = 0, h = 0, n = 0;
    std::string why;
    if (std::string what = notAFile(path); !what.empty())
        why = "it is " + what + ", not a picture file";
    else if (!stbi_info(path.c_str(), &w, &h, &n))
        why = "its header cannot be read (" + stbReason() + ")";
    else if (w > kMaxSide || h > kMaxSide || static_cast<int64_t>(w) * h > kMaxPixels)
        why = "it is " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels, more than a picture may be (8192 a side, 16 million in all)";
    if (!why.empty()) {
        p->width = p->height = kStandInSide;
        p->draw = [name, path, why](Picture& pic) {
            couldNotDecode(name, path, why);
            drawStandIn(pic);
        };
        return p;
    }
    p->width = w;
    p->height = h;
    p->draw = [name, path](Picture& pic) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (data && w == pic.width && h == pic.height) {
            pic.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        } else {
            couldNotDecode(name, path, data ? "it changed size since the game started" : stbReason());
            drawStandIn(pic);
        }
        if (data) stbi_image_free(data);
    };
    return p;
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
    std::string dir = Game::currentOrNull() ? Game::current().options().assetsDir : defaultAssetsDir();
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
            pic.rgba = drawnPixels(name, src);
        };
    } else {
        p = Pictures::fromFile(name, dir + "/" + (src ? src->file : "pictures/" + name + ".png"));
        if (!p) return nullptr;
    }
    p->redraw = p->draw;
    cache()[name] = p;
    return p;
}

}  // namespace hv
