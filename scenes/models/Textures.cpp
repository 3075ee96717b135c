/*
 * Paints the grass, pitch lines, net, coin, advertising boards and big screen pixel by pixel in
 * code and hands them out as textures. A getter looks in the current runtime's TextureState; if
 * its slot is still empty it calls Shared, which runs the matching Make function when it has no
 * pixels yet and wraps the stored pixels in a new texture for that runtime. Pitch lines are
 * gathered as features in a Painter and turned into alpha by distance, while boards and the screen
 * go through PaintBoard and then PaintText. The getters return references into the runtime's
 * state, so a runtime must be current when they are called.
 */
#include "scenes/models/Textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "scenes/models/Palette.h"
#include "scenes/models/PitchLayout.h"

namespace Models::Textures {

using engine::Color;
using engine::Texture2D;
using std::shared_ptr;

namespace {

// Sizes the runtime cache, the slot range and the style table together. Raising it needs a new row
// in kBoardStyles too: a missing row would have a null text, which MakeBoard appends to a string.
constexpr int kBoards = 4;

// One runtime's own textures. A null pointer means not asked for yet, and the getters fill it on
// first use.
struct TextureState {
    std::array<shared_ptr<Texture2D>, static_cast<size_t>(Grass::Count)> grass;
    // Indexed directly by the Markup value, so the size must cover Goal, Center and Looping, as
    // must the 3 in kNetSlot.
    std::array<shared_ptr<Texture2D>, 3> markup;
    shared_ptr<Texture2D> net, coin;
    std::array<shared_ptr<Texture2D>, kBoards> boards;
    shared_ptr<Texture2D> screen;
};
TextureState& S() {
    return engine::Runtime::Current().State<TextureState>();
}

// The pixels depend on nothing but the texture asked for, so they are painted once per process and
// every runtime's texture shares them (tools and tests make many runtimes). Data only: each runtime
// has textures of its own, which copy the pixels if they are ever written to.
struct Painted {
    // Guards the fields below: they are written inside call_once and read after it returns, so
    // readers need no lock of their own.
    std::once_flag once;
    int width = 1, height = 1;
    std::string name;
    bool linearFilter = true, repeat = false, mipmaps = true;
    std::shared_ptr<const std::vector<uint8_t>> pixels;
};
// Each range starts where the one before ends, so slots never overlap. With four grass kinds,
// grass takes 0 to 3, markup 4 to 6, net 7, coin 8, boards 9 to 12 and the screen 13, which makes
// kSlots 14.
constexpr size_t kGrassSlot = 0, kMarkupSlot = kGrassSlot + static_cast<size_t>(Grass::Count),
                 kNetSlot = kMarkupSlot + 3, kCoinSlot = kNetSlot + 1, kBoardSlot = kCoinSlot + 1,
                 kScreenSlot = kBoardSlot + kBoards, kSlots = kScreenSlot + 1;

template <class Make>
shared_ptr<Texture2D> Shared(size_t slot, const Make& make) {
    static std::array<Painted, kSlots> painted;
    Painted& p = painted[slot];
    // Threads that arrive while the slot is being painted wait here. If make throws, the flag
    // stays unset and the next call tries again. make must not return null, as its result is read
    // at once.
    std::call_once(p.once, [&] {
        const shared_ptr<Texture2D> t = make();
        p.width = t->width();
        p.height = t->height();
        p.name = t->name();
        p.linearFilter = t->linearFilter;
        p.repeat = t->repeat;
        p.mipmaps = t->mipmaps;
        // The painted texture itself is dropped at the end of the lambda; this pointer keeps its
        // pixels alive.
        p.pixels = t->sharedPixels();
    });
    // The constructor takes size, pixels and name but no sampling settings, so those are copied by
    // hand. A Make function that sets another property needs a field in Painted and a copy both
    // above and here, or the setting is lost.
    auto t = std::make_shared<Texture2D>(p.width, p.height, p.pixels, p.name);
    t->linearFilter = p.linearFilter;
    t->repeat = p.repeat;
    t->mipmaps = p.mipmaps;
    return t;
}

// Hash noise on a wrapped lattice, so the grass tiles without seams.
float Hash(int x, int y, int period) {
    // The % of a negative number is negative in C++, so the period is added before a second %.
    // With period 8, x = -1 becomes -1, then 7, and x = 8 becomes 0, the same cell as the left
    // edge.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned on purpose: these products overflow, which wraps for uint32_t but would be
    // undefined for int.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits divided by 65535 give a value from 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
// Blends the hashes of the four surrounding lattice points. To tile, period must equal the number
// of cells the texture spans: MakeGrass passes u * 8 with period 8, so the last cell blends back
// into the first.
float ValueNoise(float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Smoothstep weights have zero slope at the lattice points, which hides the grid. For example,
    // fx = 0.25 gives sx = 0.0625 * 2.5 = 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(x0, y0, period), b = Hash(x0 + 1, y0, period);
    const float c = Hash(x0, y0 + 1, period), d = Hash(x0 + 1, y0 + 1, period);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
float SmoothBand(float t, float edge) {
    // 1 on the light half of a period, 0 on the dark one, with soft edges.
    t -= std::floor(t);
    // The first factor rises from t = 0, the second falls to zero at t = 0.5 and stays there.
    // Because of the times 4 below, full light is reached after a quarter of edge: with edge 0.06,
    // t = 0.015 gives 0.25, then 1. edge must be above zero.
    const float a = std::clamp((t) / edge, 0.0f, 1.0f) * std::clamp((0.5f - t) / edge, 0.0f, 1.0f);
    return std::clamp(a * 4.0f, 0.0f, 1.0f);
}

// Makes a grey, opaque tile whose brightness is a pattern darkened by depth and then varied by
// noise. Every pattern has to repeat over u and v from 0 to 1, since the texture is set to repeat.
shared_ptr<Texture2D> MakeGrass(Grass kind) {
    constexpr int n = 256;
    auto t = std::make_shared<Texture2D>(n, n, std::string("Grass ") + GrassName(kind));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
            float light = 0.0f;
            switch (kind) {
                case Grass::Grass:
                    light = SmoothBand(v, 0.06f) * 0.9f;
                    break;
                case Grass::Stripes:
                    // Doubling v fits two light and dark pairs into the tile; the factor has to
                    // stay whole or the top and bottom edges would not meet.
                    light = SmoothBand(v * 2.0f, 0.03f);
                    break;
                case Grass::Checks: {
                    // Splits the tile into four squares of 128 pixels. Pixel (10, 10) has a and b
                    // both true and is light; (200, 10) has them differ and is dark.
                    const bool a = (x / (n / 2)) % 2 == 0, b = (y / (n / 2)) % 2 == 0;
                    light = a == b ? 1.0f : 0.0f;
                    break;
                }
                case Grass::Diagonal:
                    // SmoothBand drops the whole part of u + v, so moving one tile along either
                    // axis lands on the same phase and the diagonals join.
                    light = SmoothBand(u + v, 0.04f);
                    break;
                case Grass::Count:
                    break;
            }
            const float depth = kind == Grass::Stripes ? 0.16f : 0.12f;
            // Light 1 leaves the shade at 1, light 0 lowers it by depth: 0.84 for Stripes, 0.88
            // for the others.
            float shade = 1.0f - depth * (1.0f - light);
            // Two octaves of wrapped noise: patches and single blades.
            shade *= 0.975f + 0.05f * ValueNoise(u * 8.0f, v * 8.0f, 8);
            shade *= 0.98f + 0.04f * Hash(x, y, n);
            // The two noise factors can reach 1.025 * 1.02, about 1.046, so the brightest grass
            // would pass 1 without this.
            shade = std::clamp(shade, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(shade, shade, shade, 1));
        }
    }
    t->repeat = true;
    t->MarkChanged();
    return t;
}

// The lines of one tile, drawn by distance to each feature in pitch units; each feature only
// touches the pixels of its own box.
struct Painter {
    // One shape to draw. Segment, Arc and Spot fill it by position, so adding or moving a field
    // means changing all three initialisers. The box must enclose the shape, because Paint visits
    // no pixels beyond it and a small padding.
    struct Feature {
        enum class Kind : uint8_t { Segment, Arc, Spot };
        Kind kind;
        float x0, z0, x1, z1;  // box, pitch units
        // Segment: from (ax, az) to (bx, bz). Arc and spot: centre (ax, az), radius r.
        float ax, az, bx, bz, r;
        // An arc only where xMin < x < xMax and zMin < z < zMax.
        float xMin, xMax, zMin, zMax;
        // From (x, z) to the line's centre.
        float Distance(float x, float z, float halfLine) const {
            switch (kind) {
                case Kind::Segment: {
                    const float dx = bx - ax, dz = bz - az;
                    const float len2 = dx * dx + dz * dz;
                    // Projects the point on the segment as a fraction of its length. A segment of
                    // zero length takes t = 0 and acts as a point instead of dividing by zero. The
                    // clamp below gives the ends a round cap.
                    float t = len2 > 0 ? ((x - ax) * dx + (z - az) * dz) / len2 : 0.0f;
                    t = std::clamp(t, 0.0f, 1.0f);
                    const float px = ax + dx * t - x, pz = az + dz * t - z;
                    return std::sqrt(px * px + pz * pz);
                }
                case Kind::Arc:
                    // Outside the window the distance is so large that Paint computes zero
                    // coverage, which cuts the circle down to an arc.
                    if (!(x > xMin && x < xMax && z > zMin && z < zMax)) return 1e9f;
                    return std::fabs(std::hypot(x - ax, z - az) - r);
                case Kind::Spot:
                    // Shifted so that a filled disc goes through the same formula as a line: in
                    // Paint, halfLine minus this value becomes r minus the distance to the centre,
                    // so the edge falls at r rather than at halfLine.
                    return std::max(0.0f, std::hypot(x - ax, z - az) - r + halfLine);
            }
            return 1e9f;
        }
    };
    // As a window limit, infinity passes the strict comparisons in Distance for any finite point,
    // so that side is not cut.
    static constexpr float kOpen = std::numeric_limits<float>::infinity();
    // Pitch units covered by the texture's height. Set it before Paint, which divides by it; the
    // width is fixed at PitchLayout::kWidth.
    float length = 1.0f;
    float halfLine = PitchLayout::kLineWidth * 0.5f;
    std::vector<Feature> features;

