/*
 * Checks when a MeshRenderer counts as visible and how it resolves materials and property blocks,
 * together with the rules for property ids and shader defaults. The RendererTest cases share a
 * scene built around the camera from SetUp, and MakeBox adds the boxes they ask about. The
 * ShaderTest and MaterialTest cases work on ids, blocks and materials alone and need no scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {
MeshRenderer* MakeBox(Vector3 pos, std::shared_ptr<Material> m = nullptr) {
    auto* go = GameObject::Create("box");
    go->transform()->SetPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(MeshBuilder::Primitive(PrimitiveType::Cube));
    if (m) r->SetSharedMaterial(m);
    return r;
}

class RendererTest : public testing::Test {
protected:
    void SetUp() override {
        // A portrait screen gives an aspect of 1080 / 1920 = 0.5625, the factor the left-edge case
        // uses for the frustum's half width.
        Application::SetScreenSize(1080, 1920);
        auto* go = GameObject::Create("cam");
        cam = go->AddComponent<Camera>();
        cam->SetTaggedMain(true);
        cam->SetFarClipPlane(100);
    }
    Camera* cam = nullptr;
};
}  // namespace

// At depth 10 the half width is 0.5625 * 10 * tan(30 degrees), about 3.25. The straddling box has
// its centre 0.4 beyond that, at about -3.65, so it is visible only if its extent is tested and
// not just its centre.
TEST_F(RendererTest, VisibilityIsAFrustumTest) {
    struct Case {
        const char* name;
        Vector3 pos;
        bool visible;
    } cases[] = {
        {"in front", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"beyond the far plane", {0, 0, 150}, false},
        {"far to the side", {100, 0, 10}, false},
        {"straddling the left edge", {-0.5625f * 10 * std::tan(30 * Mathf::Deg2Rad) - 0.4f, 0, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeBox(c.pos)->isVisible(), c.visible);
    }
}

TEST_F(RendererTest, InvisibleWhenDisabledOrCulledByLayer) {
    MeshRenderer* r = MakeBox({0, 0, 10});
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
    // Undone before the next cause is tried, so the false below can only come from the culling
    // mask.
    r->SetEnabled(true);
    r->SetLayer(5);
    cam->SetCullingMask(~(1u << 5));
    EXPECT_FALSE(r->isVisible());
    cam->SetCullingMask(1u << 5);
    EXPECT_TRUE(r->isVisible());
    cam->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
}

TEST_F(RendererTest, MaterialMakesOneInstanceAndLeavesTheSharedOneAlone) {
    auto shared = Material::Create("Standard", "Kit");
    MeshRenderer* a = MakeBox({}, shared);
    MeshRenderer* b = MakeBox({}, shared);
    auto inst = a->material();
    EXPECT_NE(inst.get(), shared.get());
    EXPECT_EQ(inst->name(), "Kit (Instance)");
    EXPECT_EQ(a->material(), inst) << "a second call returns the same copy";
    inst->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);
    a->SetSharedMaterial(shared);
    // inst still holds the first copy, so the new one cannot reuse its address and pass for the
    // same object.
    EXPECT_NE(a->material(), inst) << "a new shared material is copied again on request";
}

TEST_F(RendererTest, PropertyBlocksPerSlotOverrideTheRendererBlock) {
    auto m0 = Material::Create("Standard"), m1 = Material::Create("Standard");
    m1->SetColor(Color::blue());
    MeshRenderer* r = MakeBox({});
    // Only slot 1 gets a block of its own. A colour is looked up in the slot's block, then in the
    // renderer's, then in the slot's material.
    r->SetSharedMaterials({m0, m1, m0});
    MaterialPropertyBlock all, slot1;
    all.SetColor(ShaderIds::Color, Color::green());
    slot1.SetColor(ShaderIds::Color, Color::red());
    slot1.SetFloat(ShaderIds::GrayscaleAmount, 0.5f);
    r->SetPropertyBlock(all);
    r->SetPropertyBlock(slot1, 1);

    EXPECT_EQ(r->GetEffectiveColor(0, ShaderIds::Color), Color::green());
    EXPECT_EQ(r->GetEffectiveColor(1, ShaderIds::Color), Color::red());
    EXPECT_EQ(r->GetEffectiveColor(2, ShaderIds::Color), Color::green());
    MaterialPropertyBlock out;
    r->GetPropertyBlock(out, 1);
    EXPECT_FLOAT_EQ(out.GetFloat(ShaderIds::GrayscaleAmount), 0.5f);
    // out still holds slot 1's values here, so finding it empty shows that a slot without a block
    // clears it and does not report the renderer's block instead.
    r->GetPropertyBlock(out, 2);
    EXPECT_TRUE(out.isEmpty());

    // The block is copied: changing it afterwards changes nothing until it is set again.
    slot1.SetColor(ShaderIds::Color, Color::black());
    EXPECT_EQ(r->GetEffectiveColor(1, ShaderIds::Color), Color::red());
    // An empty block removes the renderer-wide one: slot 0 falls back to m0's white, while slot 1
    // keeps its own red.
    r->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_EQ(r->GetEffectiveColor(0, ShaderIds::Color), Color::white());
    EXPECT_EQ(r->GetEffectiveColor(1, ShaderIds::Color), Color::red());
    r->SetPropertyBlock(MaterialPropertyBlock{}, 1);
    EXPECT_EQ(r->GetEffectiveColor(1, ShaderIds::Color), Color::blue());
    EXPECT_FALSE(r->HasPropertyBlock());
}

TEST(ShaderTest, PropertyIdsAreStableHashesOfTheName) {
    // Ids must be computable at compile time, or this would not build.
    static_assert(ShaderIds::Color == Shader::PropertyToID("_Color"));
    EXPECT_NE(Shader::PropertyToID("_MainTex"), Shader::PropertyToID("_MainTex_ST"));
    EXPECT_GE(Shader::PropertyToID("_SecondaryTex_ST"), 0);
    MaterialPropertyBlock b;
    // Set by name and read by id: both must lead to the same entry.
    b.SetVector("_MainTex_ST", {2, 2, 0.5f, 0});
    EXPECT_EQ(b.GetVector(ShaderIds::MainTexST), (Vector4{2, 2, 0.5f, 0}));
}

TEST(MaterialTest, ShaderDefaultsAndUnknownShaders) {
    auto pitch = Material::Create("DetailOverlay");
    EXPECT_EQ(pitch->shader(), ShaderKind::DetailOverlay);
    EXPECT_EQ(pitch->GetColor(ShaderIds::MainColor), Color::white());
    EXPECT_EQ(pitch->GetVector(ShaderIds::SecondaryTexST), (Vector4{1, 1, 0, 0}));
    EXPECT_FALSE(pitch->isTransparent());
    EXPECT_TRUE(Material::Create("UnlitTransparent")->isTransparent());
    // The sink must exist before Create, which logs its message while falling back to Standard.
    CapturingLogSink log;
    auto m = Material::Create("NoSuchShader", "odd");
    EXPECT_EQ(m->shader(), ShaderKind::Standard);
    EXPECT_TRUE(log.Contains("unknown shader"));
}
