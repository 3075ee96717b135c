/*
 * Turns glyphs into alpha bitmaps on shared texture pages and remembers where each one lies. Get
 * answers from the cache or has FreeType render the glyph, finds room through Place and PlaceOn,
 * copies the coverage and stores the texture rectangle. When no page has room left and no new one
 * is allowed, Reset empties everything and raises the generation, which makes earlier GlyphInfo
 * pointers and coordinates invalid.
 */
#include "engine/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/text/FontInternal.h"

namespace engine {
namespace {
// Empty border on each side, so that linear filtering does not pick up a neighbouring glyph.
constexpr int kPadding = 1;
// Font id in the top 16 bits, pixel size in the next 16, glyph index in the low 32: font 2, size
// 32, glyph 5 give 0x0002002000000005.
uint64_t Key(const Font& f, uint32_t glyph, int px) {
    return (static_cast<uint64_t>(f.id()) << 48) | (static_cast<uint64_t>(px & 0xffff) << 32) | glyph;
}
}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : _pageSize(std::max(64, pageSize)), _maxPages(std::max(1, maxPages)) {}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Reset() {
    _pages.clear();
    _pageState.clear();
    _glyphs.clear();
    ++_generation;
}

bool GlyphAtlas::PlaceOn(int pageIndex, int w, int h, int& x, int& y) {
    Page& p = _pageState[static_cast<size_t>(pageIndex)];
    // The lowest shelf that holds it without wasting much height.
    Shelf* best = nullptr;
    for (Shelf& s : p.shelves) {
        // A shelf may be a third plus 2 pixels taller than the box: height 20 accepts shelves from
        // 20 to 28.
        if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w <= _pageSize) {
            if (!best || s.height < best->height) best = &s;
        }
    }
    // A new shelf takes exactly the height of its first box and starts below the previous one.
    if (!best && p.nextY + h <= _pageSize) {
        p.shelves.push_back({p.nextY, h, 0});
        p.nextY += h;
        best = &p.shelves.back();
    }
    if (!best) return false;
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    for (int i = 0; i < static_cast<int>(_pages.size()); ++i) {
        if (PlaceOn(i, w, h, x, y)) {
            page = i;
            return true;
        }
    }
    // The caller decides what a full atlas means; nothing is dropped here.
    if (static_cast<int>(_pages.size()) >= _maxPages) return false;
    auto tex = std::make_shared<Texture2D>(_pageSize, _pageSize, "GlyphPage" + std::to_string(_pages.size()));
    // White with zero coverage: the shader takes the alpha.
    for (size_t i = 3; i < tex->pixels().size(); i += 4)
        tex->pixels()[i] = 0;
    tex->linearFilter = true;
    tex->mipmaps = false;
    // _pages and _pageState share their indices and must grow together.
    _pages.push_back(tex);
    _pageState.emplace_back();
    page = static_cast<int>(_pages.size()) - 1;
    return PlaceOn(page, w, h, x, y);
}

const GlyphInfo* GlyphAtlas::Get(const Font& font, uint32_t glyphIndex, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    uint64_t key = Key(font, glyphIndex, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;

    Font::Impl& fi = font.impl();
    // A face holds one size at a time, so it is set only when it differs from the last one used.
    if (fi.pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(fi.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
        fi.pixelSize = pixelSize;
    }
    if (FT_Load_Glyph(fi.face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
    FT_GlyphSlot slot = fi.face->glyph;
    // Works on the outline, so it has to come before rendering.
    if (font.syntheticBold()) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    const FT_Bitmap& bm = slot->bitmap;

    GlyphInfo info;
    info.bearingX = slot->bitmap_left;
    info.bearingY = slot->bitmap_top;
    info.width = static_cast<int>(bm.width);
    info.height = static_cast<int>(bm.rows);
    // Cached with page -1, so a space is not rendered again on each request.
    if (info.width == 0 || info.height == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        info.width = info.height = 0;
        return &_glyphs.emplace(key, info).first->second;
    }
    int w = info.width + kPadding * 2, h = info.height + kPadding * 2;
    // Without this test a box larger than a page would empty the atlas and still find no place.
    if (w > _pageSize || h > _pageSize) return nullptr;
    int page = 0, x = 0, y = 0;
    if (!Place(w, h, page, x, y)) {
        if (!_warned) {
            _warned = true;
            Log::Warning("Text: glyph atlas full (" + std::to_string(_maxPages) + " pages); starting over");
        }
        Reset();
        if (!Place(w, h, page, x, y)) return nullptr;
        // The bitmap lives in the slot still; FreeType state is unchanged by the reset.
    }
    Texture2D& tex = *_pages[static_cast<size_t>(page)];
    auto& px = tex.pixels();
    int pitch = bm.pitch;
    for (int row = 0; row < info.height; ++row) {
        // With a negative pitch the rows are read from the far end of the buffer, so row 0 is the
        // top one either way.
        const unsigned char* src =
            pitch >= 0 ? bm.buffer + row * pitch : bm.buffer + (info.height - 1 - row) * (-pitch);
        // Four bytes per pixel, alpha last: on a 1024 page a box at 0,0 starts at (1 * 1024 + 1) *
        // 4 = 4100, and its first alpha byte is 4103.
        size_t dst = (static_cast<size_t>(y + kPadding + row) * static_cast<size_t>(_pageSize) +
                      static_cast<size_t>(x + kPadding)) *
                     4;
        for (int col = 0; col < info.width; ++col)
            px[dst + static_cast<size_t>(col) * 4 + 3] = src[col];
    }
    tex.MarkChanged();
    float s = static_cast<float>(_pageSize);
    float u0 = static_cast<float>(x + kPadding) / s;
    float u1 = static_cast<float>(x + kPadding + info.width) / s;
    // Rows run down the texture; v runs up.
    float vTop = 1.0f - static_cast<float>(y + kPadding) / s;
    // A glyph 14 high in a box at y 0 of a 1024 page spans v from 1 - 15/1024 to 1 - 1/1024,
    // without the padding.
    float vBottom = 1.0f - static_cast<float>(y + kPadding + info.height) / s;
    info.uv = Rect(u0, vBottom, u1 - u0, vTop - vBottom);
    info.page = page;
    return &_glyphs.emplace(key, info).first->second;
}

}  // namespace engine