    void Segment(float x0, float z0, float x1, float z1) {
        // The box needs sorted corners, but the raw end points are kept for Distance, so callers
        // may give the ends in either order.
        features.push_back({Feature::Kind::Segment, std::min(x0, x1), std::min(z0, z1), std::max(x0, x1),
                            std::max(z0, z1), x0, z0, x1, z1, 0, -kOpen, kOpen, -kOpen, kOpen});
    }
    void Arc(float cx, float cz, float r, float xMin = -kOpen, float xMax = kOpen, float zMin = -kOpen,
             float zMax = kOpen) {
        features.push_back(
            {Feature::Kind::Arc, cx - r, cz - r, cx + r, cz + r, cx, cz, 0, 0, r, xMin, xMax, zMin, zMax});
    }
    void Spot(float cx, float cz, float r) {
        features.push_back({Feature::Kind::Spot, cx - r, cz - r, cx + r, cz + r, cx, cz, 0, 0, r, -kOpen,
                            kOpen, -kOpen, kOpen});
    }
    shared_ptr<Texture2D> Paint(int w, int h, const char* name) const {
        auto t = std::make_shared<Texture2D>(w, h, name);
        // White everywhere with alpha 0, and later only alpha is written. Filtering across a
        // line's edge therefore blends white with white and shows no dark fringe.
        t->Fill(Color(1, 1, 1, 0));
        const float half = PitchLayout::kWidth * 0.5f;
        // The size of a pixel in pitch units, taken from the coarser axis, since the two scales
        // can differ. It sets the width of the soft edge.
        const float px =
            std::max(PitchLayout::kWidth / static_cast<float>(w), length / static_cast<float>(h));
        // Coverage reaches zero half a pixel beyond halfLine, so this padding leaves room for the
        // whole soft edge.
        const float pad = halfLine + 2.0f * px;
        std::vector<float> cover(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
        for (const Feature& f : features) {
            // Maps x from -half..half to columns 0..w and clamps to the texture, so features may
            // reach past the tile.
            const int c0 = std::max(0, static_cast<int>((f.x0 - pad + half) / PitchLayout::kWidth * w));
            const int c1 =
                std::min(w - 1, static_cast<int>((f.x1 + pad + half) / PitchLayout::kWidth * w) + 1);
            // z is 0 at the first row and -length at the last, so the box's largest z gives the
            // first row. With length 50 and h 100, z = -10 falls on row 20.
            const int r0 = std::max(0, static_cast<int>(-(f.z1 + pad) / length * h));
            const int r1 = std::min(h - 1, static_cast<int>(-(f.z0 - pad) / length * h) + 1);
            for (int row = r0; row <= r1; ++row) {
                const float z = -(static_cast<float>(row) + 0.5f) / static_cast<float>(h) * length;
                float* line = &cover[static_cast<size_t>(row) * static_cast<size_t>(w)];
                for (int col = c0; col <= c1; ++col) {
                    const float x =
                        (static_cast<float>(col) + 0.5f) / static_cast<float>(w) * PitchLayout::kWidth - half;
                    // Coverage is 0.5 exactly on the line's edge, 1 from half a pixel inside and 0
                    // from half a pixel outside.
                    const float c =
                        std::clamp((halfLine - f.Distance(x, z, halfLine)) / px + 0.5f, 0.0f, 1.0f);
                    // Taking the maximum instead of adding keeps crossings and corners as bright
                    // as a single line, and makes the order of features irrelevant.
                    line[col] = std::max(line[col], c);
                }
            }
        }
        uint8_t* out = t->pixels().data();
        for (size_t i = 0; i < cover.size(); ++i)
            if (cover[i] > 0.0f) out[i * 4 + 3] = Texture2D::ToByte(cover[i] * 0.92f);
        t->MarkChanged();
        return t;
    }
};

// In tile units, x = 0 is the middle of the pitch and z runs from 0 at the tile's start down to
// -length. Each case sets length first, as the features and Paint depend on it.
shared_ptr<Texture2D> MakeMarkup(Markup kind) {
    namespace L = PitchLayout;
    const float side = L::kTouchline;
    Painter p;
    switch (kind) {
        case Markup::Goal: {
            p.length = L::kGoalTileLength;
            // The goal line sits just inside the tile so the whole line shows.
            const float g = -0.3f;
            p.Segment(-side, g, side, g);
            p.Segment(-side, 0, -side, -p.length);
            p.Segment(side, 0, side, -p.length);
            p.Segment(-L::kGoalAreaHalfWidth, g, -L::kGoalAreaHalfWidth, -L::kGoalAreaDepth);
            p.Segment(L::kGoalAreaHalfWidth, g, L::kGoalAreaHalfWidth, -L::kGoalAreaDepth);
            p.Segment(-L::kGoalAreaHalfWidth, -L::kGoalAreaDepth, L::kGoalAreaHalfWidth, -L::kGoalAreaDepth);
            p.Segment(-L::kBoxHalfWidth, g, -L::kBoxHalfWidth, -L::kBoxDepth);
            p.Segment(L::kBoxHalfWidth, g, L::kBoxHalfWidth, -L::kBoxDepth);
            p.Segment(-L::kBoxHalfWidth, -L::kBoxDepth, L::kBoxHalfWidth, -L::kBoxDepth);
            p.Spot(0, -L::kPenaltySpot, 0.4f);
            // The arc outside the box, and the corner quarters inside the pitch.
            p.Arc(0, -L::kPenaltySpot, L::kArcRadius, -Painter::kOpen, Painter::kOpen, -Painter::kOpen,
                  -L::kBoxDepth);
            // The windows keep x above -side here and below side for the next arc, both with z
            // under g, so a quarter of each circle remains.
            p.Arc(-side, g, L::kCornerRadius, -side, Painter::kOpen, -Painter::kOpen, g);
            p.Arc(side, g, L::kCornerRadius, -Painter::kOpen, side, -Painter::kOpen, g);
            return p.Paint(1024, 512, "Markup Goal");
        }
        case Markup::Center: {
            p.length = L::kCenterTileLength;
            const float mid = -p.length * 0.5f;
            p.Segment(-side, 0, -side, -p.length);
            p.Segment(side, 0, side, -p.length);
            p.Segment(-side, mid, side, mid);
            p.Arc(0, mid, L::kCenterCircleRadius);
            p.Spot(0, mid, 0.5f);
            return p.Paint(1024, 512, "Markup Center");
        }
        case Markup::Looping:
            p.length = L::kLoopingTileLength;
            // Runs one unit past both ends of the tile; Paint clamps the rows, so the line fills
            // the full length and tiles laid end to end join up.
            p.Segment(-side, 1, -side, -p.length - 1);
            p.Segment(side, 1, side, -p.length - 1);
            return p.Paint(1024, 128, "Markup Looping");
    }
    // Reached only with a value outside the three kinds. Shared reads the result without a check,
    // so callers must pass a real kind.
    return nullptr;
}

shared_ptr<Texture2D> MakeNet() {
    constexpr int n = 64;
    auto t = std::make_shared<Texture2D>(n, n, "Net");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // A diamond mesh: two diagonal line sets.
            const float a = std::fabs(std::fmod(static_cast<float>(x + y) + 0.5f, 16.0f) - 8.0f);
            // Adding n keeps the argument positive, since x - y goes down to -63. As 64 is a
            // multiple of 16, it does not shift the pattern, and the mesh repeats across the
            // tile's edges.
            const float b = std::fabs(std::fmod(static_cast<float>(x - y + n) + 0.5f, 16.0f) - 8.0f);
            // The distance along x to the nearer of the two line sets, as 8 - a is 0 at multiples
            // of 16 and 8 halfway between.
            const float d = std::min(8.0f - a, 8.0f - b);
            // The two pixels nearest a line have d = 0.5 and get full cover, the next ones have d
            // = 1.5 and get 0.1, and from 2.5 on there is none.
            const float cover = std::clamp(1.6f - d, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1, 1, 1, cover * 0.85f));
        }
    t->repeat = true;
    t->MarkChanged();
    return t;
}

shared_ptr<Texture2D> MakeCoin() {
    constexpr int n = 64;
    auto t = std::make_shared<Texture2D>(n, n, "Coin");
    const Color rim = Palette::Rgb(214, 150, 20), face = Palette::Rgb(255, 214, 64),
                shine = Palette::Rgb(255, 246, 190);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are scaled to -1..1 from the coin's middle. The half pixel also means
            // no sample sits at exactly (0, 0).
            const float dx = (static_cast<float>(x) + 0.5f - n * 0.5f) / (n * 0.5f);
            const float dy = (static_cast<float>(y) + 0.5f - n * 0.5f) / (n * 0.5f);
            const float r = std::sqrt(dx * dx + dy * dy);
            // Fades from opaque at r = 0.918 to clear at 0.96, a little over one pixel, to smooth
            // the coin's outline.
            const float alpha = std::clamp((0.96f - r) * 24.0f, 0.0f, 1.0f);
            Color c = r > 0.74f ? rim : face;
            // A raised star in the middle and a highlight on the upper left.
            const float ang = std::atan2(dy, dx);
            // The star's radius swings with the angle between 0.48 at five tips and 0.16 between
            // them. Five is whole, so the shape closes without a step where atan2 jumps from pi to
            // -pi.
            const float star = 0.32f + 0.16f * std::cos(5.0f * ang);
            if (r < star) c = Color::Lerp(face, rim, 0.35f);
            // Strongest at (-0.35, -0.35) and gone at a distance of 1 / 2.2, about 0.45. It is
            // mixed in last, so it also lies over the star.
            const float hl = std::clamp(1.0f - std::hypot(dx + 0.35f, dy + 0.35f) * 2.2f, 0.0f, 1.0f);
            c = Color::Lerp(c, shine, hl * 0.8f);
            t->SetPixel(x, y, c.WithAlpha(alpha));
        }
    t->MarkChanged();
    return t;
}

