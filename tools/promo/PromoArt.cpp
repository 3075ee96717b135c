// Paints the game's own cross-promotion banners at build time: full-screen pictures and clips for
// the interstitial, and wide pictures for the stand's screen, advertising our studio's other games.
//
//     pitchdash-promo OUT_DIR
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/ffmpeg/ClipEncoder.h"
#include "engine/text/Font.h"

namespace {

// Paints every banner in software, back to front, into a plain RGBA buffer. The entry point wraps
// that buffer in a canvas and hands it to one paint function per banner, which starts with a full
// gradient and then layers scenery, players, ball and lettering. Shapes are given as signed
// distances that become coverage and then blended pixels, and glyph bitmaps from FreeType end in
// the same blend. Clip frames depend on the time alone, so no state passes from one frame to the
// next. The font face is shared by all lettering, and measuring a text also sets the face's size,
// so measuring has to come before drawing.
constexpr float kPi = 3.14159265f;

// Channels run from 0 to 1; Blend scales them to bytes.
struct Rgb {
    float r, g, b;
};
// Takes 0xRRGGBB: 0xFF8A4C splits into 255, 138 and 76, giving about 1.0, 0.54 and 0.30.
constexpr Rgb Hex(unsigned v) {
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
            static_cast<float>(v & 255) / 255.0f};
}
// Linear and unclamped: t = 0 gives a and t = 1 gives b, so callers keep t within that range.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// An RGBA picture with coverage-blended shapes (rows top to bottom).
struct Canvas {
    int w, h;
    // Not owned: the buffer must hold w * h * 4 bytes and outlive the canvas, which never resizes
    // it.
    std::vector<std::uint8_t>* px;

