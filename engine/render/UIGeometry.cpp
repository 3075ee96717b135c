/*
 * Builds the UI's triangles, split into batches that can each be drawn with one texture, one font
 * page and one material. AppendUIQuad drops invisible quads, works out the uv rectangle, calls
 * UIMesh::Use to pick the batch, then emits a full, partly filled, radial or sliced shape through
 * an Emitter. AppendUITriangles copies ready-made triangles instead. Use must come before
 * AddTriangle, which counts indices towards the last batch. Batches follow the order of the calls,
 * so draw order is kept.
 */
#include "engine/render/UIGeometry.h"

#include <cmath>

#include "engine/render/DynamicGeometry.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Maps the unit square (s across, t up) of a quad to list space and to its uv rectangle.
struct QuadFrame {
    Vector2 c[4];  // bottom-left, top-left, top-right, bottom-right
    float u0, u1, v0, v1;
    // Blends along the bottom and top edges, then between them, so rotated or skewed quads work as
    // well as upright ones.
    Vector2 Pos(float s, float t) const {
        Vector2 bottom = c[0] + (c[3] - c[0]) * s;
        Vector2 top = c[1] + (c[2] - c[1]) * s;
        return bottom + (top - bottom) * t;
    }
    Vector2 Uv(float s, float t) const { return {u0 + (u1 - u0) * s, v0 + (v1 - v0) * t}; }
};

// Adds vertices sharing one quad's frame, colour, clip and mode. It holds references to the mesh
// and frame, so both must outlive it.
struct Emitter {
    UIMesh& mesh;
    const QuadFrame& f;
    uint32_t color;
    Vector4 clip;
    float mode;
    uint32_t V(float s, float t) { return V(s, t, f.Uv(s, t)); }
    uint32_t V(float s, float t, Vector2 uv) {
        UIVertex v;
        v.position = f.Pos(s, t);
        v.uv = uv;
        v.color = color;
        v.clip = clip;
        v.mode = mode;
        return mesh.AddVertex(v);
    }
    void Rect01(float s0, float t0, float s1, float t1) {
        // Bottom-left, top-left, top-right, bottom-right; both triangles share the diagonal from a
        // to c.
        uint32_t a = V(s0, t0), b = V(s0, t1), c = V(s1, t1), d = V(s1, t0);
        mesh.AddTriangle(a, b, c);
        mesh.AddTriangle(a, c, d);
    }
};

float Len(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void Sliced(Emitter& e, const UIQuad& q) {
    const Sprite& sp = *q.sprite;
    float ppu = q.pixelsPerUnit > 0.0f ? q.pixelsPerUnit : 1.0f;
    // Edge lengths rather than coordinate differences, so that a rotated quad keeps its border
    // sizes.
    float width = Len(q.corners[3] - q.corners[0]), height = Len(q.corners[1] - q.corners[0]);
    if (width <= 0.0f || height <= 0.0f) return;
    float l = sp.border.x / ppu, b = sp.border.y / ppu, r = sp.border.z / ppu, t = sp.border.w / ppu;
    // Borders wider than the quad shrink together, as the sprite would otherwise fold over.
    if (l + r > width) {
        // For example, borders of 20 and 20 on a width of 30 give k = 0.75 and become 15 each,
        // leaving no middle column.
        float k = width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > height) {
        float k = height / (b + t);
        b *= k;
        t *= k;
    }
    // Grid lines in the unit square: a width of 100 with borders of 20 gives 0, 0.2, 0.8 and 1.
    float s[4] = {0.0f, l / width, 1.0f - r / width, 1.0f};
    float tt[4] = {0.0f, b / height, 1.0f - t / height, 1.0f};
    float tw = sp.texture ? static_cast<float>(sp.texture->width()) : 1.0f;
    float th = sp.texture ? static_cast<float>(sp.texture->height()) : 1.0f;
    const Rect& rc = sp.rect;
    // The uv lines use the unscaled border in texture pixels, so a shrunken border still shows its
    // whole part of the sprite.
    float us[4] = {rc.x / tw, (rc.x + sp.border.x) / tw, (rc.xMax() - sp.border.z) / tw, rc.xMax() / tw};
    // Texture rows run top to bottom; v runs up from the last row.
    float vs[4] = {1.0f - rc.yMax() / th, 1.0f - (rc.yMax() - sp.border.y) / th,
                   1.0f - (rc.y + sp.border.w) / th, 1.0f - rc.y / th};
    // The nine cells share these 16 vertices; rows go up and columns go right.
    uint32_t idx[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            idx[j][i] = e.V(s[i], tt[j], {us[i], vs[j]});
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips columns and rows without area, such as those of a zero border or a middle
            // squeezed away.
            if (s[i + 1] <= s[i] || tt[j + 1] <= tt[j]) continue;
            e.mesh.AddTriangle(idx[j][i], idx[j + 1][i], idx[j + 1][i + 1]);
            e.mesh.AddTriangle(idx[j][i], idx[j + 1][i + 1], idx[j][i + 1]);
        }
    }
}