// Text painted into a texture with the game's font, centred in `box` (pixels, origin top-left):
// glyphs are rasterised at the texture's own resolution, so the letters stay sharp.
void PaintText(Texture2D& t, std::string_view text, float size, Color color, engine::Rect box) {
    auto& lib = engine::FontLibrary::Get();
    engine::Font* font = lib.GetFont({}, true);
    // Without a font the text is left out and the board keeps its painted background.
    if (!font) return;
    engine::TextSettings settings;
    settings.font = font;
    settings.fontSize = size;
    settings.alignment = engine::TextAnchor::MiddleCenter;
    settings.size = {box.width, box.height};
    settings.wrap = false;
    settings.bestFit = true;
    settings.minFontSize = size * 0.5f;
    engine::TextLayout layout;
    lib.generator().Layout(text, settings, layout);
    const auto& pages = lib.atlas().pages();
    for (const engine::PlacedGlyph& g : layout.glyphs) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= pages.size()) continue;
        const Texture2D& page = *pages[static_cast<size_t>(g.page)];
        const int pw = page.width(), ph = page.height();
        const int sx = static_cast<int>(std::lround(g.uv.x * static_cast<float>(pw)));
        // Glyph v coordinates count upwards while pixel rows count downwards, so the top row comes
        // from yMax: with yMax = 0.75 on a page 512 high, it is row 128.
        const int sy = static_cast<int>(std::lround((1.0f - g.uv.yMax()) * static_cast<float>(ph)));
        // Source and target use the same width and height, so the glyph is copied pixel for pixel
        // without scaling.
        const int w = static_cast<int>(std::lround(g.max.x - g.min.x));
        const int h = static_cast<int>(std::lround(g.max.y - g.min.y));
        const int dx = static_cast<int>(std::lround(box.x + g.min.x));
        // Layout heights are measured up from the bottom of the box. For a box with y = 4 and
        // height 56, a glyph top at 50 lands on row 10.
        const int dy = static_cast<int>(std::lround(box.y + box.height - g.max.y));
        const auto& src = page.pixels();
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const int x = sx + col, y = sy + row;
                if (x < 0 || y < 0 || x >= pw || y >= ph) continue;
                // The glyph's shape is read from the page's alpha byte, the fourth of each pixel,
                // and used as the blend weight.
                const float a = static_cast<float>(src[(static_cast<size_t>(y) * pw + x) * 4 + 3]) / 255.0f;
                if (a <= 0.0f) continue;
                const int tx = dx + col, ty = dy + row;
                if (tx < 0 || ty < 0 || tx >= t.width() || ty >= t.height()) continue;
                t.SetPixel(tx, ty, Color::Lerp(t.GetPixel(tx, ty), color, a).WithAlpha(1.0f));
            }
    }
}