    // The bounds test here is what lets painters place shapes partly outside the picture. Zero
    // coverage returns early, so pixels outside a shape keep their alpha as well as their colour.
    void Blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        a = Clamp01(a);
        std::uint8_t* p =
            px->data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        const float cs[3] = {c.r, c.g, c.b};
        // Ordinary "over" blending, rounded to the nearest byte: 100 under white at a = 0.25 gives
        // 75 + 63.75, stored as 139. With colour and coverage both within 0..1 the result stays
        // within a byte.
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>(
                std::lround(static_cast<float>(p[i]) * (1 - a) + cs[i] * 255.0f * a));
        // A touched pixel becomes fully opaque, however faint the coverage, so a background must
        // be down before antialiased edges are drawn.
        p[3] = 255;
    }
    void Gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h; ++y) {
            // Dividing by h - 1 makes the last row exactly `bottom`; the picture must be at least
            // two rows high.
            const Rgb c = Mix(top, bottom, static_cast<float>(y) / static_cast<float>(h - 1));
            for (int x = 0; x < w; ++x)
                Blend(x, y, c, 1);
        }
    }
    // Any shape given by a signed distance (negative inside), antialiased over a pixel.
    template <class Sdf>
    void Shape(float x0, float y0, float x1, float y1, Rgb c, float alpha, Sdf sdf) {
        // The bounds grow by a pixel to take in the soft edge, then are cut to the canvas. A shape
        // wholly outside ends up with an empty range and paints nothing.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
                  iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int ix1 = std::min(w - 1, static_cast<int>(std::ceil(x1)) + 1),
                  iy1 = std::min(h - 1, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                // Measured at the pixel's centre, hence the half.
                const float d = sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Coverage falls from 1 to 0 as the distance goes from -0.5 to 0.5: a pixel
                // centred on the edge gets half, and one 0.2 outside gets 0.3.
                Blend(x, y, c, alpha * Clamp01(0.5f - d));
            }
    }
    void Circle(float cx, float cy, float r, Rgb c, float alpha = 1) {
        Shape(cx - r, cy - r, cx + r, cy + r, c, alpha,
              [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
    }
    // `r` is the middle of the stroke: r = 100 with width 5 fills from 97.5 to 102.5.
    void Ring(float cx, float cy, float r, float width, Rgb c, float alpha = 1) {
        Shape(cx - r - width, cy - r - width, cx + r + width, cy + r + width, c, alpha,
              [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; });
    }
    // A radius of 0 gives square corners; it should not exceed half the shorter side.
    void Box(float x0, float y0, float x1, float y1, float radius, Rgb c, float alpha = 1) {
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f,
                    hy = (y1 - y0) * 0.5f;
        Shape(x0, y0, x1, y1, c, alpha, [=](float x, float y) {
            // Folds all four corners into one by symmetry and measures from the centre of that
            // corner's arc.
            const float qx = std::fabs(x - cx) - hx + radius, qy = std::fabs(y - cy) - hy + radius;
            // The hypot handles the space beyond the arc's centre, the min term the inside. For
            // half sizes 50 and 20 with radius 10, the middle gives q = (-40, -10) and 0 - 10 - 10
            // = -20, the distance to the nearest long side.
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                   radius;
        });
    }
    // The distance to a segment less half the width, so both ends come out round and reach past
    // the given points by that half width.
    void Line(float ax, float ay, float bx, float by, float width, Rgb c, float alpha = 1) {
        const float r = width * 0.5f;
        Shape(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r, c,
              alpha, [=](float x, float y) {
                  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
                  // Projects the point on the segment and clamps it to the ends. The small floor
                  // avoids dividing by zero when both ends coincide, which then draws a dot.
                  const float t = Clamp01((px * dx + py * dy) / std::max(1e-6f, dx * dx + dy * dy));
                  return std::hypot(px - dx * t, py - dy * t) - r;
              });
    }
    // A football: white with dark patches, turned by `spin` radians.
    void Ball(float cx, float cy, float r, float spin) {
        Circle(cx + r * 0.12f, cy + r * 0.9f, r * 0.8f, Hex(0x000000), 0.0f);
        Circle(cx, cy, r, Hex(0xF4F6F2));
        Circle(cx, cy, r * 0.3f, Hex(0x1C2430));
        for (int i = 0; i < 5; ++i) {
            // Patches sit 72 degrees apart. Only these five turn, since the middle patch lies on
            // the axis of the spin.
            const float a = spin + static_cast<float>(i) * 2 * kPi / 5;
            Circle(cx + std::cos(a) * r * 0.78f, cy + std::sin(a) * r * 0.78f, r * 0.2f, Hex(0x1C2430));
        }
        // Centred a pixel inside the rim, so the two-pixel outline does not enlarge the ball.
        Ring(cx, cy, r - 1, 2.0f, Hex(0x9AA4AE));
    }
};

// Titles in the game's condensed bold face, drawn with FreeType straight into the canvas.
class Lettering {
public:
    // Failure is not thrown: it leaves `_face` null, which ok() reports and which turns Width and
    // Draw into no-ops.
    Lettering() {
        const std::string path = engine::FontLibrary::FindFontFile("Roboto Condensed", true);
        if (FT_Init_FreeType(&_lib) != 0) return;
        if (path.empty() || FT_New_Face(_lib, path.c_str(), 0, &_face) != 0) _face = nullptr;
    }
    ~Lettering() {
        // The face goes first, because closing the library also destroys the faces it still holds.
        if (_face) FT_Done_Face(_face);
        if (_lib) FT_Done_FreeType(_lib);
    }
    bool ok() const { return _face != nullptr; }

    // Leaves the shared face set to `size`, which Draw relies on.
    float Width(const std::string& text, int size) {
        if (!_face) return 0;
        FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(size));
        float w = 0;
        // Each byte is taken as one character code, so texts should be plain ASCII. The unsigned
        // type keeps high bytes from turning negative.
        for (unsigned char ch : text) {
            // Advances are in 64ths of a pixel: 640 means 10 pixels. A glyph that fails to load
            // adds nothing, matching Draw, which skips it.
            if (FT_Load_Char(_face, ch, FT_LOAD_DEFAULT) == 0)
                w += static_cast<float>(_face->glyph->advance.x) / 64.0f;
        }
        return w;
    }
    // Centred on cx with its baseline at `baseline`; an outline first when `outline` > 0.
    void Draw(Canvas& c, const std::string& text, int size, float cx, float baseline, Rgb colour,
              Rgb outline = {}, int outlineWidth = 0) {
        if (!_face) return;
        // This call also selects the pixel size for the glyphs loaded below; without it they would
        // come out at whatever size was last used.
        const float x0 = cx - Width(text, size) * 0.5f;
        // Pass 0 outlines the whole text and pass 1 fills it, so one letter's outline cannot cover
        // its neighbour's fill. Without an outline the loop starts at pass 1.
        for (int pass = outlineWidth > 0 ? 0 : 1; pass < 2; ++pass) {
            float pen = x0;
            for (unsigned char ch : text) {
                if (FT_Load_Char(_face, ch, FT_LOAD_RENDER) != 0) continue;
                const FT_GlyphSlot g = _face->glyph;
                // The bitmap belongs to the face's single glyph slot and is overwritten by the
                // next load, so it is used up before moving on.
                const FT_Bitmap& bm = g->bitmap;
                for (unsigned row = 0; row < bm.rows; ++row)
                    for (unsigned col = 0; col < bm.width; ++col) {
                        // Bytes are grey coverage from 0 to 255. Rows are `pitch` bytes apart,
                        // which can be more than the width.
                        const float a =
                            static_cast<float>(bm.buffer[row * static_cast<unsigned>(bm.pitch) + col]) /
                            255.0f;
                        // Only the drawn position is cut to whole pixels; `pen` keeps its
                        // fraction, so the error does not build up along the text.
                        const int x = static_cast<int>(pen) + g->bitmap_left + static_cast<int>(col);
                        // bitmap_top counts upwards from the baseline while canvas rows go down:
                        // baseline 140 and top 30 put the first row at 110.
                        const int y = static_cast<int>(baseline) - g->bitmap_top + static_cast<int>(row);
                        if (pass == 0) {
                            // Stamps the glyph pixel over a disc of offsets, thickening it evenly
                            // all round; a width of 2 makes 13 stamps.
                            for (int dy = -outlineWidth; dy <= outlineWidth; ++dy)
                                for (int dx = -outlineWidth; dx <= outlineWidth; ++dx)
                                    if (dx * dx + dy * dy <= outlineWidth * outlineWidth)
                                        c.Blend(x + dx, y + dy, outline, a);
                        } else {
                            c.Blend(x, y, colour, a);
                        }
                    }
                pen += static_cast<float>(g->advance.x) / 64.0f;
            }
        }
    }

private:
    FT_Library _lib = nullptr;
    FT_Face _face = nullptr;
};

