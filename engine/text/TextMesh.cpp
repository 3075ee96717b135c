/*
 * Turns UI text runs into glyph quads in a mesh. Append picks a layout scale, gets the run's
 * layout from LayoutOf, then maps each glyph from layout pixels into the run's possibly rotated
 * rectangle. LayoutOf shapes text only when the cache has no matching entry or the glyph atlas
 * generation has moved on. EndFrame advances the frame counter that LayoutOf stamps on entries, so
 * without it nothing ages out.
 */
#include "engine/text/TextMesh.h"

#include <cmath>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/Texture.h"
#include "engine/render/UIGeometry.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {
namespace {
float Len(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
uint64_t HashBytes(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ULL;
    }
    return h;
}
// Hashes the object's raw bytes, so T must be a plain value without padding; a std::string passed
// here would hash its internals, not its characters.
template <class T>
uint64_t HashValue(uint64_t h, const T& v) {
    return HashBytes(h, &v, sizeof v);
}
// A label whose scale is being tweened (a cell growing as it is selected) would be laid out again
// every frame at each new pixel size. Sizes between whole pixels are taken in steps of about 4 % and
// the glyphs scaled to fit, so such a label is laid out a few times at most and then drawn from the
// cache. Returns the factor from the run's pixels to the layout's.
float LayoutScale(float fontSize) {
    // Also keeps zero and negative sizes away from the logarithm below.
    if (fontSize <= 0.0f || std::fabs(fontSize - std::round(fontSize)) < 0.01f) return 1.0f;
    constexpr float kStep = 0.04f;
    // Rounding the logarithm makes the steps proportional: 36.2 and 37.3 both land on step 90,
    // exp(3.6) = 36.60, and 37.3 gets the factor 0.981.
    const float stepped = std::exp(std::round(std::log(fontSize) / kStep) * kStep);
    return stepped / fontSize;
}
}  // namespace

TextMeshBuilder& TextMeshBuilder::Get() {
    return Runtime::Current().State<TextMeshBuilder>();
}

// Uses the same factor as Append, so both share one cache entry. Positions are in the stepped
// size's pixels; divide by the factor to get the run's.
const TextLayout& TextMeshBuilder::LayoutOf(const UITextRun& run) {
    return LayoutOf(run, LayoutScale(run.fontSize));
}

const TextLayout& TextMeshBuilder::LayoutOf(const UITextRun& run, float k) {
    // Edge lengths, so moving or rotating a run keeps its key; rounding to hundredths absorbs
    // float noise from the corners.
    float width = std::round(Len(run.corners[3] - run.corners[0]) * k * 100.0f) / 100.0f;
    float height = std::round(Len(run.corners[1] - run.corners[0]) * k * 100.0f) / 100.0f;
    // Rounded like the sizes, so one step gives one key whatever the exact pixel size.
    const float fontSize = k == 1.0f ? run.fontSize : std::round(run.fontSize * k * 100.0f) / 100.0f;
    const float minFontSize = k == 1.0f ? run.minFontSize : std::round(run.minFontSize * k * 100.0f) / 100.0f;
    uint64_t h = 1469598103934665603ULL;
    h = HashBytes(h, run.text.data(), run.text.size());
    // The length separates text from font: without it "ab" with "c" would hash like "a" with "bc".
    h = HashValue(h, run.text.size());
    h = HashBytes(h, run.font.data(), run.font.size());
    h = HashValue(h, fontSize);
    h = HashValue(h, minFontSize);
    h = HashValue(h, run.lineSpacing);
    h = HashValue(h, width);
    h = HashValue(h, height);
    uint32_t flags = static_cast<uint32_t>(run.alignment) | (run.bold ? 16u : 0u) | (run.wrap ? 32u : 0u) |
                     (run.bestFit ? 64u : 0u);
    h = HashValue(h, flags);

    GlyphAtlas& atlas = FontLibrary::Get().atlas();
    auto it = _cache.find(h);
    // Different runs can share a hash, so the inputs are compared in full before a layout is
    // reused.
    bool same = it != _cache.end() && it->second.text == run.text && it->second.font == run.font &&
                it->second.fontSize == fontSize && it->second.minFontSize == minFontSize &&
                it->second.lineSpacing == run.lineSpacing && it->second.width == width &&
                it->second.height == height && it->second.alignment == run.alignment &&
                it->second.bold == run.bold && it->second.wrap == run.wrap &&
                it->second.bestFit == run.bestFit;
    if (same && it->second.layout.atlasGeneration == atlas.generation()) {
        it->second.lastUsed = _frame;
        return it->second.layout;
    }
    // Adds an entry or overwrites the outdated or colliding one. The returned reference survives
    // rehashing, but not the entry's removal in EndFrame or a new layout under the same key.
    Entry& e = _cache[h];
    e.text = run.text;
    e.font = run.font;
    e.fontSize = fontSize;
    e.minFontSize = minFontSize;
    e.lineSpacing = run.lineSpacing;
    e.width = width;
    e.height = height;
    e.alignment = run.alignment;
    e.bold = run.bold;
    e.wrap = run.wrap;
    e.bestFit = run.bestFit;
    e.lastUsed = _frame;
    TextSettings st;
    st.font = FontLibrary::Get().GetFont(run.font, run.bold);
    st.fontSize = fontSize;
    st.alignment = run.alignment;
    st.size = {width, height};
    st.wrap = run.wrap;
    st.bestFit = run.bestFit;
    st.minFontSize = minFontSize;
    st.lineSpacing = run.lineSpacing;
    FontLibrary::Get().generator().Layout(run.text, st, e.layout);
    return e.layout;
}

