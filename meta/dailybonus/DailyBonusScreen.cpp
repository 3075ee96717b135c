/*
 * Builds the whole daily bonus in code: the card template, the prize burst, the reel screen with
 * its buttons, and the manager that opens it. BuildDailyBonus creates the objects from back to
 * front, then hands references and tuning values to DailyBonusUI, which does the moving and
 * paying. Cards are not made here; the reel takes them from a pool through the template and puts
 * them under the clipped Cards area. The layout constants and the reel's start, step and centre
 * values describe the same geometry, so they must change together.
 */
#include "meta/dailybonus/DailyBonusScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/text/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/dailybonus/DailyBonusItem.h"
#include "meta/dailybonus/DailyBonusManager.h"
#include "meta/dailybonus/DailyBonusUI.h"
#include "ui/UIBridge.h"
#include "ui/art/UIArt.h"
#include "ui/reward/UIBurst.h"

namespace DailyBonus {

using engine::Vector2;
namespace Art = UI::Art;
namespace P = UI::Art::Palette;

namespace {

constexpr Vector2 kMid{0.5f, 0.5f};
// The reel window and its cards, in canvas units.
constexpr Vector2 kWindow{640.0f, 1050.0f};
constexpr Vector2 kCard{560.0f, 300.0f};
// Distance between card centres. Cards are 300 high, so 50 units stay free between them, and the
// 1050 window holds exactly three steps.
constexpr float kStep = 350.0f;
// Card y = 0 lies at the window's top edge; the centre line is half a window below it.
constexpr float kCentreY = -kWindow.y * 0.5f;
constexpr engine::Color kCardBlue = Art::Rgb(40, 82, 160);
constexpr engine::Color kCardWon = Art::Rgb(255, 192, 36);
constexpr const char* kCaretRight = "\uf0da";
constexpr const char* kCaretLeft = "\uf0d9";
constexpr const char* kGift = "\uf06b";

// Makes one card and fills in the references that DailyBonusItem works through. A field left unset
// here would not crash the item, but its text, colour or movement would silently stay as it is.
engine::GameObject* BuildCard() {
    auto* rt = engine::CreateUIObject("DailyBonusCard")->GetComponent<engine::RectTransform>();
    // Hung from the window's top edge, so its anchored y is the reel's own coordinate.
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // With the pivot in the middle, the anchored y is the card's centre, which is the point the
    // reel compares with its centre line.
    rt->SetPivot(kMid);
    rt->SetSizeDelta(kCard);
    auto* item = rt->gameObject()->AddComponent<DailyBonusItem>();
    auto* shadow = Art::Panel("Shadow", rt->transform(), kMid, {0, -10}, kCard, Art::Rgb(0, 0, 0, 110));
    // The card's panels take no part in raycasts, so they cannot catch taps meant for the
    // controls.
    shadow->SetRaycastTarget(false);
    auto* bg = Art::Panel("Background", rt->transform(), kMid, {0, 0}, kCard, kCardBlue);
    bg->SetRaycastTarget(false);
    auto* shine = Art::Panel("Shine", rt->transform(), {0.5f, 1.0f}, {0, -44}, {kCard.x - 40, 64},
                             Art::Rgb(255, 255, 255, 38));
    shine->SetRaycastTarget(false);
    auto* coin = Art::Panel("Coin", rt->transform(), kMid, {-160, 0}, {190, 190}, P::Night, Art::Disc());
    coin->SetRaycastTarget(false);
    Art::Label("Icon", coin->transform(), kMid, {0, 4}, {190, 190}, engine::Icons::Coins, 96, P::Gold);
    auto* amount =
        Art::OutlinedLabel("Amount", rt->transform(), kMid, {90, 0}, {320, 200}, "+0", 118, P::White);
    // An empty marker that starts inactive; the item switches it off again on Init and on its
    // return to the pool.
    auto* pointer = Art::Rect("Pointer", rt->transform(), kMid, {0, 0}, {10, 10});
    pointer->gameObject()->SetActive(false);

    item->_rt = rt;
    item->_transform = rt->transform();
    item->_rewardText = amount;
    item->_imageBackGround = bg;
    // The item keeps its blue from the background itself at its first Init; this gold is applied
    // only by Select.
    item->_colorBackGround = kCardWon;
    item->_pointer = pointer->gameObject();
    // The winner swells a little above the others.
    item->_targetScale = 1.08f;
    item->_scaleDuration = 0.2f;
    return rt->gameObject();
}

// The library is searched first, so the template is registered once per path and later calls get
// the same entry, which the pool uses as its key to the card.
const engine::Template* CardTemplate() {
    static constexpr const char* kPath = "UI/DailyBonusCard";
    if (const auto* t = engine::TemplateLibrary::Find(kPath)) return t;
    return engine::TemplateLibrary::Register(kPath, [] { return BuildCard(); });
}

// The burst and its sparks start inactive; the reel activates the burst's object just before
// playing it for the winner.
UI::UIBurst* BuildBurst(engine::Transform* parent) {
    auto* rt = Art::Rect("WinEffect", parent, kMid, {0, 0}, {10, 10});
    auto* burst = rt->gameObject()->AddComponent<UI::UIBurst>();
    burst->_distance = 420.0f;
    burst->_duration = 0.8f;
    std::vector<engine::Graphic*> sparks;
    // Even indexes make coins of size 58 and odd ones stars of size 70, so the 14 sparks are seven
    // of each.
    for (int i = 0; i < 14; ++i) {
        auto* s = Art::Label("Spark", rt->transform(), kMid, {0, 0}, {90, 90},
                             i % 2 ? engine::Icons::Star : engine::Icons::Coins, i % 2 ? 70 : 58, P::Gold);
        s->gameObject()->SetActive(false);
        sparks.push_back(s);
    }
    burst->SetSparks(std::move(sparks));
    rt->gameObject()->SetActive(false);
    return burst;
}

}  // namespace

DailyBonusScreen BuildDailyBonus() {
    DailyBonusScreen out;
    engine::Canvas* canvas = engine::CreateCanvas("DailyBonusCanvas");
    // Over the menu, under the promotion and the fader.
    canvas->SetSortingOrder(40);
    if (auto* scaler = canvas->gameObject()->GetComponent<engine::CanvasScaler>())
        scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);

