/*
 * Builds the preloader scene in code: a Boot object with the services, a Preloader object that
 * waits for them, and the picture shown meanwhile. The services sit on one object, and
 * PlayerSystemsBootCore is handed the two achievement components it starts. The picture is made of
 * plain coloured rectangles and labels under one canvas, with the loading indicator as a small
 * subtree of its own.
 */
#include "boot/PreloaderScene.h"

#include "boot/Loading.h"
#include "boot/PlayerSystemsBootCore.h"
#include "boot/Points.h"
#include "boot/Preloader.h"
#include "boot/SDKBootCore.h"
#include "content/LevelConfigLoader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AutoPooler.h"
#include "framework/GenericPooler.h"
#include "localization/Locale.h"
#include "localization/RemoteCultureLoader.h"
#include "profile/AchievementProcessor.h"
#include "profile/AchievementReporter.h"
#include "profile/PlayerProfile.h"
#include "services/AgeVerification.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"
#include "services/SettingsManager.h"

namespace Preloading {

namespace {

// The stadium's colours: the pitch, its mown stripes and lines, the scoreboard's navy and gold.
constexpr engine::Color Rgb(int r, int g, int b, float a = 1.0f) {
    // Channels come in as 0 to 255 and are scaled to 0 to 1, while alpha is already in that range:
    // 51 becomes 0.2.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}
constexpr engine::Color kGrass = kSplashColor;
constexpr engine::Color kGrassDark = Rgb(5, 150, 83);
constexpr engine::Color kLine = Rgb(250, 252, 255, 0.85f);
constexpr engine::Color kBoard = Rgb(18, 32, 70);
constexpr engine::Color kGold = Rgb(255, 206, 48);

// When both anchors are the same point, size is the rectangle's own size. When they differ, size
// is added to the stretch between them, so zero fills it exactly and a negative value insets it.
// Raycasts are off because the shapes are decoration.
engine::Image* Rectangle(const char* name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
                         engine::Color color) {
    engine::GameObject* go = engine::CreateUIObject(name, parent);
    auto* rect = go->GetComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// The label stretches over its whole parent and centres the text there, so the parent's rectangle
// decides where it appears.
engine::Text* Label(const char* name, engine::Transform* parent, std::string_view text, int size, bool bold,
                    engine::Color color) {
    engine::GameObject* go = engine::CreateUIObject(name, parent);
    auto* rect = go->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

// The preloader's own picture, drawn from the first frame: the mown pitch, the halfway line, the
// game's name on the stadium's scoreboard, a tip and the loading dots.
void BuildPicture() {
    engine::GameObject* cameraObject = engine::GameObject::Create("PreloaderCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
    // The clear colour is also the light half of the pitch, since only the dark stripes are drawn
    // as rectangles.
    camera->SetBackgroundColor(kGrass);
    camera->SetTaggedMain(true);

    engine::Canvas* canvas = engine::CreateCanvas("PreloaderCanvas");
    engine::Transform* root = canvas->transform();
    constexpr int kStripes = 10;
    // Steps of two give five dark bands, each a tenth of the height, with the background showing
    // between them. For i = 2 the band runs from 0.2 to 0.3.
    for (int i = 0; i < kStripes; i += 2) {
        const float y0 = static_cast<float>(i) / kStripes, y1 = static_cast<float>(i + 1) / kStripes;
        Rectangle("Stripe", root, {0.0f, y0}, {1.0f, y1}, {0, 0}, {0, 0}, kGrassDark);
    }
    // Anchored from 0 to 1 across, the line needs no width of its own: it spans the canvas, 12
    // units thick and 250 below the middle.
    Rectangle("HalfwayLine", root, {0.0f, 0.5f}, {1.0f, 0.5f}, {0, -250}, {0, 12}, kLine);
    Rectangle("CentreSpot", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {30, 30}, kLine);

    engine::Image* frame = Rectangle("Board", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {880, 300}, kGold);
    // The face fills the gold frame less 28 units each way, 852 by 272 inside 880 by 300, and the
    // gold left showing forms the border.
    engine::Image* board =
        Rectangle("BoardFace", frame->transform(), {0, 0}, {1, 1}, {0, 0}, {-28, -28}, kBoard);
    // A gold sash across the board, as on the stadium's own.
    Rectangle("Sash", board->transform(), {0.9f, 0.0f}, {0.94f, 1.0f}, {0, 0}, {0, 0},
              Rgb(255, 206, 48, 0.55f));
    engine::Text* title = Label("Title", board->transform(), Localization::Locale::GetLocal("gameTitle"), 130,
                                true, engine::Color::white());
    title->SetOutline(Rgb(8, 14, 34), 3.0f);
    // Label fills its parent, so the tip gets an object of its own to set its place: 120 units
    // narrower than the canvas and 120 high.
    engine::GameObject* tipObject = engine::CreateUIObject("Tip", root);
    auto* tipRect = tipObject->GetComponent<engine::RectTransform>();
    tipRect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    tipRect->SetAnchoredPosition({0, -20});
    tipRect->SetSizeDelta({-120, 120});
    Label("Text", tipObject->transform(), Localization::Locale::GetLocal("preloaderTip"), 46, true,
          engine::Color::white())
        ->SetOutline(Rgb(4, 90, 50), 2.0f);

    // The indicator: three dots over their dim slots; one is lit at a time.
    engine::GameObject* loading = engine::CreateUIObject("Loading", root);
    auto* loadingRect = loading->GetComponent<engine::RectTransform>();
    loadingRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    loadingRect->SetAnchoredPosition({0, -120});
    loadingRect->SetSizeDelta({220, 40});
    // Slots and dots share these positions, so each dot lands exactly on its slot.
    constexpr float kDotX[] = {-70.0f, 0.0f, 70.0f};
    for (float x : kDotX)
        Rectangle("Slot", loading->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {30, 30},
                  Rgb(255, 255, 255, 0.3f));
    // Points takes every direct child as a dot, so the dots get a parent of their own. Slots
    // placed under it would be switched on and off as well.
    engine::GameObject* points = engine::CreateUIObject("Points", loading->transform());
    auto* pointsRect = points->GetComponent<engine::RectTransform>();
    pointsRect->SetAnchors({0, 0}, {1, 1});
    pointsRect->SetSizeDelta({0, 0});
    const char* names[] = {"Dot1", "Dot2", "Dot3"};
    // The dots start inactive so that none shows before Launch lights the first one. They must be
    // in place before Points::Awake runs, as it reads the children only then.
    for (int i = 0; i < 3; ++i)
        Rectangle(names[i], points->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {kDotX[i], 0}, {30, 30}, kGold)
            ->gameObject()
            ->SetActive(false);
    loading->AddComponent<Loading>();
    points->AddComponent<Points>();
}

}  // namespace

void BuildPreloaderScene(engine::Scene&) {
    // Everything on the boot object lives for the whole run (the boot core keeps it alive).
    engine::GameObject* boot = engine::GameObject::Create("Boot");
    boot->AddComponent<RuntimeSettings::SettingsManager>();
    boot->AddComponent<Integration::SparkSync::GameSparksSync>();
    boot->AddComponent<Integration::NativeLogin>();
    boot->AddComponent<Integration::AgeVerification>();
    boot->AddComponent<PlayerControl::PlayerProfile>();
    auto* reporter = boot->AddComponent<PlayerControl::Achievements::AchievementReporter>();
    auto* processor = boot->AddComponent<PlayerControl::Achievements::AchievementProcessor>();
    // Here, not in the main scene: the preloader waits for it.
    boot->AddComponent<Integration::LevelConfigLoader>();
    boot->AddComponent<SDKBootCore>();
    boot->AddComponent<Pooling::GenericPooler>();
    boot->AddComponent<Pooling::AutoPooler>();
    // Lays the stored overlay of remote texts over the locale table when it first loads.
    boot->AddComponent<Localization::RemoteCultureLoader>();
    auto* core = boot->AddComponent<PlayerSystemsBootCore>();
    // The core's first step uses the reporter and its fourth the processor. A reference left unset
    // is only logged as an error, and the boot goes on without that component's Init.
    core->_achievementReporter = reporter;
    core->_achievementProcessor = processor;

    // The Preloader has its own object because DontDestroyOnLoad is applied to Boot, and this one
    // has no need to outlive the scene.
    engine::GameObject::Create("Preloader")->AddComponent<Preloader>();
    BuildPicture();
}

}  // namespace Preloading
