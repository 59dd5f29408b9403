/*
 * Keeps one GL texture per live picture, keyed by the picture's address, and hands it back until
 * the picture's version moves on. A miss in get() fetches the pixels, uploads them with a full mip
 * chain, notes whether they are translucent, and may then let the picture drop its copy. Entries
 * hold pictures weakly, so collect() has to run to free textures whose pictures are gone. All of
 * it needs the GL context current.
 */
#include "backend/desktop/TextureCache.h"

#include <algorithm>
#include <vector>

namespace hv {

namespace {

// Every mip level built here, each the box average of the one above: the
// driver's own mipmap generation compiles a shader on first use and costs
// the first frames far more.
void uploadWithMips(const uint8_t* rgba, int w, int h) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<uint8_t> cur, next;
    const uint8_t* src = rgba;
    int level = 0;
    while (w > 1 || h > 1) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        next.resize(static_cast<size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            // Clamping lets a side already down to 1 shrink no further: with h = 1 both rows are
            // row 0, counted twice.
            int y0 = std::min(h - 1, y * 2), y1 = std::min(h - 1, y * 2 + 1);
            for (int x = 0; x < nw; ++x) {
                int x0 = std::min(w - 1, x * 2), x1 = std::min(w - 1, x * 2 + 1);
                const uint8_t* a = src + (static_cast<size_t>(y0) * w + x0) * 4;
                const uint8_t* b = src + (static_cast<size_t>(y0) * w + x1) * 4;
                const uint8_t* c = src + (static_cast<size_t>(y1) * w + x0) * 4;
                const uint8_t* d = src + (static_cast<size_t>(y1) * w + x1) * 4;
                uint8_t* o = &next[(static_cast<size_t>(y) * nw + x) * 4];
                // Adding 2 rounds to nearest: 255, 255, 0, 0 gives 512 / 4 = 128, not 127.
                for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        // The swap keeps the level just built alive as the next source while the older buffer is
        // reused for output.
        cur.swap(next);
        src = cur.data();
        w = nw, h = nh;
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, src);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

}  // namespace

void TextureCache::upload(GLuint tex, const uint8_t* rgba, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadWithMips(rgba, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextureCache::~TextureCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.tex.id);
}

TextureCache::Tex TextureCache::get(const PictureRef& p) {
    if (!p || p->width <= 0 || p->height <= 0) return {};
    Entry& e = entries_[p.get()];
    // A new picture can reuse a dead one's address, so the weak pointer must still lead to this
    // very picture.
    bool same = e.tex.id && e.pic.lock() == p;
    if (same && e.version == p->version) return e.tex;
    const std::vector<uint8_t>& px = p->pixels();  // a drawn picture rasterises here
    if (px.size() < static_cast<size_t>(p->width) * p->height * 4) {
        // Drops the entry the lookup just made, but keeps one that owns a texture, whose id would
        // otherwise leak.
        if (!e.tex.id) entries_.erase(p.get());
        return {};
    }
    if (!e.tex.id) glGenTextures(1, &e.tex.id);
    ++uploads_;
    upload(e.tex.id, px.data(), p->width, p->height);
    e.pic = p;
    e.version = p->version;
    e.width = p->width;
    e.height = p->height;
    e.tex.translucent = false;
    // Alpha of 250 and up counts as opaque.
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i] < 250) {
            e.tex.translucent = true;
            break;
        }
    // Once uploaded the pixels are the driver's: a picture that can draw
    // them again drops its copy.
    if (p->redraw) {
        // Swapping with an empty vector releases the memory, which clear() need not do. It comes
        // after the alpha scan, as px may refer to this storage.
        std::vector<uint8_t>().swap(p->rgba);
        p->draw = p->redraw;
    }
    return e.tex;
}

void TextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.pic.expired()) {
            glDeleteTextures(1, &it->second.tex.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hv