    // The canvas group sits on the same object as the reel script, so one alpha and one input
    // switch cover the veil, the panel and the buttons.
    auto* rootRt = Art::Fill("DailyBonus", canvas->transform());
    auto* reel = rootRt->gameObject()->AddComponent<DailyBonusUI>();
    auto* group = rootRt->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* veil = rootRt->gameObject()->AddComponent<engine::Image>();
    veil->SetColor(Art::Rgb(6, 14, 34, 215));

    auto* column = Art::Rect("Column", rootRt->transform(), kMid, {0, 0}, {1080, 1920});
    auto* glow = Art::Panel("Glow", column->transform(), kMid, {0, 120}, {1300, 1300},
                            Art::Rgb(255, 200, 60, 60), Art::Glow());
    glow->SetRaycastTarget(false);

    auto* cardShadow =
        Art::Panel("PanelShadow", column->transform(), kMid, {0, -60}, {920, 1660}, Art::Rgb(0, 0, 0, 90));
    cardShadow->SetRaycastTarget(false);
    auto* panel = Art::Panel("Panel", column->transform(), kMid, {0, -40}, {900, 1640}, Art::Rgb(24, 46, 92));
    auto* light = Art::Panel("PanelLight", panel->transform(), {0.5f, 1.0f}, {0, -260}, {900, 520},
                             Art::Rgb(60, 120, 220, 120), Art::Gradient());
    light->SetRaycastTarget(false);

    // The title ribbon with a gift badge above it.
    Art::Panel("RibbonRim", panel->transform(), {0.5f, 1.0f}, {0, -10}, {720, 150}, P::GoldDark)
        ->SetRaycastTarget(false);
    auto* ribbon = Art::Panel("Ribbon", panel->transform(), {0.5f, 1.0f}, {0, 0}, {720, 140}, P::Gold);
    ribbon->SetRaycastTarget(false);
    Art::OutlinedLabel("Title", ribbon->transform(), kMid, {0, 4}, {690, 130},
                       UI::Bridge::LocalText("dailyBonus"), 76, P::White);
    auto* badge =
        Art::Panel("Badge", panel->transform(), {0.5f, 1.0f}, {0, 100}, {130, 130}, P::Night, Art::Disc());
    badge->SetRaycastTarget(false);
    Art::Label("Icon", badge->transform(), kMid, {0, 4}, {130, 130}, kGift, 66, P::Gold);
    Art::Label("Hint", panel->transform(), {0.5f, 1.0f}, {0, -180}, {820, 70},
               UI::Bridge::LocalText("dailyBonusHint"), 46, Art::Rgb(210, 224, 255), false);

    // The reel: a dark well that clips the cards, shaded at its ends.
    auto* frame =
        Art::Panel("ReelFrame", panel->transform(), kMid, {0, 0}, kWindow + Vector2{36, 36}, P::Night);
    frame->SetRaycastTarget(false);
    // The window itself draws nothing. It is the mask and the coordinate frame for the cards,
    // while the 36 units added to the frame above leave an 18-unit rim on each side.
    auto* window = Art::Rect("Reel", panel->transform(), kMid, {0, 0}, kWindow);
    window->gameObject()->AddComponent<engine::RectMask2D>();
    // The centre line: a gold frame behind the card that stops on it, and an arrow on each side.
    auto* line = Art::Panel("CentreLine", window->transform(), kMid, {0, 0}, {kCard.x + 56, kCard.y + 40},
                            Art::Rgb(255, 206, 48, 150));
    // The frame measures 616 by 340. A winner scaled by 1.08 becomes 604.8 by 324, so the gold
    // edge still shows around it; a larger scale or card would cover it.
    line->SetRaycastTarget(false);
    // Made after the centre line and before the shades, so the cards are drawn over the line and
    // under the shades. It fills the window, which keeps the card's top anchor on the window's top
    // edge.
    auto* cards = Art::Fill("Cards", window->transform());
    auto* topShade = Art::Panel("TopShade", window->transform(), {0.5f, 1.0f}, {0, -110}, {kWindow.x, 220},
                                Art::Rgb(14, 30, 62, 235), Art::Gradient());
    topShade->SetRaycastTarget(false);
    auto* bottomShade = Art::Panel("BottomShade", window->transform(), {0.5f, 0.0f}, {0, 110},
                                   {kWindow.x, 220}, Art::Rgb(14, 30, 62, 235), Art::Gradient());
    bottomShade->SetRaycastTarget(false);
    // The same gradient is used at both ends; the negative y scale mirrors it for the lower one.
    bottomShade->transform()->SetLocalScale({1, -1, 1});