// Built on first use and kept until exit, so the font is loaded once. Its size and glyph slot are
// shared, so it must not be used from two threads at once.
Lettering& Letters() {
    static Lettering letters;
    return letters;
}

// Fits a title into `maxWidth` from `size` down.
int FitSize(const std::string& text, int size, float maxWidth) {
    // Steps by two and gives up at 12, or 11 from an odd start, even if the text is still too
    // wide. A start of 12 or less comes back unchanged.
    while (size > 12 && Letters().Width(text, size) > maxWidth)
        size -= 2;
    return size;
}

void Title(Canvas& c, const std::string& text, float baseline, int size, Rgb colour, Rgb outline) {
    // Leaves a twentieth of the width free on each side; the outline is not counted in it.
    const int s = FitSize(text, size, static_cast<float>(c.w) * 0.9f);
    Letters().Draw(c, text, s, static_cast<float>(c.w) * 0.5f, baseline, colour, outline,
                   std::max(2, s / 24));
}

void Stars(Canvas& c, float cx, float cy, float r, int count, Rgb colour) {
    for (int i = 0; i < count; ++i) {
        // Centres the row with 2.6 radii between stars: five stars sit at -5.2r, -2.6r, 0, 2.6r
        // and 5.2r.
        const float x = cx + (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * r * 2.6f;
        // A five-pointed star from ten points.
        std::vector<std::pair<float, float>> pts;
        for (int k = 0; k < 10; ++k) {
            // Starts straight up, as y grows downwards, and goes round in steps of 36 degrees,
            // alternating tip and notch.
            const float a = -kPi / 2 + static_cast<float>(k) * kPi / 5;
            const float rr = k % 2 ? r * 0.45f : r;
            pts.emplace_back(x + std::cos(a) * rr, cy + std::sin(a) * rr);
        }
        c.Shape(x - r, cy - r, x + r, cy + r, colour, 1, [&](float px, float py) {
            bool inside = false;
            float best = 1e9f;
            // `b` trails `a` and starts at the last point, so the closing edge is included.
            for (std::size_t a = 0, b = pts.size() - 1; a < pts.size(); b = a++) {
                const auto [ax, ay] = pts[a];
                const auto [bx, by] = pts[b];
                // Even-odd test: each edge crossed by a ray to the right flips the side. The first
                // condition rejects level edges, so the division never meets a zero height.
                if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax) inside = !inside;
                const float dx = bx - ax, dy = by - ay;
                const float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
                best = std::min(best, std::hypot(px - ax - dx * t, py - ay - dy * t));
            }
            // The nearest edge gives the size and the crossing test the sign that Shape expects.
            return inside ? -best : best;
        });
    }
}

