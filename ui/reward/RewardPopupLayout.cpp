/*
 * Builds the popup's object tree in code and hands its parts to the RewardPopup component.
 * BuildRewardPopup works from the veil through the card to the clicks blocker, filling the
 * component's references on the way, and calls Init and ResetToInitial only once they are set.
 * File-local helpers build the two sliding reward states and the spark bursts. Bursts are not made
 * during the build: the popup gets factories and calls them when its pools have no free one.
 */
#include "ui/reward/RewardPopupLayout.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ChangeNumberEffect.h"
#include "ui/UIBridge.h"
#include "ui/UIStar.h"
#include "ui/UIStarsScale.h"
#include "ui/art/UIArt.h"
#include "ui/reward/RewardPanel.h"
#include "ui/reward/RewardPopup.h"
#include "ui/reward/UIBurst.h"

namespace UI::Game {

using engine::Vector2;
namespace P = Art::Palette;

namespace {

constexpr Vector2 kMid{0.5f, 0.5f};

// The glyph is 80 percent of its box, cut to a whole number: a size of 44 gives 35. Sparks and
// host are returned inactive, so nothing shows before the burst is played.
UIBurst* MakeBurst(engine::Transform* parent, engine::Color color, int count, float size) {
    auto* rt = Art::Rect("Burst", parent, kMid, {0, 0}, {10, 10});
    auto* burst = rt->gameObject()->AddComponent<UIBurst>();
    std::vector<engine::Graphic*> sparks;
    for (int i = 0; i < count; ++i) {
        auto* s = Art::Label("Spark", rt->transform(), kMid, {0, 0}, {size, size}, engine::Icons::Star,
                             static_cast<int>(size * 0.8f), color);
        s->gameObject()->SetActive(false);
        sparks.push_back(s);
    }
    burst->SetSparks(std::move(sparks));
    rt->gameObject()->SetActive(false);
    return burst;
}

// A panel of the reward: an arrow part on the left and the amount on the right, clipped by the
// panel so the parts can slide out of sight.
template <class Panel>
Panel* BuildStatePanel(engine::Transform* parent, const char* name, engine::Color color,
                       std::string_view leftText, std::string_view rightIcon, engine::Text** amount) {
    auto* rt = Art::Fill(name, parent);
    auto* panel = rt->gameObject()->template AddComponent<Panel>();
    // Both parts are placed from the panel's centre: the arrow covers -380 to 40 and the right
    // side 80 to 380, which fits the 800 wide reward box that clips them.
    auto* arrow = Art::Rect("Arrow", rt->transform(), {0.5f, 0.5f}, {-170, 0}, {420, 150});
    Bridge::Localized(Art::Label("Text", arrow->transform(), kMid, {0, 0}, {420, 150}, "", 46, color, true),
                      "starBonus", leftText);
    auto* right = Art::Rect("RightSide", rt->transform(), {0.5f, 0.5f}, {230, 0}, {300, 150});
    auto* t = Art::OutlinedLabel("Amount", right->transform(), kMid, {0, 0}, {300, 150}, "", 64, P::Gold);
    if (!rightIcon.empty())
        Art::Label("Icon", right->transform(), kMid, {-120, 0}, {80, 80}, rightIcon, 56, P::Gold);
    // The amount label is an optional output; pass null when the caller has no use for it.
    if (amount) *amount = t;
    panel->_arrow = arrow;
    panel->_rightSide = right;
    // Capture is called last, when both parts are in place and assigned; keep that order when
    // adding parts.
    panel->Capture();
    return panel;
}

}  // namespace

RewardPopup* BuildRewardPopup(engine::Transform* parent) {
    auto* top = Art::Fill("RewardPopupHost", parent);
    // The component sits on the host, above both the veil and the root that it fades. An Awake
    // that runs at this point finds no canvas group and leaves Init to the end of this function.
    auto* popup = top->gameObject()->AddComponent<RewardPopup>();

    // The veil over the pitch.
    auto* shadow = Art::Fill("Shadow", top->transform());
    auto* veil = shadow->gameObject()->AddComponent<engine::Image>();
    veil->SetColor(Art::Rgb(6, 14, 34, 200));
    popup->_shadowBG = shadow->gameObject();
    // The veil has its own canvas group because the popup fades it separately from the root.
    popup->_shadowBGCanvasGroup = shadow->gameObject()->AddComponent<engine::CanvasGroup>();

    // Named for the harness: "RewardPopup/Panel/HomeButton", "RewardPopup/Panel/Ribbon/Title".
    auto* root = Art::Fill("RewardPopup", top->transform());
    popup->_root = root->gameObject();
    popup->_canvasGroup = root->gameObject()->AddComponent<engine::CanvasGroup>();

    // The balance, top right, inside the safe margin.
    auto* wallet = Art::Panel("Balance", root->transform(), {1.0f, 1.0f}, {-230, -120}, {360, 100},
                              Art::Rgb(8, 18, 40, 200));
    Art::Label("Coin", wallet->transform(), kMid, {-130, 0}, {80, 80}, engine::Icons::Coins, 54, P::Gold);
    auto* balance =
        Art::OutlinedLabel("Value", wallet->transform(), kMid, {30, 0}, {240, 90}, "0", 56, P::White);
    auto* balanceFx = balance->gameObject()->AddComponent<ChangeNumberEffect>();
    balanceFx->textMesh = balance;
    popup->_softCurrencyChangeNumberEffect = balanceFx;

    // The card.
    auto* cardShadow =
        Art::Panel("CardShadow", root->transform(), kMid, {0, 30}, {920, 1240}, Art::Rgb(0, 0, 0, 90));
    cardShadow->SetRaycastTarget(false);
    auto* card = Art::Panel("Panel", root->transform(), kMid, {0, 50}, {900, 1220}, Art::Rgb(24, 46, 92));
    // The offset of -260 is half the height of 520, so the light begins at the card's top edge. It
    // and the shadow are decoration and take no raycasts.
    auto* cardTop = Art::Panel("CardLight", card->transform(), {0.5f, 1.0f}, {0, -260}, {900, 520},
                               Art::Rgb(60, 120, 220, 120), Art::Gradient());
    cardTop->SetRaycastTarget(false);

    // Title ribbon.
    auto* ribbonRim =
        Art::Panel("RibbonRim", card->transform(), {0.5f, 1.0f}, {0, -10}, {700, 150}, P::GoldDark);
    (void)ribbonRim;
    auto* ribbon = Art::Panel("Ribbon", card->transform(), {0.5f, 1.0f}, {0, 0}, {700, 140}, P::Gold);
    auto* level =
        Art::OutlinedLabel("Title", ribbon->transform(), kMid, {0, 4}, {680, 130}, "", 76, P::White);
    // A starting text for level index 0; SetLevelText replaces it when SetData brings the real
    // level.
    Bridge::Localized(level, "level", {}, " 1");
    popup->_levelNumberText = level;
    Bridge::Localized(Art::Label("Complete", card->transform(), {0.5f, 1.0f}, {0, -140}, {800, 90},
                                 Bridge::LocalText("complete"), 60, Art::Rgb(170, 214, 255)),
                      "complete");

    // Five big stars on an arc.
    auto* row = Art::Rect("Stars", card->transform(), {0.5f, 1.0f}, {0, -285}, {820, 220});
    std::vector<UIStar*> stars;
    // Positions and sizes mirror around the middle star. The three arrays and the loop bound must
    // keep the same length, and five matches the star count at which the popup unlocks the reward.
    const float xs[5] = {-300, -150, 0, 150, 300};
    const float ys[5] = {-30, 10, 30, 10, -30};
    const float sizes[5] = {130, 150, 180, 150, 130};
    for (int i = 0; i < 5; ++i) {
        auto* holder = Art::Rect("Star" + std::to_string(i + 1), row->transform(), kMid, {xs[i], ys[i]},
                                 {sizes[i], sizes[i]});
        // Gives tilts of 18, 9, 0, -9 and -18 degrees, so the middle star stands upright and the
        // others fan out from it.
        holder->transform()->SetLocalEulerAngles({0, 0, (2.0f - static_cast<float>(i)) * 9.0f});
        auto* off =
            Art::Label("Off", holder->transform(), kMid, {0, 0}, {sizes[i], sizes[i]}, engine::Icons::Star,
                       static_cast<int>(sizes[i] * 0.8f), Art::Rgb(8, 20, 48, 170));
        auto* on = Art::OutlinedLabel("On", holder->transform(), kMid, {0, 0}, {sizes[i], sizes[i]},
                                      engine::Icons::Star, static_cast<int>(sizes[i] * 0.8f), P::Gold);
        auto* star = holder->gameObject()->AddComponent<UIStar>();
        star->Setup(on, off);
        // The stars start switched off, after Setup has given them both labels; EffectRoutine
        // switches them on by launching their pop.
        star->Deactivate();
        stars.push_back(star);
    }
    auto* starsScale = row->gameObject()->AddComponent<UIStarsScale>();
    // The order of this list is the order in which the stars pop, here from left to right.
    starsScale->SetStars(stars);
    popup->_starsScale = starsScale;

    // The record badge grows in above the score, which moves up to make room.
    auto* record = Art::Panel("Record", card->transform(), {0.5f, 1.0f}, {0, -745}, {520, 110}, P::Red);
    Bridge::Localized(
        Art::OutlinedLabel("RecordText", record->transform(), kMid, {0, 2}, {520, 110}, "", 56, P::White),
        "newRecord", std::string(engine::Icons::Trophy) + "  ");
    // Both references point at the same badge: the popup switches the object on and scales its
    // transform.
    popup->_recordsPanel = record->gameObject();
    popup->_recordsPanelTrm = record->transform();

    // Caption and value are children of this rect, so the record shift moves them together. Its
    // position here is the one Init stores as the resting place.
    auto* scoreRt = Art::Rect("Score", card->transform(), {0.5f, 1.0f}, {0, -690}, {800, 200});
    Bridge::Localized(Art::Label("Caption", scoreRt->transform(), kMid, {0, 70}, {800, 60}, "", 44,
                                 Art::Rgb(170, 214, 255)),
                      "score");
    auto* scoreText =
        Art::OutlinedLabel("Value", scoreRt->transform(), kMid, {0, -20}, {800, 140}, "0", 120, P::White);
    auto* scoreFx = scoreText->gameObject()->AddComponent<ChangeNumberEffect>();
    scoreFx->textMesh = scoreText;
    scoreFx->_useScaleEffect = true;
    // Scales the value only, so the caption keeps its size while the number counts.
    scoreFx->_scaleTr = scoreText->transform();
    popup->_scoreText = scoreText;
    popup->_scoreRT = scoreRt;
    popup->_scoreTextFX = scoreFx;

    // The five-star reward.
    auto* rewardBox =
        Art::Panel("Reward", card->transform(), {0.5f, 0.0f}, {0, 300}, {800, 170}, Art::Rgb(10, 24, 54));
    // The mask does the clipping that the sliding parts of the state panels rely on.
    rewardBox->gameObject()->AddComponent<engine::RectMask2D>();
    auto* rewardPanel = rewardBox->gameObject()->AddComponent<RewardPanel>();
    engine::Text* lockedAmount = nullptr;
    engine::Text* unlockedAmount = nullptr;
    const std::string fiveStars = std::string("5 ") + engine::Icons::Star + "  ";
    auto* locked = BuildStatePanel<RewardLockedPanel>(rewardBox->transform(), "Locked", P::Muted,
                                                      std::string(engine::Icons::Lock) + "  " + fiveStars,
                                                      engine::Icons::Coins, &lockedAmount);
    auto* now = BuildStatePanel<RewardUnlockedNowPanel>(rewardBox->transform(), "UnlockedNow", P::Gold,
                                                        std::string(engine::Icons::Check) + "  " + fiveStars,
                                                        engine::Icons::Coins, &unlockedAmount);
    // This state has a single fixed text with no parts to slide and no amount, so it is built
    // without BuildStatePanel.
    auto* before = Art::Fill("UnlockedPreviously", rewardBox->transform());
    Bridge::Localized(
        Art::Label("Text", before->transform(), kMid, {0, 0}, {780, 150}, "", 46, P::PitchLight),
        "bonusCollected", std::string(engine::Icons::Check) + "  5 " + engine::Icons::Star + "  ");
    auto* previously = before->gameObject()->AddComponent<RewardUnlockedPreviouslyPanel>();
    rewardPanel->_lockedState = locked;
    rewardPanel->_unlockedNowState = now;
    rewardPanel->_unlockedPreviouslyState = previously;
    rewardPanel->_rewardLocked = lockedAmount;
    rewardPanel->_rewardUnlocked = unlockedAmount;
    popup->_rewardPanel = rewardPanel;
    // The popup moves each reward burst under this box and centres it there when it plays.
    popup->_rewardPanelTrm = rewardBox->transform();

    // Buttons: home and retry round, next big and green.
    popup->_menuBtn = Art::RoundButton("HomeButton", card->transform(), {0.5f, 0.0f}, {-300, 130}, 150,
                                       Art::Rgb(64, 110, 200), engine::Icons::Home);
    popup->_retryBtn = Art::RoundButton("RetryButton", card->transform(), {0.5f, 0.0f}, {-120, 130}, 150,
                                        Art::Rgb(64, 110, 200), engine::Icons::Retry);
    popup->_continueBtn =
        Art::PillButton("NextButton", card->transform(), {0.5f, 0.0f}, {180, 130}, {380, 150}, P::Pitch,
                        engine::Icons::Play, Bridge::LocalText("next"), 64);
    Bridge::Localized(popup->_continueBtn->GetComponentInChildren<engine::Text>(), "next",
                      std::string(engine::Icons::Play) + "  ");
    // Placed under the root, not the card, so its corner offset is measured from the popup's top
    // left.
    popup->_shareBtn = Art::RoundButton("ShareButton", root->transform(), {0.0f, 1.0f}, {120, -120}, 110,
                                        Art::Rgb(8, 18, 40, 200), engine::Icons::Share);

    // Swallows touches while the presentation plays.
    auto* blocker = Art::Fill("ClicksBlocker", root->transform());
    // The image is fully transparent; it is there to give touches something to hit. Created last
    // under the root, the blocker lies over the buttons, and it stays inactive until EffectRoutine
    // raises it.
    auto* blockerImg = blocker->gameObject()->AddComponent<engine::Image>();
    blockerImg->SetColor(engine::Color::clear());
    popup->_clicksBlocker = blocker->gameObject();
    blocker->gameObject()->SetActive(false);

    // The factories outlive this function, so they hold a Ref and check it. If the root is gone
    // they return null, and TakeBurst passes that on as no burst.
    engine::Ref<engine::Transform> fxParent(root->transform());
    popup->_fxParams.StarActivatingEffect = [fxParent]() -> UIBurst* {
        auto* p = fxParent.get();
        return p ? MakeBurst(p, P::Gold, 8, 44) : nullptr;
    };
    popup->_fxParams.RewardEffect = [fxParent]() -> UIBurst* {
        auto* p = fxParent.get();
        return p ? MakeBurst(p, Art::Rgb(255, 240, 160), 12, 50) : nullptr;
    };

    // Init needs the finished tree: it attaches the button listeners, stores the score's position
    // and hides both groups. ResetToInitial must follow it, because it moves the score to that
    // stored position.
    popup->Init();
    popup->ResetToInitial();
    return popup;
}

}  // namespace UI::Game