    // Runs for -1 and 1, placing the holders 382 units left and right of the middle, inside the
    // panel's half width of 450. The left one gets the right-pointing caret and the other the
    // left-pointing one, so both aim at the centre line.
    for (int side = -1; side <= 1; side += 2) {
        auto* holder = Art::Rect(side < 0 ? "PointerLeft" : "PointerRight", panel->transform(), kMid,
                                 {side * (kWindow.x * 0.5f + 62.0f), 0}, {110, 140});
        Art::Label("Arrow", holder->transform(), kMid, {0, 0}, {110, 140},
                   side < 0 ? kCaretRight : kCaretLeft, 150, P::Gold)
            ->SetOutline(Art::Rgb(120, 70, 0, 220), 4.0f);
        reel->_pointersRTr.emplace_back(holder->transform());
    }

    reel->_visualEffect = BuildBurst(panel->transform());
    reel->_visualEffect->transform()->SetLocalPosition({0, 0, 0});

    // The spin button, which becomes the collect button once the reel has stopped.
    auto* spinHolder = Art::Rect("SpinHolder", panel->transform(), {0.5f, 0.0f}, {0, 140}, {560, 170});
    // The reel scales the holder and not the button, so the pop in and out leaves the button's own
    // transform alone. The same button later serves for collecting, with only its text and
    // listener changed.
    engine::Button* spin = Art::PillButton("SpinButton", spinHolder->transform(), kMid, {0, 0}, {560, 160},
                                           P::Gold, "", UI::Bridge::LocalText("spin"), 80, P::White);
    reel->_spinBtn = spin;
    reel->_spinTrm = spinHolder->transform();
    reel->_spinGO = spinHolder->gameObject();
    // The label is looked up among the button's children because the reel rewrites it between
    // spinning and collecting.
    reel->_spinBtnText = spin->gameObject()->GetComponentInChildren<engine::Text>(true);
    if (auto* t = reel->_spinBtnText.get()) t->SetOutline(Art::Rgb(150, 90, 0, 230), 5.0f);

    engine::Button* close = Art::RoundButton("CloseButton", panel->transform(), {1.0f, 1.0f}, {-20, 20}, 120,
                                             P::Cream, engine::Icons::Close, P::Ink);
    reel->_closeBtn = close;

    // Awake hides the screen through _root and attaches Close to _closeBtn, so these references
    // have to be set before it runs; with either unset, that step is skipped without an error.
    reel->_root = group;
    reel->_dailyBonusItemTemplate = CardTemplate();
    reel->_parent = cards;
    // The first card starts at 175 and the rest follow 350 lower each: five cards stand at 175,
    // -175, -525, -875 and -1225. The third is then exactly on the centre line, and the first and
    // last lie just outside the window.
    reel->_startPosition = kStep * 0.5f;
    reel->_distanceBetweenItem = -kStep;
    // Kept equal to the number of amounts, as Init deals each amount once and cuts any surplus
    // cards with a warning.
    reel->_itemAmount = DailyBonusUI::kSlotCount;
    reel->_centerPosition = {0.0f, kCentreY};
    // About three seconds of spin: a quick start that settles into a readable crawl.
    reel->_minSpinPower = 2600.0f;
    // Power is speed in units per second and the delta is what it loses per second. Starting at
    // 3000 and losing 1000, the reel runs 3 seconds and covers about 3000 * 3 / 2 = 4500 units, or
    // nearly 13 cards.
    reel->_maxSpinPower = 3400.0f;
    reel->_minDeltaSpinPower = 850.0f;
    reel->_maxDeltaSpinPower = 1150.0f;
    // The curve climbs to 1.15 at 60 percent of the time and falls back to 1, so the arrows swell
    // past their final size and then settle.
    reel->_pointerScaleEase = engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 3.0f}, {0.6f, 1.15f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    reel->_spinButtonScaleEase = engine::Ease::OutBack;

    // The manager gets an object of its own because its routine stops once that object is
    // inactive; it must not depend on the state of the reel's canvas.
    engine::GameObject* host = engine::GameObject::Create("DailyBonusManager");
    auto* manager = host->AddComponent<DailyBonusManager>();
    manager->_dailyBonusUI = reel;
    out.Manager = manager;
    out.Reel = reel;
    return out;
}

}  // namespace DailyBonus
