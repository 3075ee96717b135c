/*
 * Turns UTF-8 text into positioned glyphs and measures it. Decode makes characters with byte
 * offsets and direction levels, Shape turns them into glyphs with advances in fractions of an em,
 * Break cuts these into lines at a given size, and LayoutOnce aligns the lines and places the
 * glyphs, taking bitmaps from the atlas if asked. The steps share the generator's scratch vectors,
 * so they must run in this order, and each Layout or Measure call overwrites the results of the
 * one before. Since shaping does not depend on size, Break can be repeated cheaply for other
 * sizes.
 */
#include "engine/text/TextLayout.h"

#ifndef PD_TEXT_NO_BIDI
#include <fribidi.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/text/Font.h"
#include "engine/text/FontInternal.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

// One HarfBuzz buffer, emptied and refilled for each run instead of allocated anew.
struct TextGenerator::HbBuffer {
    hb_buffer_t* buffer = hb_buffer_create();
    ~HbBuffer() { hb_buffer_destroy(buffer); }
};

#ifndef PD_TEXT_NO_BIDI
// The scratch vectors are handed to FriBidi as its own arrays, the levels through a
// reinterpret_cast, so the element types have to agree.
static_assert(std::is_same_v<FriBidiCharType, uint32_t> && std::is_same_v<FriBidiBracketType, uint32_t> &&
              sizeof(FriBidiLevel) == sizeof(int8_t));
#endif

namespace {
constexpr char32_t kReplacement = 0xFFFD;
// The no-break space counts as well: it is trimmed at a line's end and not drawn like the others,
// while BreakBefore keeps lines from breaking beside it.
bool IsSpace(char32_t c) {
    return c == U' ' || c == 0x00A0 || c == 0x3000;
}
// Scripts written without spaces between words: a line may break around any of their characters.
bool IsCjk(char32_t c) {
    // The first range also contains the ideographic space 0x3000; BreakBefore tests for spaces
    // before it asks this.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}
// Characters a line must not start with (closing marks, small kana, the long vowel mark).
bool NoLineStart(char32_t c) {
    // The ASCII marks matter next to CJK characters; between two Latin letters BreakBefore allows
    // no break anyway.
    switch (c) {
        case U'、':
        case U'。':
        case U'，':
        case U'．':
        case U'！':
        case U'？':
        case U'：':
        case U'；':
        case U'」':
        case U'』':
        case U'）':
        case U'】':
        case U'〉':
        case U'》':
        case U'ー':
        case U'・':
        case U'ぁ':
        case U'ぃ':
        case U'ぅ':
        case U'ぇ':
        case U'ぉ':
        case U'っ':
        case U'ゃ':
        case U'ゅ':
        case U'ょ':
        case U'ァ':
        case U'ィ':
        case U'ゥ':
        case U'ェ':
        case U'ォ':
        case U'ッ':
        case U'ャ':
        case U'ュ':
        case U'ョ':
        case U'!':
        case U'?':
        case U'.':
        case U',':
        case U':':
        case U';':
        case U')':
        case U'…':
            return true;
        default:
            return false;
    }
}
// Characters a line must not end with (opening marks).
bool NoLineEnd(char32_t c) {
    return c == U'「' || c == U'『' || c == U'（' || c == U'【' || c == U'〈' || c == U'《' || c == U'(';
}
// Covers direction marks and embedding controls as well as letters. A match too many only costs a
// FriBidi pass, while a missed character would leave its text at level 0. Unused when the build
// has no FriBidi.
[[maybe_unused]] bool MayBeRtl(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}
std::string CodePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}
}  // namespace

// Leaves atlasGeneration as it is; LayoutOnce sets it once it has a font.
void TextLayout::Clear() {
    glyphs.clear();
    lines.clear();
    fontSize = 0.0f;
    textSize = {};
    preferredWidth = preferredHeight = 0.0f;
    missing.clear();
}