// A goal seen from the penalty spot: posts, bar and net.
void Goal(Canvas& c, float x0, float y0, float x1, float y1) {
    // Half the thickness of the frame: a goal 100 wide gets posts 5 wide. The corners given are
    // the middles of the posts and bar.
    const float post = (x1 - x0) * 0.025f;
    // x1 must be greater than x0, and y1 greater than y0 below, or the step is zero and the loop
    // never ends. Strands spread outwards towards the ground, more the further they are from the
    // middle.
    for (float x = x0; x <= x1; x += (x1 - x0) / 14)
        c.Line(x, y0, x + (x - (x0 + x1) * 0.5f) * 0.05f, y1, 1.5f, Hex(0xFFFFFF), 0.35f);
    for (float y = y0; y <= y1; y += (y1 - y0) / 8)
        c.Line(x0, y, x1, y, 1.5f, Hex(0xFFFFFF), 0.35f);
    // The frame comes after the net so that it covers the strands' ends.
    c.Box(x0 - post, y0 - post, x1 + post, y0 + post, post * 0.5f, Hex(0xFFFFFF));
    c.Box(x0 - post, y0 - post, x0 + post, y1, post * 0.5f, Hex(0xFFFFFF));
    c.Box(x1 - post, y0 - post, x1 + post, y1, post * 0.5f, Hex(0xFFFFFF));
}

