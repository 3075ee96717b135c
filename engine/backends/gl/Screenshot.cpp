#include "engine/backends/gl/Screenshot.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Rows are read, filtered and compressed a strip at a time, so a 1080 x 1920 screenshot needs a few
// hundred kilobytes instead of several copies of the screen.
constexpr int kStripBytes = 256 * 1024;

class PngWriter {
public:
    explicit PngWriter(std::FILE* f) : _file(f) {}
    ~PngWriter() {
        if (_started) deflateEnd(&_z);
    }

    bool Begin(int w, int h) {
        static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (std::fwrite(signature, 1, 8, _file) != 8) return false;
        uint8_t ihdr[13] = {};
        Put32(ihdr, static_cast<uint32_t>(w));
        Put32(ihdr + 4, static_cast<uint32_t>(h));
        ihdr[8] = 8;  // bits per channel
        ihdr[9] = 6;  // RGBA
        if (!Chunk("IHDR", ihdr, sizeof ihdr)) return false;
        _row = static_cast<size_t>(w) * 4;
        _previous.assign(_row, 0);
        for (auto& f : _filtered)
            f.resize(_row + 1);
        _out.resize(64 * 1024);
        // A light level: tests wait for their screenshots, and the files stay small enough.
        if (deflateInit(&_z, 3) != Z_OK) return false;
        _started = true;
        _z.next_out = _out.data();
        _z.avail_out = static_cast<uInt>(_out.size());
        return true;
    }

    // One row of RGBA pixels, top to bottom.
    bool Row(const uint8_t* px) {
        // Each of the five filters, keeping the one with the smallest sum of magnitudes. One loop a
        // filter, so the compiler can vectorise them.
        const uint8_t* up = _previous.data();
        const size_t n = _row;
        for (size_t f = 0; f < 5; ++f)
            _filtered[f][0] = static_cast<uint8_t>(f);
        uint8_t* o0 = _filtered[0].data() + 1;
        uint8_t* o1 = _filtered[1].data() + 1;
        uint8_t* o2 = _filtered[2].data() + 1;
        uint8_t* o3 = _filtered[3].data() + 1;
        uint8_t* o4 = _filtered[4].data() + 1;
        std::memcpy(o0, px, n);
        for (size_t i = 0; i < n && i < 4; ++i) {
            o1[i] = px[i];
            o2[i] = static_cast<uint8_t>(px[i] - up[i]);
            o3[i] = static_cast<uint8_t>(px[i] - (up[i] >> 1));
            o4[i] = static_cast<uint8_t>(px[i] - up[i]);  // Paeth of (0, up, 0) is up
        }
        for (size_t i = 4; i < n; ++i)
            o1[i] = static_cast<uint8_t>(px[i] - px[i - 4]);
        for (size_t i = 4; i < n; ++i)
            o2[i] = static_cast<uint8_t>(px[i] - up[i]);
        for (size_t i = 4; i < n; ++i)
            o3[i] = static_cast<uint8_t>(px[i] - ((px[i - 4] + up[i]) >> 1));
        for (size_t i = 4; i < n; ++i)
            o4[i] = static_cast<uint8_t>(px[i] - Paeth(px[i - 4], up[i], up[i - 4]));
        size_t best = 0;
        unsigned long bestCost = ~0ul;
        for (size_t f = 0; f < 5; ++f) {
            const uint8_t* o = _filtered[f].data() + 1;
            unsigned long cost = 0;
            for (size_t i = 0; i < n; ++i)
                cost += static_cast<unsigned long>(std::abs(static_cast<int>(static_cast<int8_t>(o[i]))));
            if (cost < bestCost) {
                bestCost = cost;
                best = f;
            }
        }
        std::memcpy(_previous.data(), px, n);
        return Deflate(_filtered[best].data(), n + 1, Z_NO_FLUSH);
    }

    bool End() {
        if (!Deflate(nullptr, 0, Z_FINISH)) return false;
        return Chunk("IEND", nullptr, 0);
    }

private:
    static void Put32(uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v >> 24);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v);
    }
    static int Paeth(int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        if (pa <= pb && pa <= pc) return a;
        return pb <= pc ? b : c;
    }

    bool Chunk(const char* type, const uint8_t* data, size_t n) {
        uint8_t head[8];
        Put32(head, static_cast<uint32_t>(n));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (n > 0) crc = crc32(crc, data, static_cast<uInt>(n));
        uint8_t tail[4];
        Put32(tail, static_cast<uint32_t>(crc));
        return std::fwrite(head, 1, 8, _file) == 8 && (n == 0 || std::fwrite(data, 1, n, _file) == n) &&
               std::fwrite(tail, 1, 4, _file) == 4;
    }

    bool Deflate(const uint8_t* data, size_t n, int flush) {
        _z.next_in = const_cast<Bytef*>(data);
        _z.avail_in = static_cast<uInt>(n);
        for (;;) {
            const int r = deflate(&_z, flush);
            if (r == Z_STREAM_ERROR) return false;
            if (_z.avail_out == 0 || (flush == Z_FINISH && r == Z_STREAM_END)) {
                const size_t full = _out.size() - _z.avail_out;
                if (full > 0 && !Chunk("IDAT", _out.data(), full)) return false;
                _z.next_out = _out.data();
                _z.avail_out = static_cast<uInt>(_out.size());
            }
            if (flush == Z_FINISH ? r == Z_STREAM_END : (_z.avail_in == 0 && _z.avail_out > 0)) return true;
        }
    }

    std::FILE* _file;
    z_stream _z{};
    bool _started = false;
    size_t _row = 0;
    std::vector<uint8_t> _previous, _out;
    std::vector<uint8_t> _filtered[5];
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
