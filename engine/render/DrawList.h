#pragma once
// One frame as the backend draws it, built on the CPU from the enabled cameras, renderers, effects
// and submitted UI. Per camera: opaque batches (same mesh, material and property values apart from
// the tint: one instanced draw), blob shadows, then transparent things back to front (meshes,
// particles, trails, lines, world-space canvases). The screen UI comes last, over everything.
// Its vectors keep their storage from frame to frame, so building allocates nothing once warm.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/Geometry.h"

namespace engine {

class Mesh;
class Material;
class MaterialPropertyBlock;
class RenderTexture;
class Renderer;
struct UIDrawList;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* rendererBlock = nullptr;
    const MaterialPropertyBlock* slotBlock = nullptr;
    Matrix4x4 model;
    Color tint;  // the shader's tint property as resolved for this draw
    uint64_t blockHash = 0;
    uint64_t serial = 0;
    float distance = 0.0f;  // from the camera
    int sortingOrder = 0;
    bool mirrored = false;  // negative scale: faces wind the other way
};

// Items order[first .. first + count) of the pass, drawn in one call.
struct DrawBatch {
    uint32_t first = 0;
    uint32_t count = 0;
};

// Triangles in the frame's dynamic vertex and index arrays.
struct GeometryRange {
    const Material* material = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct BlobShadow {
    Vector3 center;
    float radius = 0.5f;
    float alpha = 0.5f;
};

struct UISubmission {
    const UIDrawList* list = nullptr;
    Matrix4x4 world;
    bool worldSpace = false;
    const Camera* camera = nullptr;  // world-space: only this camera (null: every screen camera)
    int sortingOrder = 0;
    uint32_t sequence = 0;
};

struct TransparentEntry {
    enum class Kind : uint8_t { Mesh = 0, Geometry, WorldUI };
    Kind kind = Kind::Mesh;
    uint32_t index = 0;  // a batch, a geometry range or a UI submission
    int sortingOrder = 0;
    float distance = 0.0f;
    uint64_t serial = 0;
};

struct CameraPass {
    const Camera* camera = nullptr;
    RenderTexture* target = nullptr;  // null: the screen
    int targetWidth = 0, targetHeight = 0;
    Rect viewport;  // pixels
    Matrix4x4 view, projection, viewProjection;
    Vector3 position, forward;
    Camera::ClearFlags clearFlags = Camera::ClearFlags::Skybox;
    Color background;
    uint32_t opaqueFirst = 0, opaqueCount = 0;            // into batches
    uint32_t transparentFirst = 0, transparentCount = 0;  // into transparent
    uint32_t shadowFirst = 0, shadowCount = 0;            // into shadows
};

struct FrameLighting {
    Vector3 direction{0, -1, 0};  // the way light travels
    Color color;                  // times intensity
    Color ambientSky, ambientGround;
    float specular = 0.0f;
    Color skyTop, skyHorizon;
    float shadowGroundHeight = 0.0f;
};

struct FrameStats {
    int passes = 0;
    int renderersConsidered = 0;
    int renderersVisible = 0;
    int opaqueItems = 0;
    int opaqueBatches = 0;
    int transparentEntries = 0;
    int shadows = 0;
    int particles = 0;
    int uiLists = 0;
    bool screenCovered = false;  // an opaque interface hid the screen: its cameras were not drawn
};

struct FrameDrawList {
    std::vector<CameraPass> passes;
    std::vector<DrawItem> items;
    std::vector<uint32_t> order;  // item indices, batches point into it
    std::vector<DrawBatch> batches;
    std::vector<TransparentEntry> transparent;
    std::vector<BlobShadow> shadows;
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<uint32_t> dynamicIndices;
    std::vector<GeometryRange> geometry;
    std::vector<UISubmission> worldUI;
    std::vector<UISubmission> screenUI;  // in draw order
    FrameLighting lighting;
    FrameStats stats;
    int screenWidth = 0, screenHeight = 0;

    void Clear();
};

// Builds frames; keeps scratch storage between them.
class DrawListBuilder {
public:
    void Build(const std::vector<UISubmission>& ui, FrameDrawList& out);

private:
    struct RendererInfo {
        Renderer* renderer;
        Bounds bounds;
        const Matrix4x4* model;
        bool mirrored;
    };
    void BuildPass(const Camera& cam, FrameDrawList& out);
    std::vector<Camera*> _cameras;
    std::vector<RendererInfo> _renderers;
    std::vector<uint32_t> _opaqueScratch;
};

}  // namespace engine
