#include "scenes/GameScreens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/text/Icons.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/ClickableArea.h"
#include "match/DragableArea.h"
#include "meta/crosspromo/PromoBanner.h"
#include "meta/hairstyle/HairstyleChooser.h"
#include "meta/hairstyle/HairstyleManager.h"
#include "meta/previews/CircleRotator.h"
#include "meta/previews/GenderSwitchRotator.h"
#include "meta/previews/GenderSwitchUI.h"
#include "meta/previews/GrayscaleEffect.h"
#include "meta/previews/MainMenuPreview.h"
#include "meta/previews/MainMenuPreviewArrow.h"
#include "meta/previews/MainMenuPreviewCamera.h"
#include "meta/previews/PreviewItem.h"
#include "pitch/RandomMaterialSetter.h"
#include "scenes/models/FootballerModel.h"
#include "scenes/models/Materials.h"
#include "scenes/models/Palette.h"
#include "ui/UIBridge.h"
#include "ui/art/UIArt.h"
#include "ui/reward/RewardPopup.h"
#include "ui/reward/RewardPopupLayout.h"
#include "ui/scrolls/LevelMapLayout.h"
#include "ui/scrolls/LevelScrollManager.h"

namespace Scenes {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Far below the pitch, where the game camera never looks.
constexpr Vector3 kStage{0.0f, -400.0f, 0.0f};
// Where the menu's picture of it sits, on the 1080 x 1920 column.
constexpr float kPreviewCentreY = 1150.0f;
constexpr Vector2 kPreviewSize{1080.0f, 900.0f};
constexpr float kMapCentreY = 370.0f;
constexpr int kMaxTexturePixels = 2048;

// Keeps the preview's render texture at the size its picture covers on the screen: a pixel drawn
// for each pixel shown, at every screen size and orientation, and none wasted on a small screen.
class PreviewTextureFit final : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _picture;
    std::shared_ptr<engine::RenderTexture> _texture;

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    std::string TypeName() const override { return "PreviewTextureFit"; }

private:
    void Fit() {
        if (!_picture || !_texture) return;
        Vector3 c[4];
        _picture->GetWorldCorners(c);  // screen pixels under the menu's overlay canvas
        const auto pixels = [](float v) {
            return std::clamp(static_cast<int>(std::lround(std::abs(v))), 1, kMaxTexturePixels);
        };
        _texture->SetSize(pixels(c[2].x - c[0].x), pixels(c[2].y - c[0].y));
    }
};

std::shared_ptr<engine::Material> PlinthMaterial(engine::Color c) {
    auto m = engine::Material::Instantiate(*Models::Materials::Lit());
    m->SetColor(c);
    return m;
}

engine::MeshRenderer* Disc(engine::Transform* parent, const char* name, float radius, float height, float y,
                           engine::Color color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({0, y, 0});
    go->transform()->SetLocalScale({radius * 2.0f, height, radius * 2.0f});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::MeshBuilder::Cylinder(0.5f, 1.0f, 48));
    r->SetSharedMaterial(PlinthMaterial(color));
    return r;
}

Previews::PreviewItem* BuildModel(engine::Transform* table, bool male, float angle) {
    GameObject* holder = GameObject::Create(male ? "Man" : "Woman", table);
    // Each stands facing out from the table's centre, towards the camera at its angle.
    holder->transform()->SetLocalEulerAngles({0, 180.0f - angle, 0});
    holder->transform()->SetLocalPosition(holder->transform()->localRotation() * Vector3{0, 0.35f, 0.9f});
    Models::FootballerOptions options;
    options.height = 4.0f;
    options.number = 10;
    options.hairStyle = -1;  // the chooser picks
    const Models::FootballerModel model =
        Models::BuildFootballer(holder->transform(), male ? Models::Gender::Male : Models::Gender::Female,
                                Models::Kits::Home(), options);
    auto* item = holder->AddComponent<Previews::PreviewItem>();
    item->_male = male;
    auto* gray = holder->AddComponent<Previews::GrayscaleEffect>();
    // Grey while turned away, in full colour in front.
    gray->_amountMin = 0.85f;
    gray->_amountMax = 0.0f;
    for (auto* r : model.allRenderers)
        gray->_renderers.emplace_back(r);
    auto* chooser = holder->AddComponent<Hairstyle::HairstyleChooser>();
    chooser->_allowLackOfHairstyle = male;
    for (auto* r : model.hairstyles)
        chooser->_hairstyles.emplace_back(r);
    for (auto* r : model.beardStyles)
        chooser->_beardStyles.emplace_back(r);
    item->_grayscaleEffect = gray;
    item->_hairstyleChooser = chooser;
    item->_skinSetter = model.skinSetter;
    return item;
}

}  // namespace