// A raw pointer with new and delete, as HbBuffer is complete only in this source.
TextGenerator::TextGenerator() : _buffer(new HbBuffer) {}
TextGenerator::~TextGenerator() {
    delete _buffer;
}

// Each character keeps the byte where it starts, which later becomes the cluster of its placed
// glyph. "a\r\nb" gives a at 0, a line break at 2 and b at 3.
void TextGenerator::Decode(std::string_view s) {
    _chars.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        uint32_t start = static_cast<uint32_t>(i);
        char32_t cp = kReplacement;
        const size_t decoded = DecodeUtf8(s.substr(i), cp);
        // Each byte of an invalid sequence shows as one replacement character.
        const size_t len = decoded == 0 ? 1 : decoded;
        // Set again, so the result does not depend on what a failed decode left in cp.
        if (decoded == 0) cp = kReplacement;
        i += len;
        if (cp == U'\r') {
            if (i < n && s[i] == '\n') continue;  // CR LF is one line break
            cp = U'\n';
        }
        if (cp == U'\t') cp = U' ';
        // Other control characters draw nothing.
        if (cp != U'\n' && (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))) continue;
        _chars.push_back({cp, start, 0});
    }
    ResolveLevels();
}

// Gives each character its embedding level, where odd means right to left. Three Latin letters, a
// space and three Hebrew letters get 0 0 0 0 1 1 1. Decode has already set each level to 0, so
// returning early leaves plain left-to-right text.
void TextGenerator::ResolveLevels() {
#ifdef PD_TEXT_NO_BIDI
    return;
#else
    // Text without right-to-left characters stays at level 0; FriBidi is not needed for it.
    bool any = false;
    for (const Char& c : _chars)
        if (MayBeRtl(c.cp)) any = true;
    if (!any) return;
    size_t start = 0, n = _chars.size();
    while (start < n) {
        size_t end = start;
        while (end < n && _chars[end].cp != U'\n')
            ++end;
        // Each line of the text is a paragraph with its own direction, taken from its first letter.
        const auto len = static_cast<FriBidiStrIndex>(end - start);
        // Empty lines have nothing to resolve.
        if (len > 0) {
            _hbScratch.clear();
            for (size_t k = start; k < end; ++k)
                _hbScratch.push_back(static_cast<uint32_t>(_chars[k].cp));
            _bidiTypes.resize(static_cast<size_t>(len));
            _bidiBrackets.resize(static_cast<size_t>(len));
            _bidiLevels.resize(static_cast<size_t>(len));
            fribidi_get_bidi_types(_hbScratch.data(), len, _bidiTypes.data());
            // Icons (private use) count as left to right by default, which would turn an Arabic
            // label that starts with one into a left-to-right line; they are neutral here.
            for (size_t k = 0; k < static_cast<size_t>(len); ++k)
                if (_hbScratch[k] >= 0xE000 && _hbScratch[k] <= 0xF8FF) _bidiTypes[k] = FRIBIDI_TYPE_ON;
            // Reads the character types, so it must follow the change that makes icons neutral.
            fribidi_get_bracket_types(_hbScratch.data(), len, _bidiTypes.data(), _bidiBrackets.data());
            FriBidiParType dir = FRIBIDI_PAR_ON;
            auto* levels = reinterpret_cast<FriBidiLevel*>(_bidiLevels.data());
            // FriBidi returns 0 on failure; the line then stays at level 0.
            if (fribidi_get_par_embedding_levels_ex(_bidiTypes.data(), _bidiBrackets.data(), len, &dir,
                                                    levels) != 0) {
                for (size_t k = start; k < end; ++k)
                    _chars[k].level = static_cast<uint8_t>(std::max<int>(0, _bidiLevels[k - start]));
            }
        }
        // Steps over the line break, which keeps level 0.
        start = end + 1;
    }
#endif
}