// The point where a ray from the centre at `angle` (radians, counter-clockwise from +s) leaves the
// unit square.
Vector2 SquareEdge(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Scales the longer component to 0.5, which puts the point on an edge: angle 0 gives (1, 0.5)
    // and 45 degrees gives (1, 1). The larger of the two is at least about 0.707, so the division
    // is never by zero.
    float k = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * k, 0.5f + s * k};
}

void Radial360(Emitter& e, const UIQuad& q) {
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // The mask keeps the index within the table for whatever origin is given.
    float start = kStart[q.fillOrigin & 3] * Mathf::Deg2Rad;
    float sweep = 2.0f * Mathf::PI * q.fillAmount;
    // Clockwise on screen (y up) turns towards smaller angles.
    float dir = q.fillClockwise ? -1.0f : 1.0f;
    float end = start + dir * sweep;
    uint32_t center = e.V(0.5f, 0.5f);
    auto point = [&](float a) {
        Vector2 p = SquareEdge(a);
        return e.V(p.x, p.y);
    };
    uint32_t prev = point(start);
    // Corners of the square lie at 45 + k * 90 degrees; include each one the sweep passes.
    float quarter = Mathf::PI * 0.5f, firstCorner = Mathf::PI * 0.25f;
    // Picks the first corner strictly past the start in the turning direction. From the bottom
    // (-90 degrees) clockwise, ceil(-1.5) - 1 = -2 gives -135, the bottom-left corner.
    float k = dir > 0 ? std::floor((start - firstCorner) / quarter) + 1.0f
                      : std::ceil((start - firstCorner) / quarter) - 1.0f;
    for (;;) {
        float corner = firstCorner + k * quarter;
        // A corner exactly at the end is left to the closing triangle. Half a clockwise fill from
        // the bottom ends at -270: it passes -135 and -225, stops at -315, and covers the left
        // half with three triangles.
        if (dir > 0 ? corner >= end : corner <= end) break;
        uint32_t p = point(corner);
        e.mesh.AddTriangle(center, prev, p);
        prev = p;
        k += dir;
    }
    uint32_t last = point(end);
    e.mesh.AddTriangle(center, prev, last);
}
}  // namespace

void UIMesh::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void UIMesh::Use(const Texture2D* texture, const Texture2D* fontPage, const Material* material,
                 bool largePlain) {
    const bool samples = texture || fontPage;
    // Only the last batch may be joined, as adding to an earlier one would change the draw order.
    if (!batches.empty()) {
        UIBatch& b = batches.back();
        // An empty slot on either side fits, so a textured quad and glyphs can share a batch while
        // two different textures cannot.
        bool texOk = !texture || !b.texture || texture == b.texture;
        bool pageOk = !fontPage || !b.fontPage || fontPage == b.fontPage;
        const bool bSamples = b.texture || b.fontPage;
        // A large plain quad stays out of batches that sample something, and sampling content
        // stays out of a batch marked plain. Small plain quads can join either.
        const bool apart = (largePlain && bSamples) || (b.plain && samples);
        if (texOk && pageOk && material == b.material && !apart) {
            // Joining fills the empty slots, which narrows what can join next.
            if (texture) b.texture = texture;
            if (fontPage) b.fontPage = fontPage;
            if (largePlain) b.plain = true;
            return;
        }
    }
    UIBatch nb;
    nb.texture = texture;
    nb.fontPage = fontPage;
    nb.material = material;
    nb.plain = largePlain && !samples;
    nb.firstIndex = static_cast<uint32_t>(indices.size());
    batches.push_back(nb);
}

void UIMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    if (!batches.empty()) batches.back().indexCount += 3;
}