// A keeper: gloves, jersey and head, leaning by `lean` (-1 left .. 1 right), arms stretched.
void Keeper(Canvas& c, float cx, float ground, float scale, float lean) {
    const Rgb shirt = Hex(0xFF7A1A), dark = Hex(0x20242E), skin = Hex(0xE0A27A), glove = Hex(0x39D98A);
    // In radians: a full lean tips the body by about 52 degrees.
    const float tilt = lean * 0.9f;
    // Places body points measured from the ground between the feet, with negative dy upwards. The
    // whole figure pivots about that spot: upright at scale 2, (0, -95) lands 190 pixels above the
    // ground.
    auto at = [&](float dx, float dy) {
        return std::pair<float, float>{cx + (dx * std::cos(tilt) - dy * std::sin(tilt)) * scale,
                                       ground + (dx * std::sin(tilt) + dy * std::cos(tilt)) * scale};
    };
    auto [hipX, hipY] = at(0, -40);
    auto [neckX, neckY] = at(0, -95);
    auto [headX, headY] = at(0, -118);
    auto [lfX, lfY] = at(-22, 0);
    auto [rfX, rfY] = at(22, 0);
    // The arms stretch with the dive: sideways reach goes from 60 to 85 and the hands from 120 to
    // 140 up.
    const float reach = 60 + std::fabs(lean) * 25;
    auto [lhX, lhY] = at(-reach, -120 - std::fabs(lean) * 20);
    auto [rhX, rhY] = at(reach, -120 - std::fabs(lean) * 20);
    c.Line(hipX, hipY, lfX, lfY, 16 * scale, dark);
    c.Line(hipX, hipY, rfX, rfY, 16 * scale, dark);
    c.Line(hipX, hipY, neckX, neckY, 40 * scale, shirt);
    c.Line(neckX, neckY, lhX, lhY, 13 * scale, shirt);
    c.Line(neckX, neckY, rhX, rhY, 13 * scale, shirt);
    c.Circle(lhX, lhY, 11 * scale, glove);
    c.Circle(rhX, rhY, 11 * scale, glove);
    c.Circle(headX, headY, 17 * scale, skin);
    auto [hairX, hairY] = at(0, -128);
    c.Circle(hairX, hairY, 13 * scale, Hex(0x3A2416));
}

void Pitch(Canvas& c, float top, Rgb a, Rgb b) {
    const int stripes = 8;
    for (int i = 0; i < stripes; ++i) {
        const float y0 = top + (static_cast<float>(c.h) - top) * static_cast<float>(i) / stripes;
        const float y1 = top + (static_cast<float>(c.h) - top) * static_cast<float>(i + 1) / stripes;
        // The extra pixel runs under the next stripe, so no background shows through at the soft
        // joins.
        c.Box(0, y0, static_cast<float>(c.w), y1 + 1, 0, i % 2 ? a : b);
    }
}

// --- The banners --------------------------------------------------------------------------------

// Keeper Clash: the keeper dives one way and the other while shots fly in under the lights.
void KeeperClashFrame(Canvas& c, float t) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Gradient(Hex(0x0B1A3A), Hex(0x1E4C8F));
    for (int i = 0; i < 24; ++i) {
        // The remainders scatter the dots without randomness, so they twinkle in place from frame
        // to frame. At 480 wide, dot 5 lands on x = 485 - 480 = 5.
        const float x = std::fmod(static_cast<float>(i) * 97.0f, W),
                    y = std::fmod(static_cast<float>(i) * 53.0f, H * 0.3f);
        c.Circle(x, y + 10, 1.6f, Hex(0xFFFFFF), 0.5f + 0.4f * std::sin(t * 4 + static_cast<float>(i)));
    }
    // Floodlight glow.
    c.Circle(W * 0.12f, H * 0.08f, W * 0.28f, Hex(0xFFF3C4), 0.12f);
    c.Circle(W * 0.88f, H * 0.08f, W * 0.28f, Hex(0xFFF3C4), 0.12f);
    Pitch(c, H * 0.56f, Hex(0x2E9E4F), Hex(0x27904A));
    Goal(c, W * 0.12f, H * 0.36f, W * 0.88f, H * 0.58f);
    // One shot a second: the keeper reaches for it and the ball comes towards the camera.
    const float cycle = std::fmod(t, 1.0f);
    // The side changes each second: left, right, then a shorter move left. The three-second clip
    // shows each once.
    const int shot = static_cast<int>(t) % 3;
    const float side = shot == 0 ? -1.0f : (shot == 1 ? 1.0f : -0.4f);
    // Eases out to full stretch at 0.625 of the second, then holds until the next shot.
    const float dive = std::sin(Clamp01(cycle * 1.6f) * kPi * 0.5f) * side;
    Keeper(c, W * 0.5f + dive * W * 0.22f, H * 0.58f, W / 360.0f, dive);
    // Counts the ball's remaining way down from 1 to 0, reached about 0.71 into the second.
    const float fly = Clamp01(1.0f - cycle * 1.4f);
    // The ball starts out on the keeper's side and drifts to the middle and lower down, while its
    // radius grows from 0.04 to 0.13 of the width to bring it nearer.
    const float bx = W * 0.5f + side * W * 0.3f * fly, by = H * 0.5f + (1 - fly) * H * 0.25f;
    c.Ball(bx, by, W * (0.04f + 0.09f * (1 - fly)), t * 6);
    Title(c, "KEEPER CLASH", H * 0.2f, static_cast<int>(W * 0.2f), Hex(0xFFFFFF), Hex(0x0B1A3A));
    Stars(c, W * 0.5f, H * 0.26f, W * 0.035f, 5, Hex(0xFFC426));
}

