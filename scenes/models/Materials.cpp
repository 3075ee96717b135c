/*
 * Builds the models' materials on first request and hands out the same ones afterwards. Each
 * material accessor looks up its slot in the current runtime's MaterialState, fills it if empty,
 * through Make or by copying HairOrigin for a hair colour, and returns a reference to the slot
 * itself. Changing a returned material therefore changes it for everything that shares it.
 */
#include "scenes/models/Materials.h"

#include <array>
#include <map>
#include <tuple>

#include "engine/core/Runtime.h"
#include "engine/render/Shader.h"
#include "scenes/models/Palette.h"
#include "scenes/models/Textures.h"

namespace Models::Materials {

using engine::Material;
using std::shared_ptr;

namespace {
struct MaterialState {
    shared_ptr<Material> lit, kit, hairOrigin, beardOrigin, glow, ground, pitch, net;
    std::array<shared_ptr<Material>, Palette::kSkinTones.size()> skins;
    std::map<std::tuple<float, float, float, float>, shared_ptr<Material>> hair;
};
// Going through the current runtime on every call, instead of holding the state in a static, keeps
// one runtime's materials out of another.
MaterialState& S() {
    return engine::Runtime::Current().State<MaterialState>();
}

shared_ptr<Material> Make(const char* shader, const char* name,
                          engine::Color color = engine::Color::white()) {
    auto m = Material::Create(shader, name);
    m->SetColor(color);
    return m;
}
}  // namespace

const shared_ptr<Material>& Lit() {
    auto& m = S().lit;
    if (!m) m = Make("Standard", "Lit");
    return m;
}

const shared_ptr<Material>& Kit() {
    auto& m = S().kit;
    if (!m) {
        m = Make("Standard", "Kit");
        m->SetFloat(engine::ShaderIds::Glossiness, 0.3f);
    }
    return m;
}

int SkinToneCount() {
    return static_cast<int>(Palette::kSkinTones.size());
}

const shared_ptr<Material>& Skin(int tone) {
    // Out-of-range tones fall to the nearest end: with N tones, -1 gives skin 0 and N gives skin N
    // - 1, so the index stays inside the array.
    const size_t i = static_cast<size_t>(std::clamp(tone, 0, SkinToneCount() - 1));
    auto& m = S().skins[i];
    if (!m) m = Make("Standard", ("Skin " + std::to_string(i)).c_str(), Palette::kSkinTones[i]);
    return m;
}

const shared_ptr<Material>& HairOrigin() {
    auto& m = S().hairOrigin;
    if (!m) m = Make("Standard", "Hair", Palette::kMaleHair[0]);
    return m;
}

const shared_ptr<Material>& BeardOrigin() {
    auto& m = S().beardOrigin;
    if (!m) m = Make("Standard", "Beard", Palette::kMaleHair[0]);
    return m;
}

const shared_ptr<Material>& Hair(engine::Color color) {
    // The key is the exact four floats, so colours that differ by a rounding step get separate
    // materials. The reference survives the HairOrigin call below, which writes another field of
    // the state.
    auto& slot = S().hair[{color.r, color.g, color.b, color.a}];
    if (!slot) {
        slot = Material::Instantiate(*HairOrigin());
        slot->SetColor(color);
    }
    return slot;
}

const shared_ptr<Material>& Glow() {
    auto& m = S().glow;
    if (!m) m = Make("Unlit", "Glow");
    return m;
}

const shared_ptr<Material>& Ground() {
    auto& m = S().ground;
    if (!m) {
        m = Make("Unlit", "Ground");
        m->SetMainTexture(Textures::GrassTexture(Textures::Grass::Grass));
        // After the other opaque things: it lies under the whole pitch, and drawn last it shades only
        // what the pitch and the stands leave uncovered.
        m->SetRenderQueue(2400);
    }
    return m;
}

const shared_ptr<Material>& Pitch() {
    auto& m = S().pitch;
    if (!m) {
        m = Make("DetailOverlay", "Pitch");
        m->SetColor(engine::ShaderIds::MainColor, Palette::kPitchGreen);
        m->SetTexture(engine::ShaderIds::MainTex, Textures::GrassTexture(Textures::Grass::Grass));
    }
    return m;
}

const shared_ptr<Material>& Net() {
    auto& m = S().net;
    if (!m) {
        m = Make("UnlitTransparent", "Net");
        m->SetMainTexture(Textures::NetTexture());
        m->doubleSided = true;
    }
    return m;
}

}  // namespace Models::Materials
