/*
 * Assembles a footballer from simple shapes: a tree of joints (hips carry torso and legs, torso
 * carries head and arms, legs carry shins) with meshes hung on them. Meshes are cached by name,
 * and the name holds what shapes them, such as gender, style or number. Kit colours are laid over
 * the renderers by ApplyKit, which can run again later to change kit. BuildFootballer makes
 * joints, body parts, hair and beard, colours them, then connects the skin setter and the poser,
 * which rely on what was built before. Random choices come from ModelsState in that same order.
 */
#include "scenes/models/FootballerModel.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"
#include "pitch/RandomMaterialSetter.h"
#include "scenes/models/FootballerPoser.h"
#include "scenes/models/Materials.h"
#include "scenes/models/MeshKit.h"
#include "scenes/models/ModelsState.h"
#include "scenes/models/Palette.h"

namespace Models {

using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Palette::Rgb;

namespace {

// The model is built 4.2 units tall (hair included) and scaled to the height asked for.
constexpr float kBuiltHeight = 4.2f;
// Puts the soles on the ground: hips at 1.85, leg joint 0.2 lower, knee 0.82 lower still, and the
// sole 0.835 below the knee. Changing one of these means changing the others.
constexpr float kHipsY = 1.85f;

// Shoulder, waist and pelvis are full widths along x and depth is along z, while headRadii are
// half sizes. Both the meshes and the joint positions are worked out from these, which keeps them
// fitting together.
struct Body {
    float shoulder, waist, pelvis, torsoHeight, depth;
    Vector3 headRadii;
};
Body BodyOf(Gender g) {
    if (g == Gender::Female) return {0.94f, 0.74f, 0.94f, 1.0f, 0.48f, {0.40f, 0.44f, 0.42f}};
    return {1.08f, 0.86f, 0.9f, 1.05f, 0.52f, {0.42f, 0.46f, 0.44f}};
}
const char* Tag(Gender g) {
    return g == Gender::Female ? "f" : "m";
}
// Relative to the head joint. Taking the radius into account leaves the bottom of the skull at
// 0.18 for both genders, below the top of the neck at 0.28, so the two overlap.
Vector3 HeadCenter(Gender g) {
    return {0, 0.22f + BodyOf(g).headRadii.y - 0.04f, 0.02f};
}

using MeshPtr = std::shared_ptr<engine::Mesh>;
// The name is the whole identity of a mesh: whatever changes what build makes must be in it, or a
// later call gets the shape made for an earlier one.
const MeshPtr& Cached(const std::string& name, const std::function<void(MeshKit&)>& build) {
    return ModelsState::Get().MeshOf(name, [&] {
        MeshKit kit;
        build(kit);
        return kit.Build(name);
    });
}

// ---- meshes ------------------------------------------------------------------------------------

const MeshPtr& TorsoMesh(Gender g) {
    return Cached(std::string("footballer.torso.") + Tag(g), [g](MeshKit& k) {
        const Body b = BodyOf(g);
        k.TaperedBox({0, 0, 0}, {b.waist, b.depth * 0.92f}, {b.shoulder, b.depth}, b.torsoHeight);
        k.TaperedBox({0, b.torsoHeight, 0}, {b.shoulder, b.depth}, {b.shoulder - 0.36f, b.depth * 0.8f},
                     0.12f);
        // A slightly darker side panel breaks up the flat colour.
        k.SetColor(Color(0.86f, 0.86f, 0.88f));
        // A quarter of the two widths added is half the torso's width at mid height: (1.08 + 0.86)
        // / 4 = 0.485 for a man. The extra 0.005 lifts the panel off the side.
        k.Box({-(b.shoulder + b.waist) * 0.25f - 0.005f, b.torsoHeight * 0.5f, 0},
              {0.02f, b.torsoHeight * 0.8f, b.depth * 0.6f});
        k.Box({(b.shoulder + b.waist) * 0.25f + 0.005f, b.torsoHeight * 0.5f, 0},
              {0.02f, b.torsoHeight * 0.8f, b.depth * 0.6f});
    });
}

// The seven segments of a digit: a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle.
void Digit(MeshKit& k, int digit, Vector3 center, float h, float w, float z) {
    // Indexed by the digit; the order of letters within a string is irrelevant. A 1 is just "bc",
    // the two strokes on the right.
    static const char* kSegments[] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                      "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    const float t = h * 0.16f;
    const float hh = h * 0.5f, hw = w * 0.5f;
    for (const char* s = kSegments[digit % 10]; *s; ++s) {
        Vector3 c = center, size{t, hh, 0.05f};
        switch (*s) {
            case 'a':
                // Half a stroke is taken off so that the outer edge, not the middle, lies on the
                // digit's border: with h = 0.42 the bar is centred at 0.176 and its top is at
                // 0.21. The strokes at the other borders do the same.
                c.y += hh - t * 0.5f;
                size = {w, t, 0.05f};
                break;
            case 'd':
                c.y -= hh - t * 0.5f;
                size = {w, t, 0.05f};
                break;
            case 'g':
                size = {w, t, 0.05f};
                break;
            case 'b':
                c.x += hw - t * 0.5f;
                c.y += hh * 0.5f;
                break;
            case 'c':
                c.x += hw - t * 0.5f;
                c.y -= hh * 0.5f;
                break;
            case 'e':
                c.x -= hw - t * 0.5f;
                c.y -= hh * 0.5f;
                break;
            case 'f':
                c.x -= hw - t * 0.5f;
                c.y += hh * 0.5f;
                break;
        }
        // Depth comes from the parameter alone; center.z is overwritten.
        c.z = z;
        k.Box(c, size);
    }
}

const MeshPtr& TrimMesh(Gender g, int number) {
    return Cached(std::string("footballer.trim.") + Tag(g) + "." + std::to_string(number),
                  [g, number](MeshKit& k) {
                      const Body b = BodyOf(g);
                      k.Prism({0, b.torsoHeight + 0.08f, 0}, 0.22f, 0.2f, 0.08f, 8, true, 22.5f);
                      // Zero means no number: just the collar is made.
                      if (number <= 0) return;
                      const float h = 0.42f, w = 0.24f, z = -b.depth * 0.5f - 0.015f;
                      const float y = b.torsoHeight * 0.6f;
                      // 23 puts a 2 at x = -0.17 and a 3 at x = 0.17; digits 0.24 wide leave 0.1
                      // between them.
                      if (number >= 10) {
                          // Seen from behind, +x is to the viewer's right: tens on the left.
                          Digit(k, (number / 10) % 10, {-0.17f, y, 0}, h, w, z);
                          Digit(k, number % 10, {0.17f, y, 0}, h, w, z);
                      } else {
                          Digit(k, number, {0, y, 0}, h, w, z);
                      }
                  });
}

const MeshPtr& PelvisMesh(Gender g) {
    return Cached(std::string("footballer.pelvis.") + Tag(g), [g](MeshKit& k) {
        const Body b = BodyOf(g);
        // Reaches from -0.32 to 0.12, just over the torso's base at 0.1, and is wider than the
        // waist there, so the shirt's lower edge is tucked into the shorts.
        k.TaperedBox({0, -0.32f, 0}, {b.pelvis, 0.52f}, {b.waist + 0.04f, b.depth * 0.96f}, 0.44f);
    });
}

const MeshPtr& HeadMesh(Gender g) {
    return Cached(std::string("footballer.head.") + Tag(g), [g](MeshKit& k) {
        const Vector3 r = BodyOf(g).headRadii;
        const Vector3 c = HeadCenter(g);
        k.Prism({0, -0.02f, 0}, 0.17f, 0.16f, 0.3f, 8, false);
        k.Ellipsoid(c, r, 1, true);
        k.Box({-r.x + 0.01f, c.y - 0.04f, 0.0f}, {0.08f, 0.16f, 0.13f});
        k.Box({r.x - 0.01f, c.y - 0.04f, 0.0f}, {0.08f, 0.16f, 0.13f});
        k.SetColor(Color(0.94f, 0.9f, 0.88f));
        k.TaperedBox({0, c.y - 0.14f, r.z * 0.92f}, {0.1f, 0.1f}, {0.07f, 0.06f}, 0.16f, -0.04f);
        // Eyes, brows and mouth darken the skin tone they are multiplied with.
        const float eyeW = g == Gender::Female ? 0.09f : 0.08f;
        k.SetColor(Rgb(24, 22, 30));
        k.Box({-0.15f, c.y + 0.04f, r.z * 0.9f}, {eyeW, 0.11f, 0.06f});
        k.Box({0.15f, c.y + 0.04f, r.z * 0.9f}, {eyeW, 0.11f, 0.06f});
        k.SetColor(Rgb(70, 46, 36));
        k.Box({-0.15f, c.y + 0.15f, r.z * 0.86f}, {0.14f, 0.035f, 0.06f});
        k.Box({0.15f, c.y + 0.15f, r.z * 0.86f}, {0.14f, 0.035f, 0.06f});
        k.SetColor(g == Gender::Female ? Rgb(190, 80, 90) : Rgb(150, 70, 66));
        k.Box({0, c.y - 0.22f, r.z * 0.84f}, {0.15f, 0.04f, 0.06f});
    });
}

// Hair shells: the faces of a slightly bigger head that lie on top, at the back and the sides.
void Cap(MeshKit& k, Gender g, float grow, float lowY) {
    const Vector3 r = BodyOf(g).headRadii;
    const Vector3 c = HeadCenter(g);
    // The faces kept are those pointing up (n.y > 0.35) and those at the sides and back (n.z <
    // 0.15) down to lowY; the rest would cover the face, which looks along +z. grow must be above
    // 1 or the shell sinks into the skull.
    k.Ellipsoid(c + Vector3{0, 0.03f, -0.02f}, Vector3{r.x * grow, r.y * grow, r.z * grow}, 1, false,
                [lowY](Vector3 n) { return n.y > 0.35f || (n.z < 0.15f && n.y > lowY); });
}

// Case numbers are the style numbers, and the default stands for the last one: 5 for men, 3 for
// women. Adding a style means a new case here and a higher HairstyleCount. Radii and centre are
// those of the head, so the hair follows its proportions.
const MeshPtr& HairMesh(Gender g, int style) {
    return Cached(std::string("footballer.hair.") + Tag(g) + "." + std::to_string(style), [g, style](
                                                                                              MeshKit& k) {
        const Vector3 r = BodyOf(g).headRadii;
        const Vector3 c = HeadCenter(g);
        if (g == Gender::Male) {
            switch (style) {
                case 0:  // short
                    Cap(k, g, 1.08f, -0.3f);
                    break;
                case 1:  // spiky
                    Cap(k, g, 1.06f, -0.25f);
                    for (int i = 0; i < 7; ++i) {
                        const float a = static_cast<float>(i) / 7.0f * 6.2832f;
                        const Vector3 p =
                            c + Vector3{std::cos(a) * 0.2f, r.y * 0.8f, std::sin(a) * 0.2f - 0.05f};
                        // Leans the spike 25 degrees in towards the middle of the crown: the one
                        // at a = 0 stands at +x and turns about z, which moves its tip towards -x.
                        k.SetTransform(p, Quaternion::Euler(std::sin(a) * -25.0f, 0, std::cos(a) * 25.0f));
                        k.Prism({0, 0, 0}, 0.11f, 0.0f, 0.26f, 4, false);
                    }
                    k.ResetTransform();
                    break;
                case 2:  // mohawk
                    Cap(k, g, 1.02f, -0.2f);
                    for (int i = 0; i < 5; ++i) {
                        const float z = 0.25f - static_cast<float>(i) * 0.14f;
                        const float y = c.y + r.y * (0.92f - std::fabs(z) * 0.4f);
                        k.TaperedBox({0, y - 0.05f, z}, {0.12f, 0.13f}, {0.05f, 0.1f}, 0.3f, -0.05f);
                    }
                    break;
                case 3:  // afro
                    k.Ellipsoid(c + Vector3{0, 0.16f, -0.06f}, {0.6f, 0.52f, 0.58f}, 1, false,
                                [](Vector3 n) { return n.y > -0.15f && !(n.z > 0.55f && n.y < 0.45f); });
                    break;
                case 4:  // quiff
                    Cap(k, g, 1.06f, -0.3f);
                    k.Ellipsoid(c + Vector3{0, r.y * 0.86f, 0.2f}, {0.3f, 0.16f, 0.24f}, 1);
                    break;
                default:  // buzz
                    Cap(k, g, 1.025f, -0.2f);
                    break;
            }
            return;
        }
        switch (style) {
            case 0:  // ponytail
                Cap(k, g, 1.07f, -0.3f);
                k.Ellipsoid(c + Vector3{0, 0.15f, -r.z - 0.02f}, {0.1f, 0.1f, 0.08f}, 0);
                k.SetTransform(c + Vector3{0, -0.2f, -r.z - 0.1f}, Quaternion::Euler(-15, 0, 0));
                k.Ellipsoid({0, 0, 0}, {0.15f, 0.42f, 0.15f}, 1);
                k.ResetTransform();
                break;
            case 1:  // bun
                Cap(k, g, 1.07f, -0.3f);
                k.Ellipsoid(c + Vector3{0, r.y * 0.8f, -r.z * 0.6f}, {0.24f, 0.22f, 0.24f}, 1);
                break;
            case 2:  // bob
                // Not a Cap, since this hair hangs lower: the sides and back reach down to n.y =
                // -0.6, while the front is open below the fringe at n.y = 0.5.
                k.Ellipsoid(c + Vector3{0, 0.02f, -0.04f}, Vector3{r.x * 1.14f, r.y * 1.07f, r.z * 1.1f}, 1,
                            false, [](Vector3 n) { return n.y > -0.6f && !(n.z > 0.3f && n.y < 0.5f); });
                break;
            default:  // long
                k.Ellipsoid(c + Vector3{0, 0.02f, -0.04f}, Vector3{r.x * 1.12f, r.y * 1.06f, r.z * 1.08f}, 1,
                            false, [](Vector3 n) { return n.y > -0.5f && !(n.z > 0.3f && n.y < 0.5f); });
                k.TaperedBox({0, c.y - 1.0f, -r.z * 0.55f}, {0.78f, 0.16f}, {0.86f, 0.3f}, 1.0f);
                break;
        }
    });
}

// No gender in the name, because the shape is fitted to the male head and BeardStyleCount gives
// women none. As with hair, the default is the last style, 2.
const MeshPtr& BeardMesh(int style) {
    return Cached("footballer.beard." + std::to_string(style), [style](MeshKit& k) {
        const Vector3 r = BodyOf(Gender::Male).headRadii;
        const Vector3 c = HeadCenter(Gender::Male);
        switch (style) {
            case 0:  // full
                k.Ellipsoid(c + Vector3{0, -0.02f, 0.01f}, r * 1.06f, 1, false,
                            [](Vector3 n) { return n.y < -0.12f && n.z > -0.25f; });
                break;
            case 1:  // goatee
                k.Ellipsoid(c + Vector3{0, -r.y * 0.78f, r.z * 0.72f}, {0.13f, 0.12f, 0.1f}, 0);
                break;
            default:  // moustache
                k.Box({0, c.y - 0.16f, r.z * 0.93f}, {0.26f, 0.06f, 0.07f});
                break;
        }
    });
}

const MeshPtr& SleeveMesh(Gender g) {
    return Cached(std::string("footballer.sleeve.") + Tag(g), [](MeshKit& k) {
        k.Ellipsoid({0, -0.1f, 0}, {0.19f, 0.13f, 0.19f}, 0);
        k.TaperedBox({0, -0.5f, 0}, {0.3f, 0.3f}, {0.36f, 0.36f}, 0.48f);
    });
}

// Arms with and without hands are separate meshes with separate names: under a glove the bare hand
// is left out, as it could poke through. The forearm and upper arm overlap by 0.01 at the elbow.
const MeshPtr& ArmSkinMesh(Gender g, bool hands) {
    return Cached(std::string("footballer.arm.") + Tag(g) + (hands ? ".hand" : ""), [hands](MeshKit& k) {
        k.TaperedBox({0, -0.95f, 0}, {0.2f, 0.2f}, {0.25f, 0.25f}, 0.46f);
        k.TaperedBox({0, -1.28f, 0.03f}, {0.17f, 0.17f}, {0.2f, 0.2f}, 0.34f);
        if (hands) k.Ellipsoid({0, -1.38f, 0.04f}, {0.12f, 0.14f, 0.12f}, 0);
    });
}

const MeshPtr& GloveMesh() {
    return Cached("footballer.glove", [](MeshKit& k) {
        k.Ellipsoid({0, -1.4f, 0.04f}, {0.17f, 0.18f, 0.15f}, 0);
        k.Box({0, -1.26f, 0.03f}, {0.24f, 0.08f, 0.24f});
    });
}

const MeshPtr& ShortsLegMesh() {
    return Cached("footballer.shortsleg", [](MeshKit& k) {
        k.TaperedBox({0, -0.5f, 0}, {0.4f, 0.44f}, {0.44f, 0.48f}, 0.52f);
    });
}

const MeshPtr& ThighMesh() {
    return Cached("footballer.thigh", [](MeshKit& k) {
        // Starts 0.02 inside the shorts, whose hem is at -0.5, and ends 0.02 below the knee joint
        // at -0.82, inside the sock.
        k.TaperedBox({0, -0.84f, 0.01f}, {0.26f, 0.28f}, {0.32f, 0.34f}, 0.36f);
    });
}

const MeshPtr& SockMesh() {
    return Cached("footballer.sock", [](MeshKit& k) {
        k.TaperedBox({0, -0.7f, 0}, {0.22f, 0.24f}, {0.29f, 0.31f}, 0.72f);
        // The turned-over top of the sock.
        k.SetColor(Color(0.92f, 0.92f, 0.92f));
        k.TaperedBox({0, -0.1f, 0}, {0.31f, 0.33f}, {0.31f, 0.33f}, 0.1f);
    });
}

const MeshPtr& ShoeMesh() {
    return Cached("footballer.shoe", [](MeshKit& k) {
        k.Box({0, -0.735f, 0.06f}, {0.28f, 0.15f, 0.46f});
        k.TaperedBox({0, -0.81f, 0.34f}, {0.26f, 0.14f}, {0.2f, 0.08f}, 0.12f, -0.02f);
        k.SetColor(Color(0.75f, 0.75f, 0.78f));
        k.Box({0, -0.82f, 0.1f}, {0.3f, 0.03f, 0.56f});
        // Laces go in a second submesh so that they can take their own colour: ApplyKit tints slot
        // 0 for the shoe and slot 1 for the laces. Shapes added after this line belong to the
        // laces.
        k.NextSubMesh();
        k.SetColor(Color::white());
        for (int i = 0; i < 3; ++i)
            k.Box({0, -0.655f, 0.05f + static_cast<float>(i) * 0.07f}, {0.16f, 0.02f, 0.03f});
    });
}

// ---- building ----------------------------------------------------------------------------------

GameObject* Node(const char* name, engine::Transform* parent, Vector3 pos) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    return go;
}

MeshRenderer* Part(const char* name, engine::Transform* parent, const MeshPtr& mesh,
                   const std::shared_ptr<engine::Material>& material, std::vector<MeshRenderer*>* group,
                   FootballerModel& model) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    // One entry per submesh, as the shoe has two and a single material would leave the laces
    // without one.
    r->SetSharedMaterials(
        std::vector<std::shared_ptr<engine::Material>>(static_cast<size_t>(mesh->subMeshCount()), material));
    // Trim and gloves have no group; they are reached through model.trim and by name in
    // allRenderers.
    if (group) group->push_back(r);
    model.allRenderers.push_back(r);
    return r;
}