// Street Juggle: keep the ball up over the rooftops; the count goes on.
void StreetJuggleFrame(Canvas& c, float t) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Gradient(Hex(0xFF8A4C), Hex(0x6A2C91));
    c.Circle(W * 0.72f, H * 0.3f, W * 0.16f, Hex(0xFFE08A), 0.9f);
    // Rooftops.
    const float roofs[] = {0.55f, 0.48f, 0.6f, 0.44f, 0.52f, 0.58f, 0.46f};
    for (int i = 0; i < 7; ++i) {
        // One pixel of overlap closes the seam between neighbouring houses.
        const float x0 = W * static_cast<float>(i) / 7, x1 = W * static_cast<float>(i + 1) / 7 + 1;
        // Roof values are fractions from the top, so a smaller one makes a taller house.
        c.Box(x0, H * roofs[i], x1, H, 0, Hex(0x2B1640));
        // Whether a window is lit comes from its position alone, so the same ones stay lit
        // throughout the clip.
        for (float wy = H * roofs[i] + 20; wy < H * 0.9f; wy += 34)
            for (float wx = x0 + 10; wx < x1 - 16; wx += 22)
                if (static_cast<int>(wx * 7 + wy * 3) % 5 < 2)
                    c.Box(wx, wy, wx + 9, wy + 14, 2, Hex(0xFFD36B), 0.8f);
    }
    c.Box(0, H * 0.86f, W, H, 0, Hex(0x1A0E28));
    // The juggler's foot and the ball on a bounce.
    const float bounce = std::fabs(std::sin(t * kPi * 1.5f));
    const float footY = H * 0.7f;
    // A leg in from the left, a sock and a boot under the ball.
    c.Line(W * 0.16f, H * 0.9f, W * 0.44f, footY - 18, 34, Hex(0x1D2B4F));
    c.Line(W * 0.36f, footY + 6, W * 0.45f, footY - 16, 30, Hex(0xF4F6F2));
    c.Box(W * 0.44f, footY - 30, W * 0.62f, footY - 4, 12, Hex(0xE8403A));
    c.Line(W * 0.47f, footY - 12, W * 0.6f, footY - 12, 3, Hex(0xFFFFFF));
    // At the bottom of the bounce the ball just touches the boot's top edge, footY - 30. Contact
    // comes every two thirds of a second, and the peak is 0.26 of the height above it.
    c.Ball(W * 0.54f, footY - 30 - W * 0.085f - bounce * H * 0.26f, W * 0.085f, t * 5);
    char count[16];
    // Goes up three times a second, from 100 to 108 over the three-second clip.
    std::snprintf(count, sizeof count, "%d", 100 + static_cast<int>(t * 3));
    Letters().Draw(c, count, static_cast<int>(W * 0.16f), W * 0.5f, H * 0.34f, Hex(0xFFFFFF), Hex(0x2B1640),
                   4);
    Title(c, "STREET JUGGLE", H * 0.16f, static_cast<int>(W * 0.19f), Hex(0xFFFFFF), Hex(0x6A2C91));
}