struct BoardStyle {
    const char* text;
    Color back, front, accent;
};
// The position in this table is the index BoardTexture takes; the first row also styles the big
// screen.
constexpr BoardStyle kBoardStyles[kBoards] = {
    {"PITCH DASH", Palette::Rgb(16, 40, 110), Palette::Rgb(255, 255, 255), Palette::Rgb(255, 200, 40)},
    {"GOAL!", Palette::Rgb(230, 50, 60), Palette::Rgb(255, 255, 255), Palette::Rgb(255, 220, 80)},
    {"SUPER KICK", Palette::Rgb(250, 190, 30), Palette::Rgb(20, 30, 60), Palette::Rgb(230, 60, 40)},
    {"PLAY", Palette::Rgb(20, 150, 110), Palette::Rgb(255, 255, 255), Palette::Rgb(255, 240, 120)},
};

// A board `w` x `h` in its style: accent bands at the top and bottom, a slant of the accent at both
// ends, and the slogan in the middle.
shared_ptr<Texture2D> PaintBoard(const BoardStyle& s, int w, int h, const std::string& name) {
    auto t = std::make_shared<Texture2D>(w, h, name);
    // For a 512 x 64 board this gives bands of 4 pixels, slants repeating every 96 and end zones
    // of 85.
    const int band = std::max(2, h / 16), slant = h * 3 / 2, ends = w / 6;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = s.back;
            if (y < band || y >= h - band) c = s.accent;
            // Points with equal x + y share a colour, which makes the stripes lean. With a period
            // of 96, the first 24 are accent. This test comes after the bands, so at the ends it
            // replaces their colour too.
            if ((x + y) % slant < slant / 4 && (x < ends || x > w - ends))
                c = Color::Lerp(s.back, s.accent, 0.7f);
            t->SetPixel(x, y, c);
        }
    // Keeps the slogan clear of the slanted ends: 342 pixels remain of a 512 wide board.
    const float margin = static_cast<float>(ends);
    PaintText(*t, s.text, static_cast<float>(h) * 0.72f, s.front,
              engine::Rect(margin, static_cast<float>(band), static_cast<float>(w) - 2.0f * margin,
                           static_cast<float>(h - 2 * band)));
    t->MarkChanged();
    return t;
}