// Colours one renderer through a property block and leaves its material alone, because the kit
// material is shared with other parts and players. A negative slot covers the whole renderer; a
// missing renderer is skipped.
void Tint(MeshRenderer* r, Color c, int slot = -1) {
    if (!r) return;
    engine::MaterialPropertyBlock b;
    b.SetColor(engine::ShaderIds::Color, c);
    if (slot < 0)
        r->SetPropertyBlock(b);
    else
        r->SetPropertyBlock(b, slot);
}

}  // namespace

namespace Kits {
// Fields left out, here shoes and gloves, keep the defaults of Kit.
Kit Home() {
    Kit k;
    k.shirt = Rgb(30, 96, 210);
    k.shorts = Rgb(250, 250, 252);
    k.socks = Rgb(30, 96, 210);
    k.trim = Rgb(255, 255, 255);
    k.laces = Rgb(255, 210, 40);
    return k;
}
Kit Away() {
    Kit k;
    k.shirt = Rgb(222, 44, 52);
    k.shorts = Rgb(30, 30, 40);
    k.socks = Rgb(222, 44, 52);
    k.trim = Rgb(255, 255, 255);
    k.laces = Rgb(255, 255, 255);
    return k;
}
Kit Keeper() {
    Kit k;
    k.shirt = Rgb(250, 200, 30);
    k.shorts = Rgb(30, 30, 40);
    k.socks = Rgb(250, 200, 30);
    k.trim = Rgb(30, 30, 40);
    k.gloves = Rgb(60, 220, 90);
    return k;
}
Kit FromShirt(Color shirt) {
    Kit k;
    k.shirt = shirt;
    k.socks = shirt;
    k.shorts = Color::white();
    // Perceived brightness: green counts most, blue least. Yellow (1, 1, 0) gives 0.89 and gets
    // dark trim; pure red gives 0.3 and gets white, so collar and number stand out from the shirt.
    const float luma = 0.3f * shirt.r + 0.59f * shirt.g + 0.11f * shirt.b;
    k.trim = luma > 0.7f ? Rgb(30, 30, 40) : Color::white();
    return k;
}
}  // namespace Kits

