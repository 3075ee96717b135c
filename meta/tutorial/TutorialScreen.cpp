/*
 * Builds the tutorial's objects in code and stores them in the manager's parameters. The
 * file-local builders make one hole, mask, hand or tip each; BuildTutorial assembles them into one
 * layer under the main menu and another under the game section. Within a layer the order of
 * creation matters, since later siblings lie on top: holes are made first because the mask needs
 * their images, then moved above it. Most pieces start inactive, and those left active sit under a
 * hidden parent, so nothing shows until something activates it.
 */
#include "meta/tutorial/TutorialScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/ClickableArea.h"
#include "meta/dailybonus/DailyBonusManager.h"
#include "meta/tutorial/MaskHole.h"
#include "meta/tutorial/TapBlocker.h"
#include "meta/tutorial/TutorialHand.h"
#include "meta/tutorial/TutorialManager.h"
#include "meta/tutorial/TutorialMask.h"
#include "ui/GameUIManager.h"
#include "ui/MainMenuUISection.h"
#include "ui/UIBridge.h"
#include "ui/art/UIArt.h"
#include "ui/game/GameUISection.h"
#include "ui/scrolls/LevelScrollManager.h"

namespace Tutorial {

using engine::Vector2;
namespace Art = UI::Art;
namespace P = UI::Art::Palette;

namespace {

// The centre of the parent, used as the anchor for pieces placed relative to its middle.
constexpr Vector2 kMid{0.5f, 0.5f};
constexpr const char* kHandIcon = "\uf0a6";   // a hand, finger up
constexpr const char* kLightIcon = "\uf0eb";  // a light bulb, the tip's badge

// Makes a hole as a clear disc whose image gives the mask its position and size, with a visible
// ring as its child. The parent layer doubles as the hole's canvas rectangle, so it must carry a
// RectTransform. The menu's hole gets no camera, while those on the pitch get the game's.
MaskHole* BuildHole(const char* name, engine::Transform* layer, Vector2 size, engine::Camera* camera) {
    auto* img = Art::Panel(name, layer, kMid, {0, 0}, size, engine::Color::clear(), Art::Disc());
    // It takes no taps itself: the mask lets them through where it lies.
    img->SetRaycastTarget(false);
    // 24 units larger than the hole in both directions, so the ring stands out 12 units beyond it
    // on every side.
    auto* ring = Art::Panel("Ring", img->transform(), kMid, {0, 0}, size + Vector2{24, 24},
                            Art::Rgb(255, 214, 80, 230), Art::Ring());
    ring->SetRaycastTarget(false);
    auto* hole = img->gameObject()->AddComponent<MaskHole>();
    hole->_rTr = img->rectTransform();
    hole->_canvasRTr = layer->gameObject()->GetComponent<engine::RectTransform>();
    hole->_camera = camera;
    // An inactive hole is skipped by the mask, so it cuts nothing until it is switched on.
    img->gameObject()->SetActive(false);
    return hole;
}

// The Image goes on before the mask component, whose GetOrAddComponent then finds it instead of
// adding another.
TutorialMask* BuildMask(const char* name, engine::Transform* layer, std::vector<engine::Image*> holes) {
    auto* rt = Art::Fill(name, layer);
    rt->gameObject()->AddComponent<engine::Image>();
    auto* mask = rt->gameObject()->AddComponent<TutorialMask>();
    mask->SetHoles(std::move(holes));
    return mask;
}

// The small root marks the point being tapped, and the ring and glyph are both placed on it.
// Moving the root therefore moves the whole hand, while TutorialHand holds the glyph and the ring
// separately to handle them on their own.
TutorialHand* BuildHand(const char* name, engine::Transform* layer) {
    auto* root = Art::Rect(name, layer, kMid, {0, 0}, {10, 10});
    auto* hand = root->gameObject()->AddComponent<TutorialHand>();
    auto* ring = Art::Panel("TapZone", root->transform(), kMid, {0, 0}, {230, 230}, P::White, Art::Ring());
    ring->SetRaycastTarget(false);
    // The fingertip of the glyph sits at the hand's point, and the press shrinks towards it.
    auto* glyph = Art::Rect("Hand", root->transform(), kMid, {0, 0}, {230, 230});
    // On a 230-unit square this puts the pivot about 83 units from the left and 214 from the
    // bottom.
    glyph->SetPivot({0.36f, 0.93f});
    auto* text = Art::Label("Glyph", glyph->transform(), kMid, {0, 0}, {230, 230}, kHandIcon, 200, P::White);
    text->SetOutline(Art::Rgb(10, 20, 44, 235), 7.0f);
    hand->_handRTr = glyph;
    hand->_tapZoneRTr = ring->rectTransform();
    hand->_tapZoneImg = ring;
    hand->_rTr = root;
    root->gameObject()->SetActive(false);
    return hand;
}

// A cream card with a light-bulb badge: a bold line and, when given, a line of explanation.
engine::GameObject* BuildTip(const char* name, engine::Transform* layer, Vector2 pos,
                             const std::string& title, const std::string& body) {
    // Without a body the card needs room for the title alone.
    const float height = body.empty() ? 170.0f : 240.0f;
    auto* root = Art::Rect(name, layer, {0.5f, 0.0f}, pos, {940, height});
    Art::Panel("Shadow", root->transform(), kMid, {0, -10}, {940, height}, Art::Rgb(0, 0, 0, 110))
        ->SetRaycastTarget(false);
    Art::Panel("Card", root->transform(), kMid, {0, 0}, {940, height}, P::Cream)->SetRaycastTarget(false);
    // Centred 70 units from the left edge and 140 wide, the strip covers the card's first 140
    // units, and the badge is centred on it.
    Art::Panel("Accent", root->transform(), {0.0f, 0.5f}, {70, 0}, {140, height}, P::Gold)
        ->SetRaycastTarget(false);
    Art::Label("Badge", root->transform(), {0.0f, 0.5f}, {70, 0}, {140, 140}, kLightIcon, 76, P::White);
    // Shifts the text clear of the strip: a 760-wide label centred at 470 + 70 = 540 spans 160 to
    // 920 of the card's 940 units, leaving 20 units on either side.
    const float textX = 70.0f;
    if (body.empty()) {
        Art::Label("Title", root->transform(), kMid, {textX, 0}, {760, height}, title, 60, P::Ink);
    } else {
        // The two lines do not overlap: the title spans -1 to 89 around the card's middle and the
        // body -83 to -13, both within its half height of 120.
        Art::Label("Title", root->transform(), kMid, {textX, 44}, {760, 90}, title, 66, P::Ink);
        Art::Label("Text", root->transform(), kMid, {textX, -48}, {760, 70}, body, 44, Art::Rgb(70, 84, 110),
                   false);
    }
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace

// Always returns a manager. A null ui, or a ui without one of the two sections, only skips that
// section's layer.
TutorialManager* BuildTutorial(UI::GameUIManager* ui, engine::Camera* gameCamera,
                               DailyBonus::DailyBonusManager* dailyBonus) {
    engine::GameObject* host = engine::GameObject::Create("TutorialManager");
    auto* manager = host->AddComponent<TutorialManager>();
    // A reference, so the assignments below write straight into the manager. When a section is
    // absent, its fields keep their defaults.
    TutorialManager::TutorialParameters& p = manager->_pars;
    p.DailyBonusManager = dailyBonus;
    UI::MainMenuUISection* menu = ui ? ui->MainMenuSection() : nullptr;
    UI::Game::GameUISection* game = ui ? ui->GameSection() : nullptr;

    if (menu) {
        auto* layer = Art::Fill("TutorialMenuLayer", menu->transform());
        // The first level's cell with its play button under it.
        MaskHole* hole = BuildHole("LevelHole", layer->transform(), {420, 680}, nullptr);
        // BuildHole leaves it off; here it can be on from the start because the whole layer is
        // switched off below.
        hole->gameObject()->SetActive(true);
        BuildMask("Mask", layer->transform(), {hole->gameObject()->GetComponent<engine::Image>()});
        // The hole had to exist before the mask, which would otherwise cover its ring.
        hole->transform()->SetAsLastSibling();
        // A 1080 by 1920 frame standing on the bottom edge of the layer: its centre is 960 up,
        // half its height. Tips are placed from its bottom centre, so they keep their distance
        // from the screen's lower edge on taller screens.
        auto* column = Art::Rect("Column", layer->transform(), {0.5f, 0.0f}, {0, 960}, {1080, 1920});
        p.StartLevelTip = BuildTip("StartLevelTip", column->transform(), {0, 1010},
                                   UI::Bridge::LocalText("tutorialStart"), "");
        // Shown together with the layer, like the hole.
        p.StartLevelTip->SetActive(true);
        p.MenuHand = BuildHand("MenuHand", layer->transform());
        p.MainMenuMask = layer->gameObject();
        p.MainMenuMaskHole = hole;
        p.MainMenuHandAnchoredPosition = {50, -235};
        layer->gameObject()->SetActive(false);
        // A level map of another type leaves p.Scroll as it was.
        if (auto* map = dynamic_cast<UI::Scrolls::LevelScrollManager*>(menu->LevelMap())) p.Scroll = map;
    }

    if (game) {
        // If the section has no child named "Blocker", the layer stays where Fill puts it.
        auto* layer = Art::Fill("TutorialGameLayer", game->transform());
        // Over the HUD, under the popups (a lost pass's offers and the reward stay usable).
        if (engine::Transform* blocker = game->transform()->Find("Blocker"))
            layer->transform()->SetSiblingIndex(blocker->GetSiblingIndex() + 1);
        // A layer of its own, so the mask and its holes can be hidden without hiding the tips, the
        // hand or the tap blocker.
        auto* maskLayer = Art::Fill("InGameMask", layer->transform());
        MaskHole* h1 = BuildHole("Footballer1Hole", maskLayer->transform(), {300, 400}, gameCamera);
        MaskHole* h2 = BuildHole("Footballer2Hole", maskLayer->transform(), {300, 400}, gameCamera);
        MaskHole* goal = BuildHole("GoalHole", maskLayer->transform(), {720, 460}, gameCamera);
        // One mask serves all three holes. It cuts only the active ones, so switching holes on and
        // off changes what is lit without calling SetHoles again.
        BuildMask(
            "Mask", maskLayer->transform(),
            {h1->gameObject()->GetComponent<engine::Image>(), h2->gameObject()->GetComponent<engine::Image>(),
             goal->gameObject()->GetComponent<engine::Image>()});
        // Lifts the rings above the mask, which was created after them.
        for (MaskHole* h : {h1, h2, goal})
            h->transform()->SetAsLastSibling();
        maskLayer->gameObject()->SetActive(false);
        auto* column = Art::Rect("Column", layer->transform(), {0.5f, 0.0f}, {0, 960}, {1080, 1920});
        // Both tips take the same place, so only one should be active at a time.
        p.PassTip = BuildTip("PassTip", column->transform(), {0, 150}, UI::Bridge::LocalText("tutorialPass"),
                             UI::Bridge::LocalText("tutorialPassHint"));
        p.ShotTip = BuildTip("ShotTip", column->transform(), {0, 150}, UI::Bridge::LocalText("tutorialShot"),
                             UI::Bridge::LocalText("tutorialShotHint"));
        p.Hand = BuildHand("Hand", layer->transform());

        // The catcher of every tap, on top of the tutorial's own pictures.
        auto* blockerRt = Art::Fill("TutorialTapBlocker", layer->transform());
        auto* tapBlocker = blockerRt->gameObject()->AddComponent<TapBlocker>();
        auto* button = Art::Fill("Button", blockerRt->transform());
        // The clear image gives the button a full-size surface to receive taps while staying
        // invisible.
        button->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
        tapBlocker->_btn = button->gameObject()->AddComponent<engine::Button>();
        // Must start off, or it would cover the whole game section.
        blockerRt->gameObject()->SetActive(false);

        p.InGameMask = maskLayer->gameObject();
        p.InGameTapBlocker = tapBlocker;
        p.Footballer1MaskHole = h1;
        p.Footballer2MaskHole = h2;
        p.GoalMaskHole = goal;
        p.ClickableArea = game->ClickableArea();
        // Level 1: each pass waits until the receiver's green zone faces the passer.
        p.PassZonesDisplayDurations = {1.0f, 1.0f};
        p.TutorialHandAnchoredPositions = {{250, -300}};
        p.ShotArrowDisplayDuration = 1.0f;
        p.ShotHandAnchoredPosition = {300, -430};
        p.Footballer1MaskHoleShift = {0, 20};
        p.Footballer2MaskHoleShift = {0, 20};
        p.GoalMaskHoleShift = {0, 0};
    }
    return manager;
}

}  // namespace Tutorial