shared_ptr<Texture2D> MakeBoard(int index) {
    const BoardStyle& s = kBoardStyles[((index % kBoards) + kBoards) % kBoards];
    return PaintBoard(s, 512, 64, std::string("Board ") + s.text);
}

// The big screen is three times as wide as it is high: its own picture, so nothing is stretched.
shared_ptr<Texture2D> MakeScreen() {
    return PaintBoard(kBoardStyles[0], 480, 160, "Screen");
}

}  // namespace

// Returns string literals, so the pointer stays valid. Count and unknown values give "Grass".
const char* GrassName(Grass kind) {
    switch (kind) {
        case Grass::Grass:
            return "Grass";
        case Grass::Stripes:
            return "Stripes";
        case Grass::Checks:
            return "Checks";
        case Grass::Diagonal:
            return "Diagonal";
        case Grass::Count:
            break;
    }
    return "Grass";
}

const shared_ptr<Texture2D>& GrassTexture(Grass kind) {
    // Count and anything beyond it fall back to the last kind. The lambda below captures i rather
    // than kind, so the picture painted always matches its slot.
    const size_t i = std::min(static_cast<size_t>(kind), static_cast<size_t>(Grass::Count) - 1);
    auto& slot = S().grass[i];
    if (!slot) slot = Shared(kGrassSlot + i, [i] { return MakeGrass(static_cast<Grass>(i)); });
    return slot;
}