void TextMeshBuilder::Append(const UITextRun& run, UIMesh& mesh) {
    if (run.text.empty() || run.color.a <= 0.0f) return;
    const float k = LayoutScale(run.fontSize);
    const float toRun = 1.0f / k;
    const TextLayout& layout = LayoutOf(run, k);
    if (layout.glyphs.empty()) return;
    const auto& pages = FontLibrary::Get().atlas().pages();
    // The run's rectangle frame: glyph x runs along the bottom edge, y up the left edge.
    Vector2 origin = run.corners[0];
    Vector2 ex = run.corners[3] - run.corners[0], ey = run.corners[1] - run.corners[0];
    float w = Len(ex), h = Len(ey);
    // A collapsed edge has no direction; the plain axis avoids dividing by zero.
    Vector2 ux = w > 0.0f ? ex / w : Vector2{1, 0};
    Vector2 uy = h > 0.0f ? ey / h : Vector2{0, 1};
    Vector4 clip = UIClipOf(run.clip);

    auto emit = [&](Vector2 offset, uint32_t color) {
        for (const PlacedGlyph& g : layout.glyphs) {
            if (g.page < 0 || static_cast<size_t>(g.page) >= pages.size()) continue;
            mesh.Use(nullptr, pages[static_cast<size_t>(g.page)].get(), nullptr);
            auto at = [&](float x, float y) {
                // The offset is added after scaling, so outline width stays in run pixels whatever
                // size was laid out, and it turns with the rectangle.
                Vector2 p = origin + ux * (x * toRun + offset.x) + uy * (y * toRun + offset.y);
                return p;
            };
            UIVertex v;
            v.color = color;
            v.clip = clip;
            v.mode = UIVertex::Glyph;
            v.position = at(g.min.x, g.min.y);
            v.uv = {g.uv.x, g.uv.y};
            uint32_t a = mesh.AddVertex(v);
            v.position = at(g.min.x, g.max.y);
            v.uv = {g.uv.x, g.uv.yMax()};
            uint32_t b = mesh.AddVertex(v);
            v.position = at(g.max.x, g.max.y);
            v.uv = {g.uv.xMax(), g.uv.yMax()};
            uint32_t c = mesh.AddVertex(v);
            v.position = at(g.max.x, g.min.y);
            v.uv = {g.uv.xMax(), g.uv.y};
            uint32_t d = mesh.AddVertex(v);
            mesh.AddTriangle(a, b, c);
            mesh.AddTriangle(a, c, d);
        }
    };
    if (run.outlineWidth > 0.0f && run.outlineColor.a > 0.0f) {
        Color oc = run.outlineColor;
        // The outline fades with the text: 0.5 under a text alpha of 0.5 gives 0.25.
        oc.a *= run.color.a;
        uint32_t c = PackColor(oc);
        float d = run.outlineWidth;
        // Four diagonal copies, emitted before the text so that it lies over them.
        for (Vector2 off : {Vector2{d, d}, Vector2{-d, d}, Vector2{d, -d}, Vector2{-d, -d}})
            emit(off, c);
    }
    emit({0, 0}, PackColor(run.color));
}

void TextMeshBuilder::EndFrame(int maxIdleFrames) {
    ++_frame;
    // Sweeping every 60th frame means that with the default limit of 120 an entry goes after 121
    // to 180 idle frames.
    if (_frame % 60 != 0) return;
    std::erase_if(_cache, [&](const auto& kv) {
        // The lower bound matters: a negative limit cast to unsigned would become huge and keep
        // entries forever.
        return _frame - kv.second.lastUsed > static_cast<uint64_t>(std::max(1, maxIdleFrames));
    });
}

// Goes straight to the generator, bypassing the layout cache, so repeated calls measure again.
Vector2 MeasureText(std::string_view text, std::string_view fontFamily, float fontSize, bool bold,
                    float lineSpacing, float maxWidth) {
    auto& lib = FontLibrary::Get();
    return lib.generator().Measure(text, lib.GetFont(fontFamily, bold), fontSize, lineSpacing, maxWidth);
}

}  // namespace engine
