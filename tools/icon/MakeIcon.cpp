// Writes the game's icon (the window icon's star picture) for the desktop
// entry: a square PNG (hollyvane-icon FILE.png SIZE) or the same shapes as a
// scalable SVG (hollyvane-icon FILE.svg).
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "app/MenuPictures.h"
#include "platform/Picture.h"
#include "platform/Registry.h"

namespace {

// Bilinear resampling to size x size; exact copy when the sizes agree.
std::vector<unsigned char> resample(const hv::Picture& p, int size) {
    // The cast comes first so that the whole product is computed as size_t and not as int.
    std::vector<unsigned char> out(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Maps pixel centres to pixel centres. From 64 pixels to 16, x = 0 gives 0.5 * 64 / 16
            // - 0.5 = 1.5, halfway between columns 1 and 2; with equal sizes it gives x itself,
            // which is why the copy is exact.
            float sx = (x + 0.5f) * p.width / size - 0.5f, sy = (y + 0.5f) * p.height / size - 0.5f;
            // When enlarging, the first centres fall outside the picture: from 16 to 32, x = 0
            // gives -0.25, whose floor of -1 is clamped to 0. The fraction is clamped to 0 as
            // well, so the edge pixel is used unblended.
            int x0 = std::clamp(static_cast<int>(std::floor(sx)), 0, p.width - 1),
                y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, p.height - 1);
            // In the last column or row the neighbour is the pixel itself, which keeps the reads
            // inside the picture.
            int x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
            float fx = std::clamp(sx - x0, 0.0f, 1.0f), fy = std::clamp(sy - y0, 0.0f, 1.0f);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) { return static_cast<float>(p.rgba[(static_cast<size_t>(py) * p.width + px) * 4 + c]); };
                float v = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                out[(static_cast<size_t>(y) * size + x) * 4 + c] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 255.0f)));
            }
        }
    return out;
}

bool writePng(const std::string& file, const std::vector<unsigned char>& rgba, int size) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero, so ok
    // turns false and control goes to the cleanup. Create no objects with destructors in the block
    // below, since the jump would skip them.
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Rows are packed without padding, size * 4 bytes each, as resample lays them out.
        for (int y = 0; y < size; ++y) png_write_row(png, rgba.data() + static_cast<size_t>(y) * size * 4);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed even when ok is false. Its result counts
    // because buffered bytes may only fail to reach the disk here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file = argc >= 2 ? argv[1] : "";
    bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    // An SVG takes no size, a PNG needs one. With no arguments file is empty, svg is false and the
    // count of 1 leads to the usage text.
    if (argc != (svg ? 2 : 3)) {
        std::fprintf(stderr, "usage: hollyvane-icon FILE.png SIZE | hollyvane-icon FILE.svg\n");
        return 2;
    }
    if (svg) {
        std::ofstream out(file, std::ios::binary);
        out << hv::starIconSvg();
        // Flushing before the test brings out late write errors; a file that could not be opened
        // fails here too.
        if (!out.flush()) {
            std::fprintf(stderr, "hollyvane-icon: cannot write %s\n", file.c_str());
            return 1;
        }
        return 0;
    }
    int size = std::atoi(argv[2]);
    // atoi gives 0 for text that is not a number, so this range check refuses that as well.
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "hollyvane-icon: SIZE must be 16 to 1024 pixels\n");
        return 2;
    }
    hv::registerGameComponents(hv::registry());
    hv::PictureRef star = hv::Pictures::get("ui-star");
    if (!star || star->width <= 0 || star->height <= 0) {
        std::fprintf(stderr, "hollyvane-icon: the \"ui-star\" picture is not defined\n");
        return 1;
    }
    // resample reads the rgba field directly, so this call has to come before it even though its
    // result is dropped.
    star->pixels();  // a drawn picture rasterises on first read
    if (!writePng(argv[1], resample(*star, size), size)) {
        std::fprintf(stderr, "hollyvane-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