int HairstyleCount(Gender gender) {
    return gender == Gender::Female ? 4 : 6;
}
int BeardStyleCount(Gender gender) {
    return gender == Gender::Female ? 0 : 3;
}

void ApplyKit(const FootballerModel& model, const Kit& kit) {
    for (MeshRenderer* r : model.shirtRenderers)
        Tint(r, kit.shirt);
    for (MeshRenderer* r : model.shortsRenderers)
        Tint(r, kit.shorts);
    for (MeshRenderer* r : model.sockRenderers)
        Tint(r, kit.socks);
    for (MeshRenderer* r : model.shoeRenderers) {
        Tint(r, kit.shoes, 0);
        Tint(r, kit.laces, 1);
    }
    Tint(model.trim, kit.trim);
    // The name is the link: these are the parts BuildFootballer calls "Glove", and renaming them
    // there would leave them untinted.
    for (MeshRenderer* r : model.allRenderers)
        if (r->gameObject()->name() == "Glove") Tint(r, kit.gloves);
}

FootballerModel BuildFootballer(engine::Transform* parent, Gender gender, Color kitColor,
                                const FootballerOptions& options) {
    return BuildFootballer(parent, gender, Kits::FromShirt(kitColor), options);
}

FootballerModel BuildFootballer(engine::Transform* parent, Gender gender, const Kit& kit,
                                const FootballerOptions& options) {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginBuild();
    ModelsState& rng = ModelsState::Get();
    const Body b = BodyOf(gender);
    FootballerModel m;
    m.root = GameObject::Create("Model", parent);
    // Joints and meshes use built units and the scale on the root converts them: a height of 2.1
    // gives 0.5.
    m.root->transform()->SetLocalScale(Vector3::one() * (options.height / kBuiltHeight));
    engine::Transform* root = m.root->transform();

    m.hips = Node("Hips", root, {0, kHipsY, 0})->transform();
    m.torso = Node("Torso", m.hips, {0, 0.1f, 0})->transform();
    m.head = Node("Head", m.torso, {0, b.torsoHeight + 0.02f, 0})->transform();
    const float shoulderX = b.shoulder * 0.5f + 0.1f;
    m.armLeft = Node("ArmLeft", m.torso, {-shoulderX, b.torsoHeight - 0.08f, 0})->transform();
    m.armRight = Node("ArmRight", m.torso, {shoulderX, b.torsoHeight - 0.08f, 0})->transform();
    const float legX = b.pelvis * 0.26f;
    m.legLeft = Node("LegLeft", m.hips, {-legX, -0.2f, 0})->transform();
    m.legRight = Node("LegRight", m.hips, {legX, -0.2f, 0})->transform();
    m.shinLeft = Node("ShinLeft", m.legLeft, {0, -0.82f, 0})->transform();
    m.shinRight = Node("ShinRight", m.legRight, {0, -0.82f, 0})->transform();

    // A chosen tone wraps around the count, a negative one is drawn at random. A chosen tone uses
    // up no random number, so it shifts the hair and beard picked later from the same sequence.
    const int tone = options.skinTone >= 0 ? options.skinTone % Materials::SkinToneCount()
                                           : rng.Range(0, Materials::SkinToneCount());
    const auto& skin = Materials::Skin(tone);
    const auto& kitMat = Materials::Kit();

    Part("Shirt", m.torso, TorsoMesh(gender), kitMat, &m.shirtRenderers, m);
    // Out-of-range numbers are clamped, not rejected: 120 is worn as 99, and -3 as 0, which shows
    // none.
    m.trim = Part("Trim", m.torso, TrimMesh(gender, std::clamp(options.number, 0, 99)), Materials::Lit(),
                  nullptr, m);
    MeshRenderer* pelvis = Part("Shorts", m.hips, PelvisMesh(gender), kitMat, &m.shortsRenderers, m);
    pelvis->SetCastShadows(true);
    // Has to be the first part in skinRenderers: the skin setter below takes front() as its main
    // renderer and links the rest.
    MeshRenderer* head = Part("Face", m.head, HeadMesh(gender), skin, &m.skinRenderers, m);
    (void)head;

    const bool gloves = options.gloves || options.stance == Stance::Keeper;
    for (engine::Transform* arm : {m.armLeft, m.armRight}) {
        Part("Sleeve", arm, SleeveMesh(gender), kitMat, &m.shirtRenderers, m);
        Part("Arm", arm, ArmSkinMesh(gender, !gloves), skin, &m.skinRenderers, m);
        if (gloves) Part("Glove", arm, GloveMesh(), kitMat, nullptr, m);
    }
    for (int side = 0; side < 2; ++side) {
        engine::Transform* leg = side == 0 ? m.legLeft : m.legRight;
        engine::Transform* shin = side == 0 ? m.shinLeft : m.shinRight;
        Part("ShortsLeg", leg, ShortsLegMesh(), kitMat, &m.shortsRenderers, m);
        Part("Thigh", leg, ThighMesh(), skin, &m.skinRenderers, m);
        Part("Sock", shin, SockMesh(), kitMat, &m.sockRenderers, m);
        MeshRenderer* shoe = Part("Shoe", shin, ShoeMesh(), kitMat, &m.shoeRenderers, m);
        shoe->SetCastShadows(true);
    }

    // Every style is there, switched off; one is switched on.
    const auto& hairColors = gender == Gender::Female ? Palette::kFemaleHair : Palette::kMaleHair;
    const Color hairColor =
        hairColors[static_cast<size_t>(rng.Range(0, static_cast<int>(hairColors.size())))];
    const auto& hairMat = Materials::Hair(hairColor);
    const int styles = HairstyleCount(gender);
    // Index i in hairstyles is style i, so a style can be changed later by switching renderers
    // without building meshes.
    for (int i = 0; i < styles; ++i) {
        MeshRenderer* r = Part("Hair", m.head, HairMesh(gender, i), hairMat, &m.hairstyles, m);
        r->SetEnabled(false);
    }
    for (int i = 0; i < BeardStyleCount(gender); ++i) {
        MeshRenderer* r = Part("Beard", m.head, BeardMesh(i), hairMat, &m.beardStyles, m);
        r->SetEnabled(false);
    }
    // -2 asks for a random style. Another value outside 0 to styles - 1, such as -1, leaves the
    // styles switched off and m.hair unset.
    int hairStyle = options.hairStyle;
    if (hairStyle == -2) hairStyle = rng.Range(0, styles);
    if (hairStyle >= 0 && hairStyle < styles) {
        m.hair = m.hairstyles[static_cast<size_t>(hairStyle)];
        m.hair->SetEnabled(true);
    }
    // One man in three has a beard.
    if (options.hairStyle == -2 && gender == Gender::Male && rng.Value() < 0.33f) {
        // Reached just when the style was random too: a chosen hairstyle comes without a beard.
        // Women do not even draw the chance, as the conditions stop at the gender.
        m.beard = m.beardStyles[static_cast<size_t>(rng.Range(0, BeardStyleCount(gender)))];
        m.beard->SetEnabled(true);
    }

    // Must come after the last Part call, as it walks the renderer lists.
    ApplyKit(m, kit);

    // The skin setter: the face is its renderer, the other skin parts follow it.
    m.skinSetter = m.root->AddComponent<MaterialUtils::RandomMaterialSetter>();
    // The tone is already on the renderers, so the setter must not pick another one when it wakes.
    m.skinSetter->SetSetInAwake(false);
    m.skinSetter->SetRenderer(m.skinRenderers.front());
    for (size_t i = 1; i < m.skinRenderers.size(); ++i)
        m.skinSetter->AddLinkedRenderer(m.skinRenderers[i]);
    std::vector<std::shared_ptr<engine::Material>> skins;
    for (int i = 0; i < Materials::SkinToneCount(); ++i)
        skins.push_back(Materials::Skin(i));
    m.skinSetter->SetMaterials(std::move(skins));

    if (options.animated) {
        m.poser = m.root->AddComponent<FootballerPoser>();
        // Takes the model with its joints filled in, so they have to be set before this call.
        m.poser->Bind(m, options.stance);
        // A random start within one full turn (2 pi) keeps players from moving in step.
        m.poser->SetPhase(rng.Range(0.0f, 6.2832f));
    }
    rt.EndBuild();
    return m;
}

}  // namespace Models
