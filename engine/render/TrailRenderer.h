#pragma once
// A ribbon behind a moving object: points dropped as it moves, each fading out `time` seconds
// (scaled) after it was dropped, drawn as a camera-facing strip.
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/Gradient.h"

namespace engine {

class Material;
struct RenderRegistry;

// Builds a camera-facing strip through points (world space). Width and colour are sampled at the
// normalized position along the strip (0 at the first point).
void AppendStrip(const Vector3* points, int count, Vector3 cameraPosition, const AnimationCurve& width,
                 float widthMultiplier, const Gradient& color, std::vector<DynamicVertex>& vertices,
                 std::vector<uint32_t>& indices);

class TrailRenderer : public Component {
public:
    TrailRenderer();

    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // world units between dropped points
    AnimationCurve widthCurve;       // over 0 (head) .. 1 (tail)
    float widthMultiplier = 1.0f;
    Gradient colorGradient;              // over 0 (head) .. 1 (tail)
    std::shared_ptr<Material> material;  // null: plain unlit transparent
    int sortingOrder = 0;
    int layer = 0;

    // Off: no new points; the existing ones still fade out.
    bool emitting() const { return _emitting; }
    void SetEmitting(bool e) { _emitting = e; }
    // Removes every point.
    void Clear() { _count = 0; }
    int positionCount() const { return _count; }
    Vector3 GetPosition(int index) const;

    // Drops and expires points; LateUpdate calls it after everything moved.
    void Sample(float now);
    void AppendGeometry(Vector3 cameraPosition, std::vector<DynamicVertex>& vertices,
                        std::vector<uint32_t>& indices) const;

    uint64_t serial() const { return _serial; }
    std::string TypeName() const override { return "TrailRenderer"; }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static constexpr int kMaxPoints = 256;

private:
    friend struct RenderRegistry;
    struct Point {
        Vector3 position;
        float time;
    };
    int _registrySlot = -1;
    uint64_t _serial = 0;
    bool _emitting = true;
    // Oldest first, kept in a fixed ring so sampling never allocates.
    Point _points[kMaxPoints];
    int _first = 0, _count = 0;
    mutable std::vector<Vector3> _scratch;
};

// A strip through given points.
class LineRenderer : public Component {
public:
    LineRenderer();

    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // off: positions are local to the object
    bool loop = false;
    AnimationCurve widthCurve;
    float widthMultiplier = 0.1f;
    Gradient colorGradient;
    std::shared_ptr<Material> material;
    int sortingOrder = 0;
    int layer = 0;

    void AppendGeometry(Vector3 cameraPosition, std::vector<DynamicVertex>& vertices,
                        std::vector<uint32_t>& indices) const;

    uint64_t serial() const { return _serial; }
    std::string TypeName() const override { return "LineRenderer"; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct RenderRegistry;
    int _registrySlot = -1;
    uint64_t _serial = 0;
    mutable std::vector<Vector3> _scratch;
};

}  // namespace engine