// Corner Kings: a curled corner kick into the box.
void CornerKings(Canvas& c) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Gradient(Hex(0x0F5132), Hex(0x1F8F55));
    Pitch(c, H * 0.34f, Hex(0x2BA159), Hex(0x249050));
    c.Line(0, H * 0.34f, W, H * 0.34f, 5, Hex(0xFFFFFF), 0.8f);
    // Centred on the right edge, so the canvas cuts off half the ring.
    c.Ring(W, H * 0.34f, W * 0.08f, 5, Hex(0xFFFFFF), 0.8f);
    // The flag.
    c.Line(W * 0.9f, H * 0.34f, W * 0.9f, H * 0.28f, 5, Hex(0xEEEEEE));
    c.Shape(W * 0.9f, H * 0.28f, W * 0.97f, H * 0.31f, Hex(0xEE5248), 1, [=](float x, float y) {
        return std::max({W * 0.9f - x, y - (H * 0.28f + (x - W * 0.9f) * 0.4f + H * 0.03f), H * 0.28f - y});
    });
    // The curl, as a dotted path, and the ball at its end.
    for (int i = 0; i <= 24; ++i) {
        const float u = static_cast<float>(i) / 24;
        // A straight run from 0.86 to 0.36 of the width plus a sine bulge to the left, which is
        // zero at both ends and widest halfway.
        const float x = W * (0.86f - 0.5f * u) - std::sin(u * kPi) * W * 0.18f;
        const float y = H * (0.36f + 0.36f * u);
        // Dots grow from 4 to 8 pixels and become more solid along the way, as if coming closer.
        c.Circle(x, y, 4 + u * 4, Hex(0xFFFFFF), 0.35f + 0.5f * u);
    }
    c.Ball(W * 0.36f, H * 0.74f, W * 0.075f, 0.4f);
    Stars(c, W * 0.5f, H * 0.88f, W * 0.045f, 3, Hex(0xFFC426));
    // A crown over the title.
    const float cy = H * 0.09f;
    c.Shape(W * 0.38f, cy - 30, W * 0.62f, cy + 30, Hex(0xFFC426), 1, [=](float x, float y) {
        const float u = (x - W * 0.38f) / (W * 0.24f);
        // The sine is zero at u = 0, 0.5 and 1, which leaves three points; between them the top
        // edge dips by 28 pixels.
        const float top = cy - 30 + 28 * std::fabs(std::sin(u * kPi * 2));
        // The largest of the four edge distances is negative only where the point is inside all of
        // them, so this is their intersection.
        return std::max({W * 0.38f - x, x - W * 0.62f, top - y, y - (cy + 26)});
    });
    Title(c, "CORNER KINGS", H * 0.25f, static_cast<int>(W * 0.2f), Hex(0xFFFFFF), Hex(0x0F5132));
}

// The stand's screen: a wide board for each game.
void StandBoard(Canvas& c, const std::string& title, Rgb top, Rgb bottom, int variant) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Gradient(top, bottom);
    // 0 draws the goal, 1 the flag, and any other value the rooftops.
    if (variant == 0) {
        Goal(c, W * 0.04f, H * 0.2f, W * 0.26f, H * 0.9f);
        c.Ball(W * 0.86f, H * 0.55f, H * 0.24f, 0.3f);
    } else if (variant == 1) {
        c.Line(W * 0.08f, H * 0.9f, W * 0.08f, H * 0.2f, 5, Hex(0xEEEEEE));
        c.Box(W * 0.08f, H * 0.2f, W * 0.17f, H * 0.4f, 2, Hex(0xEE5248));
        c.Ball(W * 0.88f, H * 0.55f, H * 0.24f, 1.1f);
    } else {
        for (int i = 0; i < 5; ++i)
            c.Box(W * (0.02f + 0.05f * static_cast<float>(i)), H * (0.5f - 0.06f * static_cast<float>(i % 3)),
                  W * (0.065f + 0.05f * static_cast<float>(i)), H, 0, Hex(0x2B1640));
        c.Ball(W * 0.86f, H * 0.45f, H * 0.24f, 2.0f);
    }
    // Keeps the title between 0.29 and 0.75 of the width. On the 480 x 160 board that ends at 360,
    // short of the ball, which starts near 374.
    const int size = FitSize(title, static_cast<int>(H * 0.5f), W * 0.46f);
    // Setting the baseline 0.36 of the size below the middle centres capitals that are about 0.72
    // of the size tall.
    Letters().Draw(c, title, size, W * 0.52f, H * 0.5f + static_cast<float>(size) * 0.36f, Hex(0xFFFFFF),
                   Hex(0x000000), 3);
}

