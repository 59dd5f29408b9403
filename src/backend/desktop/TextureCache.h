#pragma once
// GL textures for pictures, uploaded on first use and again whenever the
// picture's version changes (downloaded maps update in place).
#include <memory>
#include <unordered_map>

#include "backend/desktop/Gl.h"
#include "platform/Picture.h"

namespace hv {

class TextureCache {
public:
    ~TextureCache();
    struct Tex {
        GLuint id = 0;
        bool translucent = false;  // some pixel is not fully opaque
    };
    Tex get(const PictureRef& p);
    // Frees the textures of pictures nobody holds any more.
    void collect();
    // Counts uploads: a changed count means some texture's pixels changed.
    uint64_t uploads() const { return uploads_; }
    // Fills texture `tex` (bound on return) as every picture's is: all mip
    // levels, the same filters and edges.
    static void upload(GLuint tex, const uint8_t* rgba, int w, int h);

private:
    struct Entry {
        std::weak_ptr<Picture> pic;
        Tex tex;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<const Picture*, Entry> entries_;
    uint64_t uploads_ = 0;
};

}  // namespace hv
