#include "backend/desktop/TextureCache.h"

namespace hv {

TextureCache::~TextureCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.tex.id);
}

TextureCache::Tex TextureCache::get(const PictureRef& p) {
    if (!p || p->width <= 0 || p->height <= 0) return {};
    const std::vector<uint8_t>& px = p->pixels();  // a drawn picture rasterises here, once
    if (px.size() < static_cast<size_t>(p->width) * p->height * 4) return {};
    Entry& e = entries_[p.get()];
    bool same = e.tex.id && e.pic.lock() == p;
    if (same && e.version == p->version) return e.tex;
    if (!e.tex.id) glGenTextures(1, &e.tex.id);
    glBindTexture(GL_TEXTURE_2D, e.tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (same && e.width == p->width && e.height == p->height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p->width, p->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.pic = p;
    e.version = p->version;
    e.width = p->width;
    e.height = p->height;
    e.tex.translucent = false;
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i] < 250) {
            e.tex.translucent = true;
            break;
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