// Fills _shaped from _chars in logical order. An entry with a null font marks a line break, and
// the cluster of each entry is an index into _chars.
void TextGenerator::Shape(const Font& primary, std::vector<char32_t>* missing) {
    _shaped.clear();
    hb_buffer_t* buf = _buffer->buffer;
    const std::string& tag = FontLibrary::Get().language();
    hb_language_t language = tag.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(tag.c_str(), -1);
    size_t i = 0, n = _chars.size();
    while (i < n) {
        if (_chars[i].cp == U'\n') {
            _shaped.push_back({nullptr, 0, static_cast<uint32_t>(i), 0, 0, 0});
            ++i;
            continue;
        }
        // A run: characters of one direction level drawn by the same font; spaces stay with the
        // run they are in.
        const Font* font = primary.FontFor(_chars[i].cp);
        const uint8_t level = _chars[i].level;
        size_t end = i + 1;
        while (end < n && _chars[end].cp != U'\n' && _chars[end].level == level) {
            char32_t c = _chars[end].cp;
            // Looking a space up by itself could give another font and split a phrase set in a
            // fallback font at each gap.
            const Font* f = (IsSpace(c) && font->HasGlyph(c)) ? font : primary.FontFor(c);
            if (f != font) break;
            ++end;
        }
        if (missing) {
            // FontFor returns a font without the character only when no fallback has it, so a lack
            // here is a lack everywhere. Invisible controls and variation selectors are not
            // reported.
            for (size_t k = i; k < end; ++k) {
                char32_t c = _chars[k].cp;
                const bool ignorable = (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
                                       (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) ||
                                       c == 0xFEFF;
                if (!ignorable && !font->HasGlyph(c) &&
                    std::find(missing->begin(), missing->end(), c) == missing->end())
                    missing->push_back(c);
            }
        }
        _hbScratch.clear();
        for (size_t k = i; k < end; ++k)
            _hbScratch.push_back(static_cast<uint32_t>(_chars[k].cp));
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf32(buf, _hbScratch.data(), static_cast<int>(_hbScratch.size()), 0,
                            static_cast<int>(_hbScratch.size()));
        // Direction and language are set before the guess below, which fills in only what is still
        // unset, such as the script.
        hb_buffer_set_direction(buf, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        if (language != HB_LANGUAGE_INVALID) hb_buffer_set_language(buf, language);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(font->impl().hb, buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        // Positions come in font units, as the HarfBuzz scale equals the units per em. An advance
        // of 1024 with 2048 units per em becomes 0.5, which is 10 pixels at size 20.
        float em = 1.0f / static_cast<float>(font->unitsPerEm());
        const size_t runStart = _shaped.size();
        for (unsigned g = 0; g < count; ++g) {
            // HarfBuzz counts clusters from the start of the run: cluster 2 in a run that begins
            // at character 4 is character 6.
            _shaped.push_back({font, info[g].codepoint, static_cast<uint32_t>(i + info[g].cluster),
                               static_cast<float>(pos[g].x_advance) * em,
                               static_cast<float>(pos[g].x_offset) * em,
                               static_cast<float>(pos[g].y_offset) * em});
        }
        // HarfBuzz gives a right-to-left run in visual order; lines are broken in logical order,
        // and putting the line in visual order reverses the run back.
        if (level & 1) std::reverse(_shaped.begin() + static_cast<std::ptrdiff_t>(runStart), _shaped.end());
        i = end;
    }
}

// Whether a line may start at glyph k. In "ab cd" it may at c but not at the space, so spaces stay
// at the end of the line they follow.
bool TextGenerator::BreakBefore(uint32_t k, uint32_t lineStart) const {
    if (k <= lineStart || k >= _shaped.size()) return false;
    const uint32_t here = _shaped[k].cluster, prev = _shaped[k - 1].cluster;
    if (here == prev) return false;  // inside one cluster (a letter and its marks, a ligature)
    const char32_t c = _chars[here].cp, p = _chars[prev].cp;
    if (p == 0x00A0 || c == 0x00A0) return false;  // a no-break space holds its neighbours together
    // Comes before the closing mark test: after a space even a mark such as ")" may start a line.
    if (IsSpace(p)) return true;
    if (IsSpace(c) || NoLineStart(c) || NoLineEnd(p)) return false;
    return IsCjk(c) || IsCjk(p);
}

// Fills _visual with the glyph indices from first to last, excluding last, in left-to-right
// drawing order. Levels 1 1 2 2 1, a number within Hebrew, turn 0 1 2 3 4 into 0 1 3 2 4 at level
// 2 and then into 4 2 3 1 0 at level 1, so the digits 2 and 3 still read forwards.
void TextGenerator::VisualOrder(uint32_t first, uint32_t last) {
    _visual.clear();
    // 255 stands for no odd level; the loop below then does not run and the order stays as it is.
    uint8_t highest = 0, lowestOdd = 255;
    for (uint32_t k = first; k < last; ++k) {
        _visual.push_back(k);
        const uint8_t lv = _chars[_shaped[k].cluster].level;
        highest = std::max(highest, lv);
        if (lv & 1) lowestOdd = std::min(lowestOdd, lv);
    }
    // From the highest level down to the lowest odd one, each stretch at that level or above is
    // reversed.
    auto levelOf = [&](uint32_t v) { return _chars[_shaped[_visual[v]].cluster].level; };
    const auto n = static_cast<uint32_t>(_visual.size());
    for (int lv = highest; lv >= lowestOdd && lv > 0; --lv) {
        uint32_t v = 0;
        while (v < n) {
            if (levelOf(v) < lv) {
                ++v;
                continue;
            }
            uint32_t e = v;
            while (e < n && levelOf(e) >= lv)
                ++e;
            std::reverse(_visual.begin() + v, _visual.begin() + e);
            v = e;
        }
    }
}

// Logs a character once in the generator's lifetime, however many texts contain it.
void TextGenerator::ReportMissing(char32_t c) {
    if (std::find(_reported.begin(), _reported.end(), c) != _reported.end()) return;
    _reported.push_back(c);
    Log::Warning("Text: no installed font has a glyph for " + CodePointName(c));
}

// Fills _lines for one size and returns the height of the block; widest receives the width of the
// longest line without trailing spaces. It only reads _shaped, so it may be called for one size
// after another. Empty text gives no lines and height 0.
float TextGenerator::Break(const Font& primary, float px, float width, bool wrap, float lineSpacing,
                           float* widest) {
    _lines.clear();
    if (widest) *widest = 0.0f;
    if (_shaped.empty()) return 0.0f;
    bool wrapping = wrap && width > 0.0f;
    auto space = [&](uint32_t k) { return IsSpace(_chars[_shaped[k].cluster].cp); };
    // The width is summed up to last, which stops before trailing spaces, so these do not shift
    // centred or right-aligned lines.
    auto close = [&](uint32_t first, uint32_t end) {
        uint32_t last = end;
        while (last > first && space(last - 1))
            --last;
        float w = 0.0f;
        for (uint32_t k = first; k < last; ++k)
            w += _shaped[k].advance * px;
        _lines.push_back({first, end, last, w});
    };
    uint32_t n = static_cast<uint32_t>(_shaped.size());
    uint32_t lineStart = 0;
    // Index of the latest allowed break in the current line, -1 for none; signed and wide enough
    // to hold both.
    int64_t lastBreak = -1;
    float pen = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const Shaped& s = _shaped[i];
        // A line break always closes a line, even an empty one, and text that ends with one gets a
        // further empty line from the close after the loop.
        if (!s.font) {
            close(lineStart, i);
            lineStart = i + 1;
            pen = 0.0f;
            lastBreak = -1;
            continue;
        }
        float adv = s.advance * px;
        bool isSpace = space(i);
        // Noted before the width test, so that a line can also break right before this glyph.
        if (BreakBefore(i, lineStart)) lastBreak = i;
        // Loops because what remains after a break may still be too wide. Requiring i > lineStart
        // leaves at least one glyph on each line, which also ends the loop. With advances of 10
        // and width 50, "aaa bbb" overflows at the second b; the line closes before the first b
        // with width 30, and pen restarts at 10.
        while (wrapping && !isSpace && pen + adv > width + 0.01f && i > lineStart) {
            if (lastBreak > static_cast<int64_t>(lineStart)) {
                close(lineStart, static_cast<uint32_t>(lastBreak));
                lineStart = static_cast<uint32_t>(lastBreak);
                pen = 0.0f;
                // The glyphs between the break and i move to the new line and are measured again.
                for (uint32_t k = lineStart; k < i; ++k)
                    pen += _shaped[k].advance * px;
            } else {
                // No break opportunity: break between characters, never inside a cluster.
                uint32_t at = i;
                // Goes back to the start of the cluster, but keeps one glyph on the old line so
                // that the loop advances.
                while (at > lineStart + 1 && _shaped[at].cluster == _shaped[at - 1].cluster)
                    --at;
                close(lineStart, at);
                lineStart = at;
                pen = 0.0f;
                for (uint32_t k = lineStart; k < i; ++k)
                    pen += _shaped[k].advance * px;
            }
            // The old break lies at or before the new line's start, and no later one was found.
            lastBreak = -1;
        }
        pen += adv;
    }
    close(lineStart, n);
    float w = 0.0f;
    for (const LineSpan& l : _lines)
        w = std::max(w, l.width);
    if (widest) *widest = w;
    float lineH = primary.LineHeight(px) * lineSpacing;
    // Only the distances between baselines are scaled by the spacing. Ascender 24, descender -8
    // and line height 32 with three lines give 32 + 2 * 32 = 96.
    return primary.Ascender(px) - primary.Descender(px) + static_cast<float>(_lines.size() - 1) * lineH;
}

void TextGenerator::Layout(std::string_view utf8, const TextSettings& st, TextLayout& out) {
    // A full atlas starts over mid-layout; the glyphs placed before then must be placed again.
    uint32_t before = FontLibrary::Get().atlas().generation();
    LayoutOnce(utf8, st, out);
    // LayoutOnce stores the generation it ended with, so a difference shows that the atlas was
    // emptied on the way. Without rasterising no glyph was placed there and one pass is enough.
    if (st.rasterize && out.atlasGeneration != before) LayoutOnce(utf8, st, out);
}

void TextGenerator::LayoutOnce(std::string_view utf8, const TextSettings& st, TextLayout& out) {
    out.Clear();
    const Font* font = st.font ? st.font : FontLibrary::Get().GetFont();
    if (!font) return;
    GlyphAtlas& atlas = FontLibrary::Get().atlas();
    // Set early as well, so that a layout without glyphs still carries a current generation.
    out.atlasGeneration = atlas.generation();
    Decode(utf8);
    Shape(*font, &out.missing);
    for (char32_t c : out.missing)
        ReportMissing(c);

    // Whole pixels, at least 1, because the atlas keeps glyphs by whole sizes.
    float maxPx = std::max(1.0f, std::round(st.fontSize));
    float width = st.size.x, height = st.size.y;
    // The preferred width is that of the unwrapped text, the preferred height that of the text
    // wrapped at the given width; both use the full size, even if best fit later picks a smaller
    // one.
    Break(*font, maxPx, 0.0f, false, st.lineSpacing, &out.preferredWidth);
    float widest = 0.0f;
    out.preferredHeight = Break(*font, maxPx, width, st.wrap, st.lineSpacing, &widest);

    float px = maxPx;
    if (st.bestFit && width > 0.0f && height > 0.0f) {
        // The largest whole size whose block fits the rectangle.
        int lo = static_cast<int>(std::max(1.0f, std::round(std::min(st.minFontSize, maxPx))));
        int hi = static_cast<int>(maxPx);
        // Stays at the minimum size when not even that fits.
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            float w = 0.0f;
            float h = Break(*font, static_cast<float>(mid), width, st.wrap, st.lineSpacing, &w);
            // Half a pixel of tolerance. With sizes from 10 to 40 the first try is 25; if it fits
            // the search goes on from 26, otherwise below 25.
            if (h <= height + 0.5f && w <= width + 0.5f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        px = static_cast<float>(best);
    }
    // Needed even when the size is unchanged by the search: _lines holds whatever the last call
    // tried, and the placement below reads it.
    float blockH = Break(*font, px, width, st.wrap, st.lineSpacing, &widest);
    out.fontSize = px;
    out.textSize = {widest, blockH};

    float lineH = font->LineHeight(px) * st.lineSpacing;
    float asc = font->Ascender(px);
    // Alignments count row by row: 5 gives column 2 and row 1, which is right and middle.
    int a = static_cast<int>(st.alignment);
    int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
    // y runs up from the rectangle's lower edge. A block of 40 in a height of 100, set in the
    // middle, has its top at (100 + 40) / 2 = 70 and its bottom at 30.
    float top = row == 0 ? height : (row == 1 ? (height + blockH) * 0.5f : blockH);
    int px_i = static_cast<int>(px);
    for (size_t li = 0; li < _lines.size(); ++li) {
        const LineSpan& l = _lines[li];
        float baseline = top - asc - static_cast<float>(li) * lineH;
        float x = column == 0 ? 0.0f : (column == 1 ? (width - l.width) * 0.5f : width - l.width);
        // Bitmaps are placed on whole pixels, or filtering would blur them.
        if (st.rasterize) {
            baseline = std::round(baseline);
            x = std::round(x);
        }
        TextLine line;
        line.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
        line.width = l.width;
        line.baseline = baseline;
        float pen = x;
        // Trailing spaces lie beyond last and are left out.
        VisualOrder(l.first, l.last);
        for (uint32_t k : _visual) {
            const Shaped& s = _shaped[k];
            if (!s.font) continue;
            PlacedGlyph g;
            g.font = s.font;
            g.glyphIndex = s.glyph;
            g.cluster = _chars[s.cluster].byte;
            // The offset moves only this glyph; the pen goes on by the advance alone.
            float gx = pen + s.xOffset * px, gy = baseline + s.yOffset * px;
            pen += s.advance * px;
            // Skipped only after the pen has moved, so the gap remains.
            if (IsSpace(_chars[s.cluster].cp)) continue;
            if (st.rasterize) {
                // The pointer is used up within this step, because a later Get may reset the
                // atlas.
                const GlyphInfo* info = atlas.Get(*s.font, s.glyph, px_i);
                if (!info || info->page < 0) continue;
                // The bearings lead from the pen to the bitmap's left and top edges; min lies one
                // bitmap height below.
                float ox = std::round(gx) + static_cast<float>(info->bearingX);
                float oy = std::round(gy) + static_cast<float>(info->bearingY);
                g.min = {ox, oy - static_cast<float>(info->height)};
                g.max = {ox + static_cast<float>(info->width), oy};
                g.uv = info->uv;
                g.page = info->page;
            } else {
                // Without bitmaps the box is the advance wide and reaches from descender to
                // ascender.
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

// Width and height as Layout would find them at this size, without placing glyphs or reporting
// missing characters. A null font means the default one, and a maxWidth of 0 or less turns
// wrapping off. Without any font the result is a default vector.
Vector2 TextGenerator::Measure(std::string_view utf8, const Font* font, float fontSize, float lineSpacing,
                               float maxWidth) {
    if (!font) font = FontLibrary::Get().GetFont();
    if (!font) return {};
    Decode(utf8);
    Shape(*font, nullptr);
    float px = std::max(1.0f, std::round(fontSize));
    float widest = 0.0f;
    float h = Break(*font, px, maxWidth, maxWidth > 0.0f, lineSpacing, &widest);
    return {widest, h};
}

}  // namespace engine
