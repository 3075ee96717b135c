#include "engine/backends/gl/Screenshot.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Rows are read a strip at a time and handed to libpng's row writer, which filters and compresses
// as they come: a 1080 x 1920 screenshot needs a few hundred kilobytes instead of several copies
// of the screen.
constexpr int kStripBytes = 256 * 1024;

// libpng reports errors by a long jump: each call into it sets the jump point, in functions that
// hold nothing that needs destroying.
class PngWriter {
public:
    explicit PngWriter(std::FILE* f) : _file(f) {}
    ~PngWriter() {
        if (_png) png_destroy_write_struct(&_png, _info ? &_info : nullptr);
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool Begin(int w, int h) {
        _png =
            png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &PngWriter::OnError, &PngWriter::OnWarning);
        if (!_png) return false;
        _info = png_create_info_struct(_png);
        if (!_info) return false;
        if (setjmp(png_jmpbuf(_png))) return false;
        png_init_io(_png, _file);
        // A light level: tests wait for their screenshots, and the files stay small enough.
        png_set_compression_level(_png, 3);
        png_set_IHDR(_png, _info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(_png, _info);
        return true;
    }

    // One row of RGBA pixels, top to bottom.
    bool Row(const uint8_t* px) {
        if (setjmp(png_jmpbuf(_png))) return false;
        png_write_row(_png, px);
        return true;
    }

    bool End() {
        if (setjmp(png_jmpbuf(_png))) return false;
        png_write_end(_png, nullptr);
        return true;
    }

    const char* error() const { return _error; }

private:
    static void OnError(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngWriter*>(png_get_error_ptr(png));
        if (self && message) std::snprintf(self->_error, sizeof self->_error, "%s", message);
        png_longjmp(png, 1);
    }
    static void OnWarning(png_structp, png_const_charp) {}

    std::FILE* _file;
    png_structp _png = nullptr;
    png_infop _info = nullptr;
    char _error[128] = {};
};

// Writes the PNG from `rows(first, count, out)`, which fills `count` rows from row `first` (top to
// bottom) into `out`.
template <class RowSource>
bool WriteRows(int w, int h, const RowSource& rows, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (w <= 0 || h <= 0) return fail("nothing to write to '" + path + "'");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail("cannot write '" + path + "'");
    const size_t row = static_cast<size_t>(w) * 4;
    const int strip = std::clamp(static_cast<int>(kStripBytes / row), 1, h);
    std::vector<uint8_t> buffer(row * static_cast<size_t>(strip));
    bool ok = true;
    {
        PngWriter png(f);
        ok = png.Begin(w, h);
        for (int y = 0; ok && y < h; y += strip) {
            const int n = std::min(strip, h - y);
            if (!rows(y, n, buffer.data())) {
                std::fclose(f);
                std::remove(path.c_str());
                return fail("the screen could not be read back");
            }
            for (int k = 0; ok && k < n; ++k)
                ok = png.Row(&buffer[static_cast<size_t>(k) * row]);
        }
        ok = ok && png.End();
        if (!ok && png.error()[0]) {
            std::fclose(f);
            std::remove(path.c_str());
            return fail("cannot write '" + path + "': " + png.error());
        }
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(path.c_str());
        return fail("cannot write '" + path + "'");
    }
    return true;
}

}  // namespace

bool Screenshot::Capture(IRenderBackend& backend, Texture2D& out) {
    return backend.ReadPixels(nullptr, out);
}

bool Screenshot::Capture(IRenderBackend& backend, const RenderTexture& target, Texture2D& out) {
    return backend.ReadPixels(&target, out);
}

bool Screenshot::WritePng(const Texture2D& image, const std::string& path, std::string* error) {
    // Rows are stored top to bottom, as PNG wants them.
    const size_t row = static_cast<size_t>(image.width()) * 4;
    const auto& px = image.pixels();
    return WriteRows(
        image.width(), image.height(),
        [&](int first, int count, uint8_t* out) {
            std::memcpy(out, &px[static_cast<size_t>(first) * row], row * static_cast<size_t>(count));
            return true;
        },
        path, error);
}

bool Screenshot::CaptureToPng(IRenderBackend& backend, const std::string& path, std::string* error) {
    if (auto* gl = dynamic_cast<GLRenderer*>(&backend)) {
        return WriteRows(
            gl->screenWidth(), gl->screenHeight(),
            [gl](int first, int count, uint8_t* out) { return gl->ReadScreenRows(first, count, out); }, path,
            error);
    }
    Texture2D shot(1, 1, "Screenshot");
    if (!Capture(backend, shot)) {
        if (error) *error = "the screen could not be read back";
        return false;
    }
    return WritePng(shot, path, error);
}

}  // namespace engine
