// Decoding downloaded image data. The input is untrusted: signatures are
// checked first, sizes are limited before any pixel buffer is made, and the
// libraries' errors come back here instead of ending the process.
#include "platform/ImageDecode.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>

#include "engine/http/ImageCodec.h"

namespace hv {

namespace {

bool sizeAllowed(size_t w, size_t h) { return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels; }

bool decodePng(const std::string& data, int& w, int& h, std::vector<uint8_t>& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data.data(), data.size())) return false;
    if (!sizeAllowed(img.width, img.height)) {
        png_image_free(&img);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    out.swap(px);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(e->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool decodeJpegInto(const std::string& data, int& w, int& h, std::vector<uint8_t>* out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 || !sizeAllowed(cinfo.output_width, cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
    out->resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->data() + stride * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    // A truncated stream reads as grey with a warning: treat warnings as failure.
    bool clean = cinfo.output_scanline == cinfo.output_height && err.mgr.num_warnings == 0;
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    if (clean) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return clean;
}

}  // namespace

bool loadImage(Picture& into, const std::string& data) {
    static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    bool ok = false;
    if (data.size() >= 8 && std::memcmp(data.data(), pngSig, 8) == 0)
        ok = decodePng(data, w, h, px);
    else if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xFF && static_cast<unsigned char>(data[1]) == 0xD8 &&
             static_cast<unsigned char>(data[2]) == 0xFF)
        ok = decodeJpegInto(data, w, h, &px);
    if (!ok) return false;
    into.width = w;
    into.height = h;
    into.rgba.swap(px);
    ++into.version;
    // The encoded image is a fraction of its pixels: kept, it can give them
    // back after a renderer has dropped them.
    into.draw = nullptr;
    into.redraw = [kept = std::make_shared<const std::string>(data)](Picture& p) {
        int kw = 0, kh = 0;
        std::vector<uint8_t> again;
        bool png = kept->size() >= 8 && std::memcmp(kept->data(), pngSig, 8) == 0;
        if ((png ? decodePng(*kept, kw, kh, again) : decodeJpegInto(*kept, kw, kh, &again)) && kw == p.width && kh == p.height)
            p.rgba.swap(again);
    };
    return true;
}

std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return "";
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_RGBA;
    img.flags = PNG_IMAGE_FLAG_FAST;  // drawn pictures: speed over a few bytes
    // One pass into room for the largest the picture can take.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(img);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr)) return "";
    out.resize(size);
    return out;
}

}  // namespace hv
