/*
 * Builds the weekly popup's object tree in code and hands the parts that change later to the
 * WeeklyLeagueUI component on its top object. Labels whose text depends on the player start empty
 * and are filled when the popup's Init runs, while captions are localized once here. The shadow
 * and the card are separate branches, each with its own canvas group, so the popup can fade them
 * and switch them off while the component above them stays active. Bind comes last, because it
 * uses the groups and buttons set before it.
 */
#include "ui/weekly/WeeklyLeagueLayout.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIBridge.h"
#include "ui/art/UIArt.h"
#include "ui/reward/UIBurst.h"
#include "ui/weekly/WeeklyLeagueUI.h"

namespace UI::WeeklyLeague {

using engine::Vector2;
namespace P = Art::Palette;

namespace {
constexpr Vector2 kMid{0.5f, 0.5f};
constexpr engine::Color kCard = Art::Rgb(24, 46, 92);
constexpr engine::Color kWell = Art::Rgb(10, 24, 54);
constexpr engine::Color kSoftBlue = Art::Rgb(170, 214, 255);

// Makes one burst of 14 star sparks, even ones pale and odd ones gold. The sparks and the burst
// itself start inactive; PlayEffect in the popup activates the burst's object just before it plays
// it.
UIBurst* MakeBurst(engine::Transform* parent) {
    auto* rt = Art::Rect("WeeklyBurst", parent, kMid, {0, 0}, {10, 10});
    auto* burst = rt->gameObject()->AddComponent<UIBurst>();
    burst->_duration = 0.9f;
    burst->_distance = 230.0f;
    std::vector<engine::Graphic*> sparks;
    for (int i = 0; i < 14; ++i) {
        auto* s = Art::Label("Spark", rt->transform(), kMid, {0, 0}, {60, 60}, engine::Icons::Star, 46,
                             i % 2 ? P::Gold : Art::Rgb(255, 240, 170));
        s->gameObject()->SetActive(false);
        sparks.push_back(s);
    }
    burst->SetSparks(std::move(sparks));
    rt->gameObject()->SetActive(false);
    return burst;
}
}  // namespace

WeeklyLeagueUI* BuildWeeklyLeaguePopup(engine::Transform* parent) {
    auto* top = Art::Fill("WeeklyLeaguePopup", parent);
    auto* popup = top->gameObject()->AddComponent<WeeklyLeagueUI>();

    auto* shadow = Art::Fill("Shadow", top->transform());
    shadow->gameObject()->AddComponent<engine::Image>()->SetColor(Art::Rgb(6, 14, 34, 215));
    popup->_shadowBG = shadow->gameObject();
    popup->_shadowBGCanvasGroup = shadow->gameObject()->AddComponent<engine::CanvasGroup>();

    auto* root = Art::Fill("WeeklyLeague", top->transform());
    popup->_root = root->gameObject();
    popup->_canvasGroup = root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* column = Art::Rect("Column", root->transform(), kMid, {0, 0}, {1080, 1920});

    // Decoration such as this gives up raycasts so that it does not catch presses meant for the
    // controls.
    Art::Panel("CardShadow", column->transform(), kMid, {0, 8}, {900, 1180}, Art::Rgb(0, 0, 0, 90))
        ->SetRaycastTarget(false);
    auto* card = Art::Panel("Panel", column->transform(), kMid, {0, 20}, {880, 1160}, kCard);
    Art::Panel("CardLight", card->transform(), {0.5f, 1.0f}, {0, -260}, {880, 520},
               Art::Rgb(60, 120, 220, 120), Art::Gradient())
        ->SetRaycastTarget(false);

    Art::Panel("RibbonRim", card->transform(), {0.5f, 1.0f}, {0, -10}, {700, 150}, P::GoldDark)
        ->SetRaycastTarget(false);
    auto* ribbon = Art::Panel("Ribbon", card->transform(), {0.5f, 1.0f}, {0, 0}, {700, 140}, P::Gold);
    ribbon->SetRaycastTarget(false);
    popup->_headerText =
        Art::OutlinedLabel("Header", ribbon->transform(), kMid, {0, 4}, {680, 130}, "", 72, P::White);

    // The trophy in a glow, with the position under it.
    auto* trophy = Art::Rect("Trophy", card->transform(), {0.5f, 1.0f}, {0, -290}, {360, 360});
    Art::Panel("Glow", trophy->transform(), kMid, {0, 0}, {420, 420}, Art::Rgb(255, 210, 80, 110),
               Art::Glow())
        ->SetRaycastTarget(false);
    Art::OutlinedLabel("Icon", trophy->transform(), kMid, {0, 0}, {300, 300}, engine::Icons::Trophy, 200,
                       P::Gold);
    // Held as a Ref, not a raw pointer, because the popup keeps this factory and calls it later:
    // if the trophy is gone by then, the result is null and no new burst is made.
    engine::Ref<engine::Transform> fxParent(trophy->transform());
    popup->_visualEffect = [fxParent]() -> UIBurst* {
        auto* p = fxParent.get();
        return p ? MakeBurst(p) : nullptr;
    };

    Art::Label("PositionCaption", card->transform(), {0.5f, 1.0f}, {0, -505}, {800, 70},
               Bridge::LocalText("weeklyPosition"), 48, kSoftBlue);
    popup->_positionText = Art::OutlinedLabel("Position", card->transform(), {0.5f, 1.0f}, {0, -615},
                                              {800, 150}, "", 140, P::White);

    // The reward for it (shown; the backend pays it).
    auto* reward = Art::Panel("Reward", card->transform(), {0.5f, 1.0f}, {0, -785}, {640, 130}, kWell);
    Art::Label("Caption", reward->transform(), kMid, {-170, 0}, {260, 110}, Bridge::LocalText("reward"), 46,
               kSoftBlue);
    Art::Label("Coin", reward->transform(), kMid, {40, 0}, {90, 90}, engine::Icons::Coins, 58, P::Gold);
    popup->_rewardText =
        Art::OutlinedLabel("Amount", reward->transform(), kMid, {190, 0}, {220, 110}, "", 66, P::Gold);

    // The player's points beside it, opening sideways.
    auto* recordsRt = Art::Rect("Records", card->transform(), {0.5f, 1.0f}, {0, -905}, {720, 70});
    auto* records = recordsRt->gameObject()->AddComponent<RecordsPanel>();
    records->_root = recordsRt->gameObject();
    records->_rt = recordsRt->transform();
    // The patterns hold the {0} that the score replaces, so the localized text needs that
    // placeholder for the number to show.
    records->_allTimePattern = Bridge::LocalText("allTimeRecord");
    records->_weeklyPattern = Bridge::LocalText("weeklyRecord");
    // Centres 360 apart and widths of 350 leave a gap of 10 between the two labels, and together
    // they take 710 of the panel's 720.
    records->_allTimeRecordText =
        Art::Label("AllTime", recordsRt->transform(), kMid, {-180, 0}, {350, 60}, "", 36, kSoftBlue, false);
    records->_weeklyRecordText =
        Art::Label("Weekly", recordsRt->transform(), kMid, {180, 0}, {350, 60}, "", 36, kSoftBlue, false);
    // Closed at first: the X scale of 0 is what RecordsPanel::Show opens to 1 and Hide returns to
    // 0.
    recordsRt->transform()->SetLocalScale({0.0f, 1.0f, 1.0f});
    popup->_records = records;

    // With the round button 150 wide at -270 and this one 480 wide at 60, the centres are 330
    // apart and the half widths take 315, leaving 15 between them.
    popup->_closeBtn = Art::PillButton("CloseButton", card->transform(), {0.5f, 0.0f}, {60, 110}, {480, 150},
                                       P::Pitch, engine::Icons::Check, Bridge::LocalText("great"), 62);
    popup->_shareBtn = Art::RoundButton("ShareButton", card->transform(), {0.5f, 0.0f}, {-270, 110}, 150,
                                        Art::Rgb(64, 110, 200), engine::Icons::Share);
    popup->Bind();
    return popup;
}

}  // namespace UI::WeeklyLeague
