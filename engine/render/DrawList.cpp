/*
 * Flattens the registered scene into a FrameDrawList. Build resolves the lighting, gathers the
 * renderers that have something to draw, orders the interface lists and then runs BuildPass for
 * the cameras, those with texture targets first. Passes share the output arrays, and each one
 * records its own first index and count. A batch is a range of the order array, whose entries
 * index items; a transparent entry points, by its kind, into batches, geometry or worldUI.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/BuiltinAssets.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIDrawList.h"

namespace engine {
namespace {
// Determinant of the upper 3 x 3 part. A negative sign means the transform mirrors: a scale of
// (-1, 1, 1) gives -1, while (-1, -1, 1) gives +1 and is a plain rotation.
float Determinant3(const Matrix4x4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

// Looks the colour up from the most specific source to the least: slot block, renderer block,
// material. The first block that has the property wins outright; nothing is blended.
Color Resolve(const MaterialPropertyBlock* slot, const MaterialPropertyBlock* rend, const Material& m,
              int id) {
    const ShaderPropertyValue* v = slot ? slot->Find(id) : nullptr;
    if (!v && rend) v = rend->Find(id);
    if (v) return {v->value.x, v->value.y, v->value.z, v->value.w};
    return m.GetColor(id);
}

// A missing block is compared as an empty one, so null and a block without values count as equal.
bool BlocksMatch(const MaterialPropertyBlock* a, const MaterialPropertyBlock* b, int ignore) {
    static const MaterialPropertyBlock empty;
    return (a ? *a : empty).SameValuesExcept(b ? *b : empty, ignore);
}

// Whether b can join a's instanced draw. The tint is left out of the comparison because each
// DrawItem carries its own. The hash is a quick rejection; different values can share a hash, so
// the blocks themselves are still compared after it.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh || a.submesh != b.submesh || a.material != b.material || a.mirrored != b.mirrored ||
        a.blockHash != b.blockHash || !a.material->enableInstancing)
        return false;
    int tint = Shader::TintPropertyId(a.material->shader());
    return BlocksMatch(a.rendererBlock, b.rendererBlock, tint) && BlocksMatch(a.slotBlock, b.slotBlock, tint);
}

// Distance along the view direction, not in a straight line: from the origin looking along +z, the
// point (3, 0, 4) has depth 4, not 5. Points behind the camera come out negative.
float ViewDepth(Vector3 p, Vector3 camPos, Vector3 forward) {
    return Vector3::Dot(p - camPos, forward);
}

// A plain opaque quad of the list over the whole screen: what cameras draw to the screen under it
// cannot be seen (a menu's background over the stadium).
bool CoversScreen(const UIDrawList& list, int width, int height) {
    // A target size of zero or less fits any screen; a positive one must match exactly, or the
    // corners would be in other units than width and height.
    if ((list.targetWidth > 0 && list.targetWidth != width) ||
        (list.targetHeight > 0 && list.targetHeight != height))
        return false;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    constexpr float kSlack = 0.01f;
    for (const UIQuad& q : list.quads) {
        // Only a flat colour at full alpha is known here to hide what lies under it; a sprite,
        // texture or material may have holes.
        if (q.sprite || q.texture || q.material || q.color.a < 1.0f) continue;
        if (q.type == UIImageType::Filled && q.fillMethod != UIFillMethod::None && q.fillAmount < 1.0f)
            continue;
        const Vector2* c = q.corners;  // bottom-left, top-left, top-right, bottom-right
        // The edges must run along the screen axes, because for a tilted quad the box taken from
        // its corners below would claim more than the quad covers.
        const bool upright = std::abs(c[0].x - c[1].x) < kSlack && std::abs(c[2].x - c[3].x) < kSlack &&
                             std::abs(c[0].y - c[3].y) < kSlack && std::abs(c[1].y - c[2].y) < kSlack;
        if (!upright) continue;
        float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        float y0 = std::min(c[0].y, c[1].y), y1 = std::max(c[0].y, c[1].y);
        // A clip without width means no clipping. Otherwise the box shrinks to the clip: a full
        // quad on a 1920 wide screen clipped to xMax 960 ends with x1 = 960 and fails the test
        // below.
        if (q.clip.width > 0.0f) {
            x0 = std::max(x0, q.clip.xMin());
            x1 = std::min(x1, q.clip.xMax());
            y0 = std::max(y0, q.clip.yMin());
            y1 = std::min(y1, q.clip.yMax());
        }
        // A single quad has to cover the screen by itself; two halves side by side do not count.
        // The slack absorbs rounding in the corners.
        if (x0 <= kSlack && y0 <= kSlack && x1 >= w - kSlack && y1 >= h - kSlack) return true;
    }
    return false;
}
}  // namespace

void FrameDrawList::Clear() {
    passes.clear();
    items.clear();
    order.clear();
    batches.clear();
    transparent.clear();
    shadows.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    geometry.clear();
    worldUI.clear();
    screenUI.clear();
    stats = {};
}

// Lighting, _renderers and worldUI must be complete before the first BuildPass, which reads all
// three. The passes point to the cameras rather than copy them, so the cameras must outlive the
// use of the list.
void DrawListBuilder::Build(const std::vector<UISubmission>& ui, FrameDrawList& out) {
    out.Clear();
    auto& reg = RenderRegistry::Get();
    auto& rs = RenderSettings::Get();
    out.screenWidth = std::max(1, Application::screenWidth());
    out.screenHeight = std::max(1, Application::screenHeight());

    FrameLighting& L = out.lighting;
    const Light* sun = nullptr;
    // One light acts as the sun, the one with the lowest serial. Going by serial keeps the choice
    // independent of the order of the registry's list.
    for (const Light* l : reg.lights)
        if (!sun || l->serial() < sun->serial()) sun = l;
    if (sun) {
        L.direction = sun->direction().normalized();
        L.color = sun->color() * sun->intensity();
    } else if (rs.defaultSun) {
        L.direction = rs.defaultSunDirection.normalized();
        L.color = rs.defaultSunColor * rs.defaultSunIntensity;
    } else {
        L.color = Color::black();
    }
    L.color.a = 1.0f;
    L.ambientSky = rs.ambientSkyColor * rs.ambientIntensity;
    L.ambientGround = rs.ambientGroundColor * rs.ambientIntensity;
    L.ambientSky.a = L.ambientGround.a = 1.0f;
    L.specular = rs.specularStrength;
    L.skyTop = rs.skyTopColor;
    L.skyHorizon = rs.skyHorizonColor;
    L.shadowGroundHeight = rs.shadowGroundHeight;

    _renderers.clear();
    for (Renderer* r : reg.renderers) {
        const Mesh* mesh = r->renderMesh();
        // Dropping these here is what lets BuildPass use renderMesh() without a null check.
        if (!mesh || mesh->indices.empty()) continue;
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        // Bounds and mirroring are worked out once and reused by all passes. The entry keeps the
        // matrix's address, which must stay valid until the last pass has copied it into its
        // items.
        _renderers.push_back({r, mesh->bounds().Transformed(model), &model, Determinant3(model) < 0.0f});
    }

    uint32_t seq = 0;
    for (const UISubmission& s : ui) {
        if (!s.list) continue;
        UISubmission c = s;
        // Numbers the kept lists in submission order. std::sort is not stable, so this number is
        // what keeps lists of equal sorting order in the order they came.
        c.sequence = seq++;
        (c.worldSpace ? out.worldUI : out.screenUI).push_back(c);
    }
    std::sort(out.screenUI.begin(), out.screenUI.end(), [](const UISubmission& a, const UISubmission& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.sequence < b.sequence;
    });
    out.stats.uiLists = static_cast<int>(ui.size());

    // Cameras drawing into textures go first, so their pictures are ready for the others.
    Camera::GetAllCameras(_cameras);
    for (Camera* c : _cameras)
        if (c->targetTexture()) BuildPass(*c, out);
    // Under an opaque full-screen interface the screen's cameras would only draw what is painted over.
    const bool covered = std::any_of(out.screenUI.begin(), out.screenUI.end(), [&](const UISubmission& s) {
        // Dereferencing is fine because submissions without a list were skipped above.
        return CoversScreen(*s.list, out.screenWidth, out.screenHeight);
    });
    out.stats.screenCovered = covered;
    // Only the cameras aimed at the screen are dropped; the texture passes above are built either
    // way, since their pictures can be used elsewhere.
    for (Camera* c : _cameras)
        if (!c->targetTexture() && !covered) BuildPass(*c, out);
    out.stats.passes = static_cast<int>(out.passes.size());
}

// Appends one camera's pass: visible meshes split into opaque and transparent, blob shadows,
// camera-facing geometry and world interface. It relies on _renderers and out.lighting from Build,
// and on being the only writer to the shared arrays while it runs, because its ranges are measured
// from their sizes.
void DrawListBuilder::BuildPass(const Camera& cam, FrameDrawList& out) {
    CameraPass p;
    p.camera = &cam;
    p.target = cam.targetTexture().get();
    p.targetWidth = cam.targetWidth();
    p.targetHeight = cam.targetHeight();
    p.viewport = cam.pixelRect();
    p.view = cam.worldToCameraMatrix();
    p.projection = cam.projectionMatrix();
    p.viewProjection = p.projection * p.view;
    p.position = cam.transform()->position();
    p.forward = cam.transform()->forward();
    p.clearFlags = cam.clearFlags();
    p.background = cam.backgroundColor();
    // A zero direction cannot be normalised, so such a light is ignored and the scene's is used.
    if (const Camera::OwnLight& own = cam.ownLight(); own.enabled && own.direction.sqrMagnitude() > 0.0f) {
        const float k = RenderSettings::Get().ambientIntensity;
        p.lightDirection = own.direction.normalized();
        p.ambientSky = own.ambientSky * k;
        p.ambientGround = own.ambientGround * k;
    } else {
        p.lightDirection = out.lighting.direction;
        p.ambientSky = out.lighting.ambientSky;
        p.ambientGround = out.lighting.ambientGround;
    }
    Frustum frustum = Frustum::FromMatrix(p.viewProjection);
    uint32_t mask = cam.cullingMask();
    const Material* fallback = BuiltinAssets::Get().defaultMaterial().get();

    p.transparentFirst = static_cast<uint32_t>(out.transparent.size());
    _opaqueScratch.clear();
    for (const RendererInfo& info : _renderers) {
        Renderer* r = info.renderer;
        // Layer 3 tests the mask bit with value 8. Layers must be 0 to 31, since a wider shift of
        // a 32-bit value is undefined.
        if (!(mask & (1u << r->layer()))) continue;
        // The counters add up over passes, so a renderer considered by two cameras counts twice.
        ++out.stats.renderersConsidered;
        if (!frustum.Intersects(info.bounds)) continue;
        ++out.stats.renderersVisible;
        const Mesh* mesh = r->renderMesh();
        int subs = mesh->subMeshCount();
        // At least one slot, so that a renderer without materials is still drawn, with the
        // fallback.
        int slots = std::max(1, r->materialCount());
        // Taken at the centre of the bounds and shared by all slots of the renderer.
        float depth = ViewDepth(info.bounds.center, p.position, p.forward);
        for (int s = 0; s < slots; ++s) {
            const Material* m =
                s < r->materialCount() ? r->sharedMaterials()[static_cast<size_t>(s)].get() : nullptr;
            if (!m) m = fallback;
            DrawItem it;
            it.mesh = mesh;
            // Surplus materials draw the last submesh again: two submeshes with three materials
            // use submeshes 0, 1, 1.
            it.submesh = std::min(s, subs - 1);
            it.material = m;
            it.rendererBlock = r->rendererBlock();
            it.slotBlock = r->slotBlock(s);
            it.model = *info.model;
            int tintId = Shader::TintPropertyId(m->shader());
            it.tint = Resolve(it.slotBlock, it.rendererBlock, *m, tintId);
            // The tint stays out of the hash so that items differing only in tint can share a
            // batch. The factor 31 makes it matter which block a value came from: hashes 2 and 3
            // give 65, swapped they give 95.
            it.blockHash = (it.rendererBlock ? it.rendererBlock->HashExcept(tintId) : 0) * 31u +
                           (it.slotBlock ? it.slotBlock->HashExcept(tintId) : 0);
            it.serial = r->serial();
            it.distance = depth;
            it.sortingOrder = r->sortingOrder();
            it.mirrored = info.mirrored;
            uint32_t index = static_cast<uint32_t>(out.items.size());
            out.items.push_back(it);
            // A transparent item gets a batch of its own, because it has to be sorted by depth
            // among particles, trails and interface, and instancing would tie it to others.
            if (m->isTransparent()) {
                uint32_t orderIndex = static_cast<uint32_t>(out.order.size());
                out.order.push_back(index);
                out.batches.push_back({orderIndex, 1});
                // The index stored here points at the batch, not at the item.
                out.transparent.push_back({TransparentEntry::Kind::Mesh,
                                           static_cast<uint32_t>(out.batches.size() - 1), it.sortingOrder,
                                           depth, it.serial});
            } else {
                _opaqueScratch.push_back(index);
            }
        }
    }

    // Opaque: grouped by state so equal draws sit together and share one instanced call.
    const auto& items = out.items;
    // The loop below merges only neighbours, so these keys have to cover the state SameBatch
    // compares; block contents take part through their hash. The render queue leads because it
    // must hold whatever the grouping.
    std::sort(_opaqueScratch.begin(), _opaqueScratch.end(), [&items](uint32_t ia, uint32_t ib) {
        const DrawItem& a = items[ia];
        const DrawItem& b = items[ib];
        int qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb) return qa < qb;
        if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
        if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
        if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        // The flags differ here, so this puts the unmirrored item first.
        if (a.mirrored != b.mirrored) return b.mirrored;
        if (a.blockHash != b.blockHash) return a.blockHash < b.blockHash;
        return a.serial < b.serial;
    });
    // Taken after the transparent items have added their batches, so the range holds opaque ones
    // alone. It also keeps the batch sort below from moving batches that transparent entries refer
    // to by index.
    p.opaqueFirst = static_cast<uint32_t>(out.batches.size());
    for (size_t i = 0; i < _opaqueScratch.size();) {
        uint32_t first = static_cast<uint32_t>(out.order.size());
        out.order.push_back(_opaqueScratch[i]);
        size_t j = i + 1;
        // Items are compared with the first of the run. If the scratch holds 4, 7, 9 and only 4
        // and 7 match, the result is a batch of two followed by a batch of one.
        while (j < _opaqueScratch.size() && SameBatch(items[_opaqueScratch[i]], items[_opaqueScratch[j]])) {
            out.order.push_back(_opaqueScratch[j]);
            ++j;
        }
        out.batches.push_back({first, static_cast<uint32_t>(j - i)});
        i = j;
    }
    p.opaqueCount = static_cast<uint32_t>(out.batches.size()) - p.opaqueFirst;
    // Then near to far, within a batch and batch by batch (render queues keep their order): a
    // software rasteriser shades only the pixels that pass the depth test, so what is drawn first
    // should hide the most.
    for (uint32_t b = p.opaqueFirst; b < p.opaqueFirst + p.opaqueCount; ++b) {
        const DrawBatch& batch = out.batches[b];
        auto first = out.order.begin() + batch.first;
        // Reordering inside a batch is harmless to its state, since its items differ only in what
        // is stored per item, and the batch's range in order stays the same.
        std::sort(first, first + batch.count, [&items](uint32_t ia, uint32_t ib) {
            const DrawItem& a = items[ia];
            const DrawItem& b = items[ib];
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.serial < b.serial;
        });
    }
    // (std::sort: a stable sort would allocate; the batches' first indices are unique.)
    std::sort(out.batches.begin() + p.opaqueFirst, out.batches.end(),
              [&](const DrawBatch& ba, const DrawBatch& bb) {
                  // After the sort above, the first entry is the batch's nearest item, so a batch
                  // is placed by its nearest instance: one with distances 2 and 30 comes before
                  // one with 5 and 6.
                  const DrawItem& a = items[out.order[ba.first]];
                  const DrawItem& b = items[out.order[bb.first]];
                  int qa = a.material->renderQueue(), qb = b.material->renderQueue();
                  if (qa != qb) return qa < qb;
                  if (a.distance != b.distance) return a.distance < b.distance;
                  return ba.first < bb.first;
              });
    out.stats.opaqueItems += static_cast<int>(_opaqueScratch.size());
    out.stats.opaqueBatches += static_cast<int>(p.opaqueCount);

    // Blob shadows under the casters, fading as they rise.
    const RenderSettings& rs = RenderSettings::Get();
    p.shadowFirst = static_cast<uint32_t>(out.shadows.size());
    for (const RendererInfo& info : _renderers) {
        Renderer* r = info.renderer;
        if (!r->castShadows() || !(mask & (1u << r->layer()))) continue;
        // Measured from the lowest point of the bounds, so a tall object standing on the ground
        // has height 0 and a full shadow.
        float height = info.bounds.min().y - rs.shadowGroundHeight;
        // With a fade height of 4 and the caster 1 above the ground, fade is 0.25, and a strength
        // of 0.6 gives alpha 0.45. Casters below the ground clamp to no fade, and a fade height of
        // zero turns fading off.
        float fade = rs.shadowFadeHeight > 0.0f ? Mathf::Clamp01(height / rs.shadowFadeHeight) : 0.0f;
        float alpha = rs.shadowStrength * (1.0f - fade);
        if (alpha <= 0.005f) continue;
        float radius = std::max(info.bounds.extents.x, info.bounds.extents.z) * rs.shadowScale;
        Vector3 c{info.bounds.center.x, rs.shadowGroundHeight, info.bounds.center.z};
        // The shadow is culled by its own flat box, not by the caster's bounds: an object above
        // the view can still drop its shadow into it.
        if (!frustum.Intersects(Bounds(c, {radius * 2.0f, 0.01f, radius * 2.0f}))) continue;
        out.shadows.push_back({c, radius, alpha});
    }
    p.shadowCount = static_cast<uint32_t>(out.shadows.size()) - p.shadowFirst;
    out.stats.shadows += static_cast<int>(p.shadowCount);

    // Camera-facing geometry for particles, trails and lines.
    auto& reg = RenderRegistry::Get();
    Quaternion camRot = cam.transform()->rotation();
    Vector3 camRight = camRot * Vector3::right(), camUp = camRot * Vector3::up();
    // Closes the run of indices appended since firstIndex and enters it as one transparent draw.
    // It must be called before the next source appends, because the run reaches to the current end
    // of the array. An empty run, such as a system whose particles all have size zero, adds
    // nothing.
    auto addGeometry = [&](const Material* m, uint32_t firstIndex, int sortingOrder, Vector3 at,
                           uint64_t serial) {
        uint32_t count = static_cast<uint32_t>(out.dynamicIndices.size()) - firstIndex;
        if (count == 0) return;
        out.geometry.push_back({m, firstIndex, count});
        out.transparent.push_back({TransparentEntry::Kind::Geometry,
                                   static_cast<uint32_t>(out.geometry.size() - 1), sortingOrder,
                                   ViewDepth(at, p.position, p.forward), serial});
    };
    for (const ParticleSystem* ps : reg.particleSystems) {
        if (ps->particleCount() == 0 || !(mask & (1u << ps->rendering.layer))) continue;
        const Material* m = ps->rendering.material ? ps->rendering.material.get()
                                                   : BuiltinAssets::Get().defaultParticleMaterial().get();
        Matrix4x4 toWorld = ps->simulationToWorld();
        // World-space particles already hold world positions and must not be transformed again.
        bool identity = ps->simulationSpace() == ParticleSystem::SimulationSpace::World;
        uint32_t firstIndex = static_cast<uint32_t>(out.dynamicIndices.size());
        for (const ParticleSystem::Particle& pt : ps->particles()) {
            Vector3 c = identity ? pt.position : toWorld.MultiplyPoint3x4(pt.position);
            float h = ps->ParticleSize(pt) * 0.5f;
            if (h <= 0.0f) continue;
            uint32_t col = PackColor(ps->ParticleColor(pt));
            Vector3 ax, ay;
            // The two axes span the quad. Horizontal ones lie flat on the world's x and z axes;
            // vertical ones take the camera's right flattened to the ground, so they stand upright
            // and turn only about y; the others face the camera fully.
            switch (ps->rendering.mode) {
                case ParticleSystem::RenderMode::HorizontalBillboard:
                    ax = Vector3::right();
                    ay = Vector3::forward();
                    break;
                case ParticleSystem::RenderMode::VerticalBillboard:
                    ax = Vector3{camRight.x, 0, camRight.z}.normalized();
                    ay = Vector3::up();
                    break;
                default:
                    ax = camRight;
                    ay = camUp;
                    break;
            }
            if (pt.rotation != 0.0f) {
                float a = pt.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
                // Both new axes need the old ax and ay, hence the temporaries. At 90 degrees the
                // new up axis is the old right axis, a clockwise turn as seen with right to the
                // right and up upwards.
                Vector3 rx = ax * cs - ay * sn, ry = ax * sn + ay * cs;
                ax = rx;
                ay = ry;
            }
            ax = ax * h;
            ay = ay * h;
            // Indices are absolute in the shared vertex array: with b = 8 the triangles are 8, 9,
            // 10 and 8, 10, 11, over corners stored as bottom-left, top-left, top-right,
            // bottom-right.
            uint32_t b = static_cast<uint32_t>(out.dynamicVertices.size());
            out.dynamicVertices.push_back({c - ax - ay, {0, 0}, col});
            out.dynamicVertices.push_back({c - ax + ay, {0, 1}, col});
            out.dynamicVertices.push_back({c + ax + ay, {1, 1}, col});
            out.dynamicVertices.push_back({c + ax - ay, {1, 0}, col});
            out.dynamicIndices.insert(out.dynamicIndices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            ++out.stats.particles;
        }
        // The whole system sorts as one entry at its transform's position; its particles keep the
        // order in which they are stored.
        addGeometry(m, firstIndex, ps->rendering.sortingOrder, ps->transform()->position(), ps->serial());
    }
    const Material* lineMat = BuiltinAssets::Get().defaultLineMaterial().get();
    for (const TrailRenderer* t : reg.trails) {
        if (t->positionCount() == 0 || !(mask & (1u << t->layer))) continue;
        uint32_t firstIndex = static_cast<uint32_t>(out.dynamicIndices.size());
        // Takes this camera's position, so the strip is generated again for each pass that shows
        // it.
        t->AppendGeometry(p.position, out.dynamicVertices, out.dynamicIndices);
        addGeometry(t->material ? t->material.get() : lineMat, firstIndex, t->sortingOrder,
                    t->transform()->position(), t->serial());
    }
    for (const LineRenderer* l : reg.lines) {
        // A line needs two points to have a segment.
        if (l->positions.size() < 2 || !(mask & (1u << l->layer))) continue;
        uint32_t firstIndex = static_cast<uint32_t>(out.dynamicIndices.size());
        l->AppendGeometry(p.position, out.dynamicVertices, out.dynamicIndices);
        addGeometry(l->material ? l->material.get() : lineMat, firstIndex, l->sortingOrder,
                    l->transform()->position(), l->serial());
    }

    for (size_t i = 0; i < out.worldUI.size(); ++i) {
        const UISubmission& s = out.worldUI[i];
        // A list with a camera appears in that camera's pass alone; one without appears in the
        // passes that draw to the screen, not in those that draw into a texture.
        if (s.camera ? s.camera != &cam : p.target != nullptr) continue;
        // The translation part of the matrix, so the list sorts by its origin.
        Vector3 at{s.world.m[3][0], s.world.m[3][1], s.world.m[3][2]};
        out.transparent.push_back({TransparentEntry::Kind::WorldUI, static_cast<uint32_t>(i), s.sortingOrder,
                                   ViewDepth(at, p.position, p.forward), s.sequence});
    }

    // Back to front within each sorting order.
    std::sort(out.transparent.begin() + p.transparentFirst, out.transparent.end(),
              [](const TransparentEntry& a, const TransparentEntry& b) {
                  // Sorting order outranks depth: an entry of order 1 at distance 50 is drawn
                  // after one of order 0 at distance 2. Kind and serial settle ties, so that equal
                  // depths do not swap between frames.
                  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                  if (a.distance != b.distance) return a.distance > b.distance;
                  if (a.kind != b.kind) return a.kind < b.kind;
                  return a.serial < b.serial;
              });
    p.transparentCount = static_cast<uint32_t>(out.transparent.size()) - p.transparentFirst;
    out.stats.transparentEntries += static_cast<int>(p.transparentCount);
    // The pass is copied into the list, so this has to come after its last range is filled in.
    out.passes.push_back(p);
}

}  // namespace engine
