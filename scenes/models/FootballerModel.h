#pragma once
// A low-poly footballer made in code: hips, torso, head, arms, legs and shins as named parts that
// the poser turns, kit parts coloured per renderer, skin tones, hairstyles and beards (all switched
// off but the chosen one, so a hairstyle chooser can pick another), an optional shirt number.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace MaterialUtils {
class RandomMaterialSetter;
}

namespace Models {

class FootballerPoser;

enum class Gender : uint8_t { Male = 0, Female };
enum class Stance : uint8_t { Outfield = 0, Keeper };

struct Kit {
    engine::Color shirt = engine::Color::white();
    engine::Color shorts = engine::Color::white();
    engine::Color socks = engine::Color::white();
    engine::Color shoes = engine::Color::FromBytes(30, 30, 36);
    engine::Color laces = engine::Color::white();
    // Collar, cuffs and the number on the back.
    engine::Color trim = engine::Color::white();
    engine::Color gloves = engine::Color::FromBytes(60, 220, 90);
};

namespace Kits {
// Our side, their side and the keeper, as the pitch shows them by default.
Kit Home();
Kit Away();
Kit Keeper();
// A kit in one colour with white shorts and socks of the shirt's colour.
Kit FromShirt(engine::Color shirt);
}  // namespace Kits

struct FootballerOptions {
    // Top of the head, in world units at scale 1.
    float height = 4.0f;
    Stance stance = Stance::Outfield;
    // 0 for none; 1..99 on the back of the shirt.
    int number = 0;
    // -2: drawn from the model's own generator; -1: no hair; else an index into the gender's styles.
    int hairStyle = -2;
    // -1: drawn; else an index into Palette::kSkinTones.
    int skinTone = -1;
    // Keepers' gloves instead of bare hands.
    bool gloves = false;
    // Adds a FootballerPoser that plays the animator's states (or idles without one).
    bool animated = true;
};

struct FootballerModel {
    engine::GameObject* root = nullptr;  // "Model", under the parent given
    engine::Transform* hips = nullptr;
    engine::Transform* torso = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* armLeft = nullptr;
    engine::Transform* armRight = nullptr;
    engine::Transform* legLeft = nullptr;
    engine::Transform* legRight = nullptr;
    engine::Transform* shinLeft = nullptr;
    engine::Transform* shinRight = nullptr;
    // Kit colour at material slot 0 (the colour modifiers' slot); shoes carry the laces at slot 1.
    std::vector<engine::MeshRenderer*> shirtRenderers;
    std::vector<engine::MeshRenderer*> shortsRenderers;
    std::vector<engine::MeshRenderer*> sockRenderers;
    std::vector<engine::MeshRenderer*> shoeRenderers;
    // The head first: the skin setter's renderer; the rest are linked to it.
    std::vector<engine::MeshRenderer*> skinRenderers;
    std::vector<engine::MeshRenderer*> hairstyles;
    std::vector<engine::MeshRenderer*> beardStyles;
    engine::MeshRenderer* hair = nullptr;   // the style switched on, if any
    engine::MeshRenderer* beard = nullptr;  // likewise
    engine::MeshRenderer* trim = nullptr;   // collar, cuffs and number
    std::vector<engine::MeshRenderer*> allRenderers;
    MaterialUtils::RandomMaterialSetter* skinSetter = nullptr;
    FootballerPoser* poser = nullptr;
};

// Builds the model under `parent` (at its origin, facing its +z).
FootballerModel BuildFootballer(engine::Transform* parent, Gender gender, const Kit& kit,
                                const FootballerOptions& options = {});
// A kit in one colour.
FootballerModel BuildFootballer(engine::Transform* parent, Gender gender, engine::Color kitColor,
                                const FootballerOptions& options = {});

// Recolours a built model's kit.
void ApplyKit(const FootballerModel& model, const Kit& kit);

// The styles a model of the gender carries, in the order of FootballerModel::hairstyles.
int HairstyleCount(Gender gender);
int BeardStyleCount(Gender gender);

}  // namespace Models
