#include "engine/text/TextLayout.h"

#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/text/Font.h"
#include "engine/text/FontInternal.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

struct TextGenerator::HbBuffer {
    hb_buffer_t* buffer = hb_buffer_create();
    ~HbBuffer() { hb_buffer_destroy(buffer); }
};

namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool IsSpace(char32_t c) {
    return c == U' ' || c == 0x00A0 || c == 0x3000;
}
}  // namespace

void TextLayout::Clear() {
    glyphs.clear();
    lines.clear();
    fontSize = 0.0f;
    textSize = {};
    preferredWidth = preferredHeight = 0.0f;
}

TextGenerator::TextGenerator() : _buffer(new HbBuffer) {}
TextGenerator::~TextGenerator() {
    delete _buffer;
}

void TextGenerator::Decode(std::string_view s) {
    _chars.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        uint32_t start = static_cast<uint32_t>(i);
        char32_t cp = kReplacement;
        const size_t decoded = DecodeUtf8(s.substr(i), cp);
        // Each byte of an invalid sequence shows as one replacement character.
        const size_t len = decoded == 0 ? 1 : decoded;
        if (decoded == 0) cp = kReplacement;
        i += len;
        if (cp == U'\r') {
            if (i < n && s[i] == '\n') continue;  // CR LF is one line break
            cp = U'\n';
        }
        if (cp == U'\t') cp = U' ';
        // Other control characters draw nothing.
        if (cp != U'\n' && (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))) continue;
        _chars.push_back({cp, start});
    }
}

void TextGenerator::Shape(const Font& primary, float) {
    _shaped.clear();
    hb_buffer_t* buf = _buffer->buffer;
    size_t i = 0, n = _chars.size();
    while (i < n) {
        if (_chars[i].cp == U'\n') {
            _shaped.push_back({nullptr, 0, static_cast<uint32_t>(i), 0, 0, 0});
            ++i;
            continue;
        }
        // A run: characters drawn by the same font; spaces stay with the run they are in.
        const Font* font = primary.FontFor(_chars[i].cp);
        size_t end = i + 1;
        while (end < n && _chars[end].cp != U'\n') {
            char32_t c = _chars[end].cp;
            const Font* f = (IsSpace(c) && font->HasGlyph(c)) ? font : primary.FontFor(c);
            if (f != font) break;
            ++end;
        }
        _hbScratch.clear();
        for (size_t k = i; k < end; ++k)
            _hbScratch.push_back(static_cast<uint32_t>(_chars[k].cp));
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf32(buf, _hbScratch.data(), static_cast<int>(_hbScratch.size()), 0,
                            static_cast<int>(_hbScratch.size()));
        hb_buffer_guess_segment_properties(buf);
        hb_shape(font->impl().hb, buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        float em = 1.0f / static_cast<float>(font->unitsPerEm());
        for (unsigned g = 0; g < count; ++g) {
            _shaped.push_back({font, info[g].codepoint, static_cast<uint32_t>(i + info[g].cluster),
                               static_cast<float>(pos[g].x_advance) * em,
                               static_cast<float>(pos[g].x_offset) * em,
                               static_cast<float>(pos[g].y_offset) * em});
        }
        i = end;
    }
}

float TextGenerator::Break(const Font& primary, float px, float width, bool wrap, float lineSpacing,
                           float* widest) {
    _lines.clear();
    if (widest) *widest = 0.0f;
    if (_shaped.empty()) return 0.0f;
    bool wrapping = wrap && width > 0.0f;
    auto space = [&](uint32_t k) { return IsSpace(_chars[_shaped[k].cluster].cp); };
    auto close = [&](uint32_t first, uint32_t end) {
        uint32_t last = end;
        while (last > first && space(last - 1))
            --last;
        float w = 0.0f;
        for (uint32_t k = first; k < last; ++k)
            w += _shaped[k].advance * px;
        _lines.push_back({first, end, w});
    };
    uint32_t n = static_cast<uint32_t>(_shaped.size());
    uint32_t lineStart = 0;
    int64_t lastBreak = -1;
    float pen = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const Shaped& s = _shaped[i];
        if (!s.font) {
            close(lineStart, i);
            lineStart = i + 1;
            pen = 0.0f;
            lastBreak = -1;
            continue;
        }
        float adv = s.advance * px;
        bool isSpace = space(i);
        while (wrapping && !isSpace && pen + adv > width + 0.01f && i > lineStart) {
            if (lastBreak > static_cast<int64_t>(lineStart)) {
                close(lineStart, static_cast<uint32_t>(lastBreak));
                lineStart = static_cast<uint32_t>(lastBreak);
                pen = 0.0f;
                for (uint32_t k = lineStart; k < i; ++k)
                    pen += _shaped[k].advance * px;
            } else {
                close(lineStart, i);
                lineStart = i;
                pen = 0.0f;
            }
            lastBreak = -1;
        }
        pen += adv;
        if (isSpace) lastBreak = i + 1;
    }
    close(lineStart, n);
    float w = 0.0f;
    for (const LineSpan& l : _lines)
        w = std::max(w, l.width);
    if (widest) *widest = w;
    float lineH = primary.LineHeight(px) * lineSpacing;
    return primary.Ascender(px) - primary.Descender(px) + static_cast<float>(_lines.size() - 1) * lineH;
}

