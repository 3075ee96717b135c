#pragma once
// Text layout: UTF-8 in, glyph quads out. FriBidi gives each character its direction level (Arabic
// and Hebrew run right to left, digits and Latin inside them left to right); characters are shaped
// with HarfBuzz run by run, each run of one level in the first font of the fallback chain that has
// its characters. Lines wrap at spaces and around CJK characters (a word longer than the line breaks
// between any two characters), and each line is then put in visual order. Lines are aligned in the
// rectangle by a TextAnchor; best fit picks the largest whole pixel size that fits. Coordinates have
// the origin at the rectangle's bottom-left corner, y up, in pixels.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UIDrawList.h"

namespace engine {

class Font;

struct TextSettings {
    const Font* font = nullptr;  // null: the library's default
    float fontSize = 36.0f;      // pixels; with best fit, the largest size tried
    TextAnchor alignment = TextAnchor::UpperLeft;
    Vector2 size;  // the rectangle; a width of 0 or less never wraps
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 10.0f;
    float lineSpacing = 1.0f;
    bool rasterize = true;  // off: measure only (no atlas use)
};

struct PlacedGlyph {
    Vector2 min, max;  // the quad
    Rect uv;
    int page = -1;
    const Font* font = nullptr;
    uint32_t glyphIndex = 0;
    uint32_t cluster = 0;  // byte offset of its character in the text
};

struct TextLine {
    uint32_t firstGlyph = 0, glyphCount = 0;
    float width = 0.0f;
    float baseline = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // drawable glyphs only (no spaces)
    std::vector<TextLine> lines;
    float fontSize = 0.0f;         // as used (best fit may lower it)
    Vector2 textSize;              // the block: widest line, first ascender to last descender
    float preferredWidth = 0.0f;   // widest paragraph, unwrapped
    float preferredHeight = 0.0f;  // height at the rectangle's width
    uint32_t atlasGeneration = 0;
    // Characters no font of the chain has (drawn as the font's missing-glyph box), each once.
    std::vector<char32_t> missing;
    void Clear();
};

class TextGenerator {
public:
    TextGenerator();
    ~TextGenerator();
    TextGenerator(const TextGenerator&) = delete;
    TextGenerator& operator=(const TextGenerator&) = delete;

    void Layout(std::string_view utf8, const TextSettings& settings, TextLayout& out);
    // Width and height the text needs (maxWidth 0: unwrapped).
    Vector2 Measure(std::string_view utf8, const Font* font, float fontSize, float lineSpacing = 1.0f,
                    float maxWidth = 0.0f);

private:
    struct Shaped {
        const Font* font;
        uint32_t glyph;
        uint32_t cluster;  // index into _chars
        float advance, xOffset, yOffset;
    };
    struct Char {
        char32_t cp;
        uint32_t byte;
        uint8_t level;  // bidi embedding level: odd is right to left
    };
    void LayoutOnce(std::string_view utf8, const TextSettings& settings, TextLayout& out);
    void Decode(std::string_view utf8);
    void ResolveLevels();
    void Shape(const Font& primary, std::vector<char32_t>* missing);
    bool BreakBefore(uint32_t k, uint32_t lineStart) const;
    // _visual = the glyphs [first, last) in the order they are drawn, left to right.
    void VisualOrder(uint32_t first, uint32_t last);
    void ReportMissing(char32_t c);
    // Lines at a size; returns the block height and fills _lineBreaks.
    float Break(const Font& primary, float px, float width, bool wrap, float lineSpacing, float* widest);
    struct LineSpan {
        uint32_t first, end;  // into _shaped
        uint32_t last;        // end without the trailing spaces
        float width;
    };
    std::vector<Char> _chars;
    std::vector<Shaped> _shaped;
    std::vector<LineSpan> _lines;
    std::vector<uint32_t> _hbScratch;
    std::vector<uint32_t> _bidiTypes, _bidiBrackets;
    std::vector<int8_t> _bidiLevels;
    std::vector<uint32_t> _visual;
    std::vector<char32_t> _reported;
    struct HbBuffer;
    HbBuffer* _buffer;
};

}  // namespace engine