Vector4 UIClipOf(const Rect& clip) {
    // Only the width switches clipping off, by means of bounds too far out to matter. A positive
    // width with zero height still clips to an empty area.
    if (clip.width <= 0.0f) return {-1e9f, -1e9f, 1e9f, 1e9f};
    return {clip.xMin(), clip.yMin(), clip.xMax(), clip.yMax()};
}

void AppendUITriangles(const UITriangles& t, UIMesh& mesh) {
    if (t.indices.size() < 3 || t.vertices.empty()) return;
    mesh.Use(t.texture, nullptr, nullptr);
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    const auto count = static_cast<uint32_t>(t.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), t.vertices.begin(), t.vertices.end());
    // Steps by whole triangles, so one or two leftover indices are ignored.
    for (size_t i = 0; i + 2 < t.indices.size(); i += 3) {
        const uint32_t a = t.indices[i], b = t.indices[i + 1], c = t.indices[i + 2];
        // Checked before base is added; afterwards a bad index could land on vertices that belong
        // to other content.
        if (a < count && b < count && c < count) mesh.AddTriangle(base + a, base + b, base + c);
    }
}

void AppendUIQuad(const UIQuad& q, UIMesh& mesh) {
    // Invisible quads leave before Use, so they neither start a batch nor split one.
    if (q.color.a <= 0.0f) return;
    bool filled = q.type == UIImageType::Filled && q.fillMethod != UIFillMethod::None;
    if (filled && q.fillAmount <= 0.0f) return;

    const Texture2D* tex = nullptr;
    QuadFrame f;
    for (int i = 0; i < 4; ++i)
        f.c[i] = q.corners[i];
    f.u0 = 0.0f;
    f.u1 = 1.0f;
    f.v0 = 0.0f;
    f.v1 = 1.0f;
    // A sprite with a texture wins over a raw texture; with neither, the quad is drawn solid.
    if (q.sprite && q.sprite->texture) {
        tex = q.sprite->texture.get();
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        const Rect& r = q.sprite->rect;
        f.u0 = r.x / tw;
        f.u1 = r.xMax() / tw;
        // The rect counts down from the top while v counts up: y = 10 and height 40 in a texture
        // 100 high give v from 0.5 to 0.9.
        f.v0 = 1.0f - r.yMax() / th;
        f.v1 = 1.0f - r.y / th;
    } else if (q.texture) {
        tex = q.texture;
        f.u0 = q.uvRect.x;
        f.u1 = q.uvRect.xMax();
        f.v0 = q.uvRect.y;
        f.v1 = q.uvRect.yMax();
    }
    // The product of two edge lengths, which is the exact area for rectangles.
    const float area = (q.corners[3] - q.corners[0]).magnitude() * (q.corners[1] - q.corners[0]).magnitude();
    mesh.Use(tex, nullptr, q.material, !tex && area >= UIMesh::kLargePlainArea);
    Emitter e{mesh, f, PackColor(q.color), UIClipOf(q.clip),
              tex ? float(UIVertex::Textured) : float(UIVertex::Solid)};

    // A full amount needs no cutting and goes on to the whole quad below.
    if (filled && q.fillAmount < 1.0f) {
        float a = Mathf::Clamp01(q.fillAmount);
        switch (q.fillMethod) {
            case UIFillMethod::Horizontal:
                // Origin 1 fills from the right: an amount of 0.25 covers 0.75 to 1. The uvs are
                // cut with the shape, so the image is cropped, not squeezed.
                if (q.fillOrigin == 1)
                    e.Rect01(1.0f - a, 0.0f, 1.0f, 1.0f);
                else
                    e.Rect01(0.0f, 0.0f, a, 1.0f);
                return;
            case UIFillMethod::Vertical:
                if (q.fillOrigin == 1)
                    e.Rect01(0.0f, 1.0f - a, 1.0f, 1.0f);
                else
                    e.Rect01(0.0f, 0.0f, 1.0f, a);
                return;
            case UIFillMethod::Radial360:
                Radial360(e, q);
                return;
            default:
                break;
        }
    }
    // Without a texture or a border there is nothing to slice, and the plain quad below is enough.
    if (q.type == UIImageType::Sliced && q.sprite && q.sprite->texture &&
        (q.sprite->border.x > 0 || q.sprite->border.y > 0 || q.sprite->border.z > 0 ||
         q.sprite->border.w > 0)) {
        Sliced(e, q);
        return;
    }
    e.Rect01(0.0f, 0.0f, 1.0f, 1.0f);
}

}  // namespace engine