void TextGenerator::Layout(std::string_view utf8, const TextSettings& st, TextLayout& out) {
    // A full atlas starts over mid-layout; the glyphs placed before then must be placed again.
    uint32_t before = FontLibrary::Get().atlas().generation();
    LayoutOnce(utf8, st, out);
    if (st.rasterize && out.atlasGeneration != before) LayoutOnce(utf8, st, out);
}

void TextGenerator::LayoutOnce(std::string_view utf8, const TextSettings& st, TextLayout& out) {
    out.Clear();
    const Font* font = st.font ? st.font : FontLibrary::Get().GetFont();
    if (!font) return;
    GlyphAtlas& atlas = FontLibrary::Get().atlas();
    out.atlasGeneration = atlas.generation();
    Decode(utf8);
    Shape(*font, 0.0f);

    float maxPx = std::max(1.0f, std::round(st.fontSize));
    float width = st.size.x, height = st.size.y;
    Break(*font, maxPx, 0.0f, false, st.lineSpacing, &out.preferredWidth);
    float widest = 0.0f;
    out.preferredHeight = Break(*font, maxPx, width, st.wrap, st.lineSpacing, &widest);

    float px = maxPx;
    if (st.bestFit && width > 0.0f && height > 0.0f) {
        // The largest whole size whose block fits the rectangle.
        int lo = static_cast<int>(std::max(1.0f, std::round(std::min(st.minFontSize, maxPx))));
        int hi = static_cast<int>(maxPx);
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            float w = 0.0f;
            float h = Break(*font, static_cast<float>(mid), width, st.wrap, st.lineSpacing, &w);
            if (h <= height + 0.5f && w <= width + 0.5f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        px = static_cast<float>(best);
    }
    float blockH = Break(*font, px, width, st.wrap, st.lineSpacing, &widest);
    out.fontSize = px;
    out.textSize = {widest, blockH};

    float lineH = font->LineHeight(px) * st.lineSpacing;
    float asc = font->Ascender(px);
    int a = static_cast<int>(st.alignment);
    int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
    float top = row == 0 ? height : (row == 1 ? (height + blockH) * 0.5f : blockH);
    int px_i = static_cast<int>(px);
    for (size_t li = 0; li < _lines.size(); ++li) {
        const LineSpan& l = _lines[li];
        float baseline = top - asc - static_cast<float>(li) * lineH;
        float x = column == 0 ? 0.0f : (column == 1 ? (width - l.width) * 0.5f : width - l.width);
        if (st.rasterize) {
            baseline = std::round(baseline);
            x = std::round(x);
        }
        TextLine line;
        line.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
        line.width = l.width;
        line.baseline = baseline;
        float pen = x;
        for (uint32_t k = l.first; k < l.end; ++k) {
            const Shaped& s = _shaped[k];
            if (!s.font) continue;
            PlacedGlyph g;
            g.font = s.font;
            g.glyphIndex = s.glyph;
            g.cluster = _chars[s.cluster].byte;
            float gx = pen + s.xOffset * px, gy = baseline + s.yOffset * px;
            pen += s.advance * px;
            if (IsSpace(_chars[s.cluster].cp)) continue;
            if (st.rasterize) {
                const GlyphInfo* info = atlas.Get(*s.font, s.glyph, px_i);
                if (!info || info->page < 0) continue;
                float ox = std::round(gx) + static_cast<float>(info->bearingX);
                float oy = std::round(gy) + static_cast<float>(info->bearingY);
                g.min = {ox, oy - static_cast<float>(info->height)};
                g.max = {ox + static_cast<float>(info->width), oy};
                g.uv = info->uv;
                g.page = info->page;
            } else {
                g.min = {gx, gy + font->Descender(px)};
                g.max = {gx + s.advance * px, gy + asc};
            }
            out.glyphs.push_back(g);
        }
        line.glyphCount = static_cast<uint32_t>(out.glyphs.size()) - line.firstGlyph;
        out.lines.push_back(line);
    }
    // Rasterising may have started the atlas over; the layout then belongs to the new generation.
    out.atlasGeneration = atlas.generation();
}

Vector2 TextGenerator::Measure(std::string_view utf8, const Font* font, float fontSize, float lineSpacing,
                               float maxWidth) {
    if (!font) font = FontLibrary::Get().GetFont();
    if (!font) return {};
    Decode(utf8);
    Shape(*font, 0.0f);
    float px = std::max(1.0f, std::round(fontSize));
    float widest = 0.0f;
    float h = Break(*font, px, maxWidth, maxWidth > 0.0f, lineSpacing, &widest);
    return {widest, h};
}

}  // namespace engine