bool WritePng(const std::filesystem::path& path, int w, int h, const std::vector<std::uint8_t>& px) {
    // Rows are packed with no padding, so the stride is w * 4 bytes. The writer returns 0 on
    // failure.
    return stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace

// Exits with 2 for wrong usage, 1 when the font is missing or any banner failed, and 0 when all
// were written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pitchdash-promo OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // This form reports through `ec` instead of throwing. The code is not read; a folder that
    // cannot be used shows up as failed writes below.
    std::filesystem::create_directories(out, ec);
    // Checked before painting, since lettering without a face draws nothing and the banners would
    // be written untitled.
    if (!Letters().ok()) {
        std::fprintf(stderr, "pitchdash-promo: the Roboto Condensed font is missing\n");
        return 1;
    }
    // Both helpers below can only clear this, so one failed banner does not stop the others but
    // still fails the run.
    bool ok = true;
    // `paint` is generic so that it takes plain functions as well as the lambdas that carry a
    // board's title and colours.
    auto picture = [&](const char* name, int w, int h, auto paint) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        Canvas c{w, h, &px};
        paint(c);
        if (!WritePng(out / name, w, h, px)) {
            std::fprintf(stderr, "pitchdash-promo: cannot write %s\n", name);
            ok = false;
        }
    };
    auto clip = [&](const char* name, int w, int h, int fps, int frames, void (*paint)(Canvas&, float)) {
        engine::ClipSettings settings;
        settings.Width = w;
        settings.Height = h;
        settings.Fps = fps;
        settings.Frames = frames;
        settings.Quality = 5;
        std::string error;
        const bool done = engine::EncodeClip(
            out / name, settings,
            [&](int i, std::vector<std::uint8_t>& rgba) {
                // Paints straight into the encoder's buffer, which must already hold w * h * 4
                // bytes.
                Canvas c{w, h, &rgba};
                // Turns the frame number into seconds: frame 30 at 20 fps is painted for t = 1.5.
                paint(c, static_cast<float>(i) / static_cast<float>(fps));
            },
            &error);
        if (!done) {
            std::fprintf(stderr, "pitchdash-promo: %s\n", error.c_str());
            ok = false;
        }
    };
    // Interstitial banners keep the popup's card shape (960 x 1400), at half size.
    picture("corner_kings.png", 480, 700, CornerKings);
    // 60 frames at 20 fps make three seconds, one full round of the three shots.
    clip("keeper_clash.mp4", 480, 700, 20, 60, KeeperClashFrame);
    clip("street_juggle.mp4", 480, 700, 20, 60, StreetJuggleFrame);
    // The stand's screen is three times as wide as it is high.
    picture("stand_keeper_clash.png", 480, 160,
            [](Canvas& c) { StandBoard(c, "KEEPER CLASH", Hex(0x0B1A3A), Hex(0x1E4C8F), 0); });
    picture("stand_corner_kings.png", 480, 160,
            [](Canvas& c) { StandBoard(c, "CORNER KINGS", Hex(0x0F5132), Hex(0x1F8F55), 1); });
    picture("stand_street_juggle.png", 480, 160,
            [](Canvas& c) { StandBoard(c, "STREET JUGGLE", Hex(0xFF8A4C), Hex(0x6A2C91), 2); });
    return ok ? 0 : 1;
}
