/*
 * Runs the reel from opening to payout. Init deals shuffled amounts onto pooled cards, Show makes
 * the screen live, and Spin registers for per-frame updates that slide and wrap the cards until
 * the speed is used up. SpinFinish then eases the nearest card onto the centre line and, when that
 * ends, pays its amount and turns the spin button into a collect button that calls Close. Reset
 * undoes all of this and runs both before dealing and on closing. The manager is told through
 * ActiveNow and the stored timestamp, which together decide when the reel may open again.
 */
#include "meta/dailybonus/DailyBonusUI.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/PoolingExt.h"
#include "framework/UpdateManager.h"
#include "meta/dailybonus/DailyBonusItem.h"
#include "meta/dailybonus/DailyBonusManager.h"
#include "pitch/SoundCues.h"
#include "profile/PlayerProfile.h"
#include "services/Analytics.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "ui/GameUIManager.h"
#include "ui/UIBridge.h"
#include "ui/reward/UIBurst.h"

namespace DailyBonus {

namespace {
// Kept in the runtime's state so that the static IsVisible can answer without a reel instance.
struct ReelState {
    bool visible = false;
};
ReelState& State() {
    return engine::Runtime::Current().State<ReelState>();
}

// The order here does not decide where an amount appears, because Init draws from the list at
// random.
constexpr const char* kSlotKeys[DailyBonusUI::kSlotCount] = {
    RuntimeSettings::SettingsConst::DB_Slot_01, RuntimeSettings::SettingsConst::DB_Slot_02,
    RuntimeSettings::SettingsConst::DB_Slot_03, RuntimeSettings::SettingsConst::DB_Slot_04,
    RuntimeSettings::SettingsConst::DB_Slot_05};

void TrackPopup(Integration::TrackingPopupAction action) {
    Integration::Analytics::TrackPopup({Integration::TrackingPopupName::DailyBonus, action,
                                        Integration::TrackingPopupPlacement::MenuScreen});
}
}  // namespace

bool DailyBonusUI::IsVisible() {
    return State().visible;
}

void DailyBonusUI::Awake() {
    // Both actions are stored because Show and Hide use them twice: once directly, and once as a
    // callback of the fade.
    _rootFadeIn = [this] {
        if (auto* g = _root.get()) {
            g->SetInteractable(true);
            g->SetBlocksRaycasts(true);
        }
    };
    _rootFadeOut = [this] {
        if (auto* g = _root.get()) {
            g->SetInteractable(false);
            g->SetBlocksRaycasts(false);
        }
    };
    // The object stays active while closed; zero alpha and disabled input are what hide it.
    if (auto* g = _root.get()) {
        g->SetAlpha(0.0f);
        _rootFadeOut();
    }
    if (auto* b = _closeBtn.get()) b->onClick.AddListener([this] { Close(); });
}

// The update manager must not keep calling a reel that is disabled, so it is unregistered here and
// again on destruction; the second call does nothing if the spin has already stopped.
void DailyBonusUI::OnDisable() {
    StopSpinUpdates();
}

void DailyBonusUI::OnDestroy() {
    StopSpinUpdates();
    if (State().visible) State().visible = false;
}

// Keeps at most one action on the button. Without the removal, a tap on collect would also start
// another spin. A null action leaves the button without any.
void DailyBonusUI::ReplaceSpinListener(std::function<void()> action) {
    if (auto* b = _spinBtn.get()) {
        b->onClick.RemoveAllListeners();
        if (action) b->onClick.AddListener(std::move(action));
    }
}

// Prepares a fresh round while the screen is still hidden. Cards from an earlier round go back to
// the pool first, so the new ones are the only ones in the list.
void DailyBonusUI::Init() {
    Reset();
    // The opening counter is added so that two openings within the same second still get different
    // seeds.
    _random.Seed(static_cast<std::uint64_t>(DailyBonusManager::Now()) * 0x9E3779B97F4A7C15ULL + ++_opened);
    _spinPower = _random.Range(_minSpinPower, _maxSpinPower);
    _gameSettings = DailyBonusManager::Settings();

    // A previous round leaves the button disabled, and Spin shrinks its holder to zero, so both
    // are put back here.
    if (auto* b = _spinBtn.get()) b->SetInteractable(true);
    if (auto* t = _spinTrm.get()) t->SetLocalScale(engine::Vector3::one());
    if (auto* go = _spinGO.get()) go->SetActive(true);
    SetSpinButton(false);
    ReplaceSpinListener([this] { Spin(); });

    _rewardList.clear();
    for (const char* key : kSlotKeys)
        _rewardList.push_back(_gameSettings ? _gameSettings->GetLong(key) : 0);

    // Each amount is on one card only: more cards than amounts would have nothing to show.
    int amount = _itemAmount;
    if (amount > kSlotCount) {
        engine::Log::Warning("DailyBonusUI: " + std::to_string(_itemAmount) + " cards asked for, " +
                             std::to_string(kSlotCount) + " amounts to show; the reel has " +
                             std::to_string(kSlotCount));
        amount = kSlotCount;
    }
    for (int i = 0; i < amount && !_rewardList.empty(); ++i) {
        // Draws without replacement: the pick must stay below the list's size, and the used amount
        // is erased afterwards, so each slot's amount lands on a single card.
        const int pick = _random.Range(0, static_cast<int>(_rewardList.size()));
        auto* item = _dailyBonusItemTemplate
                         ? Pooling::PoolingExt::Pool<DailyBonusItem>(_dailyBonusItemTemplate)
                         : nullptr;
        // If no card can be had, the reel goes on with those dealt so far; Spin counts the actual
        // list, not the amount asked for.
        if (!item) break;
        item->ParentTo(_parent.get() ? _parent->transform() : transform());
        item->Init({0.0f, _startPosition + _distanceBetweenItem * static_cast<float>(i)},
                   _rewardList[static_cast<size_t>(pick)]);
        _dailyBonusItems.emplace_back(item);
        _rewardList.erase(_rewardList.begin() + pick);
    }
    _rewardList.clear();
    for (auto& p : _pointersRTr)
        if (engine::Transform* t = p.get()) t->SetLocalScale(_pointerMinScale);
}

void DailyBonusUI::SetSpinButton(bool collect) {
    if (auto* t = _spinBtnText.get()) t->SetText(UI::Bridge::LocalText(collect ? "collect" : "spin"));
}

// The timestamp flag starts set, so closing without a spin also uses up this bonus and starts a
// new period.
void DailyBonusUI::Show() {
    _shouldSetTimeStampOnClose = true;
    State().visible = true;
    _fade.Kill();
    if (auto* g = _root.get()) _fade = engine::UITweens::Fade(g, 1.0f, _fadeDuration).OnStart(_rootFadeIn);
    // Called directly as well, so input works from this moment and does not wait for the tween to
    // start.
    if (_rootFadeIn) _rootFadeIn();
    if (DailyBonusManager* m = DailyBonusManager::Instance()) m->ActiveNow = true;
    UI::Bridge::SetBackKey([this] { Close(); });
}

void DailyBonusUI::Hide() {
    State().visible = false;
    // A fade-in still running would pull the alpha the other way, so it is dropped before the
    // fade-out begins.
    _fade.Kill();
    if (auto* g = _root.get())
        _fade = engine::UITweens::Fade(g, 0.0f, _fadeDuration).OnComplete(_rootFadeOut);
    // Taps go through at once: the menu is live again while the reel fades.
    if (_rootFadeOut) _rootFadeOut();
    if (DailyBonusManager* m = DailyBonusManager::Instance()) m->ActiveNow = false;
    if (UI::GameUIManager* ui = UI::GameUIManager::Instance()) ui->SetMainMenuQuitBackButtonCallback();
}

// Serves the close button, the back key and the collect button. The button is disarmed before
// anything else, so a second tap during the fade has no action to run.
void DailyBonusUI::Close() {
    if (auto* b = _spinBtn.get()) b->SetInteractable(false);
    ReplaceSpinListener(nullptr);
    TrackPopup(Integration::TrackingPopupAction::Close);
    Reset();
    Hide();
    // The time has to be stored in the same call in which Hide clears ActiveNow, or the manager's
    // next check would find the bonus still due and reopen the reel. After a payout the flag is
    // already clear and the stored time stays.
    if (_shouldSetTimeStampOnClose) {
        _shouldSetTimeStampOnClose = false;
        DailyBonusManager::SetDailyBonusTimestamp();
    }
}

void DailyBonusUI::Spin() {
    // With the back key cleared and the close button disabled below, the player cannot leave
    // between the start of the spin and the payout.
    UI::Bridge::ClearBackKey();
    if (auto* b = _spinBtn.get()) b->SetInteractable(false);
    _spinBtnTw.Kill();
    if (auto* t = _spinTrm.get())
        _spinBtnTw = engine::Tweens::Scale(t, 0.0f, _spinButtonScaleDuration).SetEase(_spinButtonScaleEase);
    if (auto* b = _closeBtn.get()) b->SetInteractable(false);
    // Card 0 is the highest after dealing, since the spacing is negative, so it is the first one
    // to watch for wrapping.
    _currIndex = 0;
    _prevIndex = 0;
    _count = static_cast<int>(_dailyBonusItems.size());
    if (_count == 0) return;
    TrackPopup(Integration::TrackingPopupAction::Spin);
    Sounds::Cues::BonusReelSpin();
    _spinning = true;
    UpdateSystem::UpdateManager::StartUpdate(this);
}

void DailyBonusUI::StopSpinUpdates() {
    // The flag pairs each StartUpdate with one StopUpdate, which lets Reset, OnDisable and
    // OnDestroy call this freely.
    if (!_spinning) return;
    _spinning = false;
    UpdateSystem::UpdateManager::StopUpdate(this);
}

// Each frame first wraps cards, then lowers the speed, then shifts every card by the same amount
// so the spacing holds. The frame after the speed reaches zero ends the spin.
void DailyBonusUI::OnSystemUpdate(float deltaTime) {
    if (!_spinning) return;
    if (_spinPower <= 0.0f) {
        StopSpinUpdates();
        SpinFinish();
        return;
    }
    // The lowest card goes to the top each time the watched one passes y = 0; a long frame can
    // carry several past it, so every one of them wraps before the reel moves on.
    const float step = std::fabs(_distanceBetweenItem);
    // With five cards and card 0 at -10, card 4 moves to 340 and becomes the watched one. With
    // card 0 at -400, card 4 goes to -50, still too low, so card 3 follows to 300. The guard, 320
    // rounds for five cards, ends the loop even if the spacing is zero and wrapping gains no
    // height.
    for (int guard = 0; guard < _count * 64; ++guard) {
        DailyBonusItem* watched = _dailyBonusItems[static_cast<size_t>(_currIndex)].get();
        if (!watched || watched->AnchoredPos().y > 0.0f) break;
        _prevIndex = _currIndex;
        _currIndex = _currIndex == 0 ? _count - 1 : _currIndex - 1;
        DailyBonusItem* prev = _dailyBonusItems[static_cast<size_t>(_prevIndex)].get();
        DailyBonusItem* next = _dailyBonusItems[static_cast<size_t>(_currIndex)].get();
        if (!prev || !next) break;
        next->SetAnchoredPos({next->AnchoredPos().x, prev->AnchoredPos().y + step});
    }

    // The loss is drawn anew each frame, so the stopping point is not fixed by the starting speed
    // alone. At 3000 with a loss of 1000 and a frame of 0.02 s, the speed falls to 2980 and the
    // cards shift 59.6.
    const float d = _random.Range(_minDeltaSpinPower, _maxDeltaSpinPower);
    _spinPower -= d * deltaTime;
    _thisFrameShift = _spinPower > 0.0f ? _spinPower * deltaTime : 0.0f;
    const float centre = _centerPosition.y;
    bool passed = false;
    for (auto& ref : _dailyBonusItems) {
        DailyBonusItem* item = ref.get();
        if (!item) continue;
        const float before = item->AnchoredPos().y;
        item->Move(_thisFrameShift);
        // Only a downward crossing within this shift counts; wrapping was done before the position
        // was read. Several crossings in one frame give a single tick.
        if (before > centre && item->AnchoredPos().y <= centre) passed = true;
    }
    if (passed) Sounds::Cues::BonusReelTick();
}

bool DailyBonusUI::HasItemInCenter() const {
    for (const auto& ref : _dailyBonusItems)
        if (const DailyBonusItem* item = ref.get())
            if (std::fabs(item->AnchoredPos().y - _centerPosition.y) <= _approximatlyLimit) return true;
    return false;
}

// Picks the card closest to the centre line, with the earlier one in the list winning a tie. The
// amount is decided here, but it is paid only when the settling tween completes.
void DailyBonusUI::SpinFinish() {
    _spinPower = 0.0f;
    DailyBonusItem* winner = nullptr;
    float best = 0.0f;
    for (auto& ref : _dailyBonusItems) {
        DailyBonusItem* item = ref.get();
        if (!item) continue;
        const float distance = std::fabs(item->AnchoredPos().y - _centerPosition.y);
        if (!winner || distance < best) {
            winner = item;
            best = distance;
        }
    }
    if (!winner) return;
    _selectedItem = winner;
    // A winner resting at -600 with the line at -525 gives 75, so the whole reel rises by 75.
    const float offset = _centerPosition.y - winner->AnchoredPos().y;
    // Starting heights are saved so that each tween step sets start plus offset; adding to the
    // current height would pile up the steps. Cards are held by reference and checked, so one that
    // has gone is skipped.
    std::vector<std::pair<engine::Ref<DailyBonusItem>, float>> starts;
    for (auto& ref : _dailyBonusItems)
        if (DailyBonusItem* item = ref.get()) starts.emplace_back(item, item->AnchoredPos().y);
    _settle =
        engine::Tweens::Value(0.0f, offset, 0.5f,
                              [starts](float v) {
                                  for (const auto& [ref, y] : starts)
                                      if (DailyBonusItem* item = ref.get())
                                          item->SetAnchoredPos({item->AnchoredPos().x, y + v});
                              })
            .SetTarget(this)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([this] {
                DailyBonusItem* won = _selectedItem.get();
                if (!won) return;
                if (UI::UIBurst* fx = _visualEffect.get()) {
                    fx->gameObject()->SetActive(true);
                    engine::Vector3 p = fx->transform()->localPosition();
                    fx->transform()->SetLocalPosition({p.x, p.y, -_zPos});
                    fx->Play();
                }
                won->Select();
                _pointerTws.clear();
                for (auto& ref : _pointersRTr)
                    if (engine::Transform* t = ref.get()) {
                        auto tw = engine::Tweens::Scale(t, _pointerMaxScale, _pointerScaleDuration);
                        // An empty curve is not applied, which leaves the tween its default ease.
                        if (_pointerScaleEase.length() > 0) tw.SetEase(_pointerScaleEase);
                        _pointerTws.push_back(tw);
                    }
                const std::int64_t reward = won->Reward();
                PlayerControl::PlayerProfile::AddValue("SoftCurrency", reward);
                Integration::Analytics::TrackDailyBonus(Integration::DailyBonusPlacement::MenuScreen, reward);
                Sounds::Cues::BonusReelPrize();
                if (auto* b = _closeBtn.get()) b->SetInteractable(true);
                if (auto* go = _spinGO.get()) go->SetActive(true);
                // The shrinking tween from Spin must be gone before the holder is set to zero and
                // grown again, or two tweens would scale it at once.
                _spinBtnTw.Kill();
                if (auto* t = _spinTrm.get()) {
                    t->SetLocalScale(engine::Vector3::zero());
                    _spinBtnTw = engine::Tweens::Scale(t, 1.0f, _spinButtonScaleDuration)
                                     .SetEase(_spinButtonScaleEase);
                }
                if (auto* b = _spinBtn.get()) b->SetInteractable(true);
                SetSpinButton(true);
                ReplaceSpinListener([this] { Close(); });
                UI::Bridge::SetBackKey([this] { Close(); });
                // The new period counts from the payout. Clearing the flag keeps Close from
                // storing a later time when the player collects.
                _shouldSetTimeStampOnClose = false;
                DailyBonusManager::SetDailyBonusTimestamp();
            });
}

// Movement is stopped before the cards are released, as both the frame updates and the settling
// tween would otherwise still shift them. Emptying the list afterwards keeps a second call from
// handing the same cards back again.
void DailyBonusUI::Reset() {
    StopSpinUpdates();
    _settle.Kill();
    for (auto& tw : _pointerTws)
        tw.Kill();
    _pointerTws.clear();
    for (auto& ref : _dailyBonusItems)
        if (DailyBonusItem* item = ref.get()) item->Decommission();
    _dailyBonusItems.clear();
    _selectedItem = nullptr;
    if (UI::UIBurst* fx = _visualEffect.get()) fx->Stop();
}

}  // namespace DailyBonus
