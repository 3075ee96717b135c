#pragma once
// Rasterised glyphs packed into texture pages on demand (shelf packing with a pixel of padding).
// A full page opens a new one; when the page limit is reached the atlas starts over (generation()
// changes, so cached layouts know to place their glyphs again) and logs a warning.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;
class Texture2D;

struct GlyphInfo {
    int page = -1;  // -1: nothing to draw (a space)
    Rect uv;        // normalized, v up
    int width = 0, height = 0;
    int bearingX = 0;  // pen to the bitmap's left edge
    int bearingY = 0;  // baseline to the bitmap's top edge (up)
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 8);
    ~GlyphAtlas();

    // The glyph at a pixel size, rasterised on first use; null when FreeType cannot load it.
    const GlyphInfo* Get(const Font& font, uint32_t glyphIndex, int pixelSize);
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return _pages; }
    uint32_t generation() const { return _generation; }
    size_t glyphCount() const { return _glyphs.size(); }
    int pageSize() const { return _pageSize; }
    // Drops every glyph and page.
    void Reset();

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    bool PlaceOn(int pageIndex, int w, int h, int& x, int& y);

    int _pageSize, _maxPages;
    std::vector<std::shared_ptr<Texture2D>> _pages;
    std::vector<Page> _pageState;
    std::unordered_map<uint64_t, GlyphInfo> _glyphs;
    uint32_t _generation = 1;
    bool _warned = false;
};

}  // namespace engine