const shared_ptr<Texture2D>& MarkupTexture(Markup kind) {
    // Not clamped, unlike the grass index: kind must be one of the enum's values.
    const auto i = static_cast<size_t>(kind);
    auto& slot = S().markup[i];
    if (!slot) slot = Shared(kMarkupSlot + i, [kind] { return MakeMarkup(kind); });
    return slot;
}

const shared_ptr<Texture2D>& NetTexture() {
    auto& slot = S().net;
    if (!slot) slot = Shared(kNetSlot, MakeNet);
    return slot;
}

const shared_ptr<Texture2D>& CoinTexture() {
    auto& slot = S().coin;
    if (!slot) slot = Shared(kCoinSlot, MakeCoin);
    return slot;
}

int BoardCount() {
    return kBoards;
}

const shared_ptr<Texture2D>& BoardTexture(int index) {
    // Wraps any index into 0..3, negative ones too: 4 gives 0 and -1 gives 3. Callers can count on
    // without checking BoardCount.
    const int i = ((index % kBoards) + kBoards) % kBoards;
    auto& slot = S().boards[static_cast<size_t>(i)];
    if (!slot) slot = Shared(kBoardSlot + static_cast<size_t>(i), [i] { return MakeBoard(i); });
    return slot;
}

const shared_ptr<Texture2D>& ScreenTexture() {
    auto& slot = S().screen;
    if (!slot) slot = Shared(kScreenSlot, MakeScreen);
    return slot;
}

void PaintAheadOfUse() {
    for (size_t i = 0; i < static_cast<size_t>(Grass::Count); ++i)
        Shared(kGrassSlot + i, [i] { return MakeGrass(static_cast<Grass>(i)); });
    for (Markup kind : {Markup::Goal, Markup::Center, Markup::Looping})
        Shared(kMarkupSlot + static_cast<size_t>(kind), [kind] { return MakeMarkup(kind); });
    Shared(kNetSlot, MakeNet);
    Shared(kCoinSlot, MakeCoin);
}

}  // namespace Models::Textures
