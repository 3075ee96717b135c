#pragma once
// Turns the UI toolkit's quads into triangles: simple, nine-sliced and filled images (horizontal,
// vertical and radial 360) with per-vertex clipping. Coordinates stay in the draw list's space; the
// backend maps them to the screen or, for world-space canvases, through the canvas's matrix.
// Consecutive quads that can share textures go into one batch (one draw call).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UIDrawList.h"

namespace engine {

class Texture2D;
class Material;

struct UIBatch {
    const Texture2D* texture = nullptr;   // sprites and raw images
    const Texture2D* fontPage = nullptr;  // glyph atlas page
    const Material* material = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Holds a large plain-colour area and samples nothing: textured quads start a batch of their own.
    bool plain = false;
};

class UIMesh {
public:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIBatch> batches;

    void Clear();
    // Makes the current batch one that can draw with these (null: not needed); starts a new one
    // when the current cannot.
    // `largePlain`: a large plain-colour quad (no texture), kept out of batches that sample, since a
    // software rasteriser pays for a batch's texture reads on every one of its pixels.
    void Use(const Texture2D* texture, const Texture2D* fontPage, const Material* material,
             bool largePlain = false);
    // The area (square pixels of the list) from which a plain quad is large.
    static constexpr float kLargePlainArea = 256.0f * 256.0f;
    uint32_t AddVertex(const UIVertex& v) {
        vertices.push_back(v);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
};

// No-clip value for UIVertex::clip.
Vector4 UIClipOf(const Rect& clip);
// Appends one quad; nothing for fully transparent colours or an empty fill.
void AppendUIQuad(const UIQuad& quad, UIMesh& mesh);
// Appends ready-made triangles.
void AppendUITriangles(const UITriangles& triangles, UIMesh& mesh);

}  // namespace engine