Previews::MainMenuPreview* BuildMenuPreview(engine::Transform* menuParent) {
    GameObject* host = GameObject::Create("MainMenuPreview");
    auto* preview = host->AddComponent<Previews::MainMenuPreview>();
    auto* hair = host->AddComponent<Hairstyle::HairstyleManager>();
    hair->_hairColors.assign(Models::Palette::kMaleHair.begin(), Models::Palette::kMaleHair.end());
    hair->_hairColors_woman.assign(Models::Palette::kFemaleHair.begin(), Models::Palette::kFemaleHair.end());
    hair->_hairOriginMaterial = Models::Materials::HairOrigin();
    hair->_beardOriginMaterial = Models::Materials::BeardOrigin();

    GameObject* stage = GameObject::Create("PreviewStage", host->transform());
    stage->transform()->SetPosition(kStage);
    preview->_previewRoot = stage;
    // A grass plinth with a white rim.
    Disc(stage->transform(), "Rim", 2.7f, 0.3f, 0.0f, Models::Palette::kLine);
    Disc(stage->transform(), "Grass", 2.5f, 0.34f, 0.02f, Models::Palette::kPitchGreen);

    // A gold ring round the plinth with two arrowheads, which spins now and then.
    GameObject* arrow = GameObject::Create("Arrow", stage->transform());
    arrow->transform()->SetLocalPosition({0, 0.36f, 0});
    auto gold = engine::Material::Instantiate(*Models::Materials::Glow());
    gold->SetColor(Models::Palette::kGold);
    auto* ring = GameObject::Create("Ring", arrow->transform())->AddComponent<engine::MeshRenderer>();
    ring->SetMesh(engine::MeshBuilder::Torus(2.62f, 0.05f, 64, 8));
    ring->SetSharedMaterial(gold);
    for (int i = 0; i < 2; ++i) {
        GameObject* head = GameObject::Create("Head", arrow->transform());
        const float side = i == 0 ? 1.0f : -1.0f;
        head->transform()->SetLocalPosition({side * 2.62f, 0.0f, 0.0f});
        // Pointing along the ring, the same way round for both.
        head->transform()->SetLocalEulerAngles({side * 90.0f, 0.0f, 0.0f});
        auto* r = head->AddComponent<engine::MeshRenderer>();
        r->SetMesh(engine::MeshBuilder::Cone(0.16f, 0.42f, 16));
        r->SetSharedMaterial(gold);
    }
    arrow->AddComponent<Previews::MainMenuPreviewArrow>();

    GameObject* table = GameObject::Create("Turntable", stage->transform());
    auto* rotator = table->AddComponent<Previews::CircleRotator>();
    rotator->_angles = {0.0f, 180.0f};
    rotator->_items.emplace_back(BuildModel(table->transform(), true, 0.0f));
    rotator->_items.emplace_back(BuildModel(table->transform(), false, 180.0f));
    auto* gender = table->AddComponent<Previews::GenderSwitchRotator>();
    gender->_circleRotator = rotator;
    gender->_clockwizeByClick = true;
    preview->_genderSwitchRotator = gender;

    // The camera, a little above the players' heads and in front of them.
    // Sized to the picture on the screen once it is placed (PreviewTextureFit).
    auto texture = std::make_shared<engine::RenderTexture>(
        static_cast<int>(kPreviewSize.x), static_cast<int>(kPreviewSize.y), true, "MenuPreview");
    GameObject* camGo = GameObject::Create("PreviewCamera", stage->transform());
    camGo->transform()->SetLocalPosition({0.0f, 3.4f, -12.5f});
    camGo->transform()->LookAt(kStage + Vector3{0, 1.7f, 0});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetFieldOfView(30.0f);
    cam->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(engine::Color(0, 0, 0, 0));
    cam->SetDepth(-10.0f);
    // A studio light from the front, a little above, with a bright fill from below: under the
    // stadium's high sun and dark ground light, the lower half of a face filmed at head height
    // falls into shade and reads as a beard.
    cam->SetOwnLight(Vector3{0.15f, -0.3f, 1.0f}, Models::Palette::Rgb(168, 180, 200),
                     Models::Palette::Rgb(176, 166, 154));
    auto* previewCam = camGo->AddComponent<CameraControl::MainMenuPreviewCamera>();
    previewCam->_camera = cam;
    previewCam->_androidRT = texture;
    previewCam->_iosRT = texture;
    cam->SetTargetTexture(texture);
    preview->_camera = previewCam;
    preview->_cameraTrm = camGo->transform();
    preview->_attacker = rotator->_items[0]->transform();
    // Up over the players' heads and forward, as if rising out of the tunnel onto the pitch.
    preview->_moveUpPathPoints = {kStage + Vector3{0, 5.5f, -6.0f}, kStage + Vector3{0, 9.0f, -1.5f},
                                  kStage + Vector3{0, 12.0f, 2.0f}};
    preview->_moveUpSpeed = 18.0f;  // about 0.8 s to the pitch
    preview->_lookAtSpeed = 5.0f;
    preview->_fadeOutDuration = 0.3f;

    // The menu's picture of the stage, which takes the taps and drags that switch the player.
    auto* picRt = UI::Art::Rect("PreviewImage", menuParent, {0.5f, 0.0f}, {0, kPreviewCentreY}, kPreviewSize);
    auto* raw = picRt->gameObject()->AddComponent<engine::RawImage>();
    // The render texture itself, not its colour of the moment: a new size makes a new colour texture.
    raw->SetRenderTexture(texture);
    auto* fit = picRt->gameObject()->AddComponent<PreviewTextureFit>();
    fit->_picture = picRt;
    fit->_texture = texture;
    picRt->gameObject()->AddComponent<engine::EventTrigger>();
    auto* click = picRt->gameObject()->AddComponent<UI::ClickableArea>();
    auto* drag = picRt->gameObject()->AddComponent<UI::DragableArea>();
    auto* sw = picRt->gameObject()->AddComponent<UI::Gender::GenderSwitchUI>();
    sw->_clickArea = click;
    sw->_dragArea = drag;

    // A hint that the picture can be tapped.
    auto* hint = UI::Art::Panel("SwitchHint", picRt->transform(), {0.5f, 0.0f}, {330, 190}, {260, 76},
                                UI::Art::Rgb(10, 40, 24, 150));
    hint->SetRaycastTarget(false);
    UI::Bridge::Localized(UI::Art::Label("Text", hint->transform(), {0.5f, 0.5f}, {0, 2}, {260, 76}, "", 40,
                                         UI::Art::Rgb(255, 255, 255, 235)),
                          "switchPlayer", "\uf0ec  ");
    return preview;
}

UI::InterfaceFactories GameScreenFactories() {
    UI::InterfaceFactories f;
    f.LevelMap = [](engine::Transform* parent) -> UI::LevelMapSlot* {
        return UI::Scrolls::BuildLevelMap(parent, kMapCentreY);
    };
    f.RewardPopup = [](engine::Transform* parent) -> UI::Game::RewardPopupSlot* {
        return UI::Game::BuildRewardPopup(parent);
    };
    f.MainMenuPreview = [](engine::Transform* parent) -> UI::MainMenuPreviewSlot* {
        return BuildMenuPreview(parent);
    };
    f.Banner = [](engine::GameObject* bannerObject) -> UI::PromoBanner* {
        return bannerObject->AddComponent<CrossPromo::PromoBanner>();
    };
    return f;
}

}  // namespace Scenes
