/*
 * Drives the popup from a level result to the tap that leaves it. SetData has to come before Show:
 * it stores the result, resets the visuals and starts EffectRoutine, which reads the balance and
 * waits out the fade that Show begins. The routine then plays tween sequences for stars, record
 * and reward, and holds back taps and the back key until the main one ends. A navigation tap goes
 * through Hide, which stops what is still running, and Navigate, which decides how the chosen
 * action is run.
 */
#include "ui/reward/RewardPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Connectivity.h"
#include "framework/Hub.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "pitch/SoundCues.h"
#include "profile/PlayerProfile.h"
#include "ui/ChangeNumberEffect.h"
#include "ui/UIBridge.h"
#include "ui/UIStarsScale.h"
#include "ui/game/InterstitialAdPopUp.h"
#include "ui/reward/RewardPanel.h"
#include "ui/reward/UIBurst.h"

namespace UI::Game {

using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {
struct OpenerState {
    RewardPopup::InterstitialOpener opener;
};
// The opener lives in the current Runtime's state, not in a popup, so one setting serves every
// popup of that runtime.
OpenerState& Opener() {
    return engine::Runtime::Current().State<OpenerState>();
}
}  // namespace

void RewardPopup::SetInterstitialOpener(InterstitialOpener opener) {
    Opener().opener = std::move(opener);
}

// The layout adds this component before it assigns the references, so Init is skipped while the
// canvas group is unset. Running it too early would set _initialized and leave the buttons without
// listeners.
void RewardPopup::Awake() {
    if (_canvasGroup) Init();
}

void RewardPopup::Init() {
    // SetData and Show call Init every time; the flag keeps them from adding a second set of
    // listeners and subscriptions.
    if (_initialized) return;
    _initialized = true;
    _bonusSub = Data::Hub::AddBonusStrike().Subscribe([this](const int& v) { _bonusStrike = v; });
    _bonusSub.AddTo(this);
    ToggleShareInteractivity(Utility::Connectivity::HasConnection());
    _connectionSub = Utility::Connectivity::ConnectionStateChanged().Subscribe(
        [this](const bool& c) { ToggleShareInteractivity(c); });
    _connectionSub.AddTo(this);

    // A level that starts while the popup shows (the match flow going straight on) takes it away
    // at once, so the new level's taps reach the pitch.
    GM::GameManager::PreLevelStarted()
        .Subscribe([this] {
            // IsShown stays true during a fade-out, since interactable is cleared only when that
            // fade completes, so a popup already on its way out is also cut short here.
            if (!IsShown()) return;
            Hide();
            // Hide has just started two fades that would run the hide callbacks on completion.
            // Killing them drops that, so alpha and callbacks are applied by hand; otherwise the
            // groups would keep blocking raycasts and _buttonClicked would stay set.
            if (_cgFade.IsActive()) _cgFade.Kill();
            if (_shadowFade.IsActive()) _shadowFade.Kill();
            for (auto* g : {_canvasGroup.get(), _shadowBGCanvasGroup.get()})
                if (g) g->SetAlpha(0.0f);
            if (_onCGHide) _onCGHide();
            if (_onShadowCGHide) _onShadowCGHide();
        })
        .AddTo(this);

    // Defaults fill only unset actions. An action assigned after Init works too, because the click
    // handlers read the members at the time of the tap.
    if (!_nextLevel) _nextLevel = [] { GM::GameManager::LoadNextLevel(); };
    if (!_levelRestart)
        _levelRestart = [] {
            if (auto* gm = GM::GameManager::Instance()) gm->Restart();
        };
    if (!_toMainMenu) _toMainMenu = [] { Bridge::GoToMainMenu(); };

    _onCGShow = [this] {
        if (auto* g = _canvasGroup.get()) {
            g->SetInteractable(true);
            g->SetBlocksRaycasts(true);
        }
    };
    _onShadowCGShow = [this] {
        if (auto* g = _shadowBGCanvasGroup.get()) {
            g->SetInteractable(true);
            g->SetBlocksRaycasts(true);
        }
    };
    _onCGHide = [this] {
        if (auto* g = _canvasGroup.get()) {
            g->SetInteractable(false);
            g->SetBlocksRaycasts(false);
        }
        // Navigation clicks are accepted again only when the fade-out has finished, so a second
        // tap during the fade does nothing.
        _buttonClicked = false;
    };
    _onShadowCGHide = [this] {
        if (auto* g = _shadowBGCanvasGroup.get()) {
            g->SetInteractable(false);
            g->SetBlocksRaycasts(false);
        }
    };
    if (auto* b = _menuBtn.get()) b->onClick.AddListener([this] { OnMenuBtnClick(); });
    if (auto* b = _retryBtn.get()) b->onClick.AddListener([this] { OnRetryBtnClick(); });
    if (auto* b = _continueBtn.get()) b->onClick.AddListener([this] { OnContinueBtnClick(); });
    if (auto* b = _shareBtn.get()) b->onClick.AddListener([this] { OnShareBtn(); });
    // Captured once, before a record has shifted the score, so the layout must be in place before
    // Init.
    if (auto* s = _scoreRT.get()) _initialScoreAnchoredPosition = s->anchoredPosition();
    // Hidden until shown.
    for (auto* g : {_canvasGroup.get(), _shadowBGCanvasGroup.get()}) {
        if (!g) continue;
        g->SetAlpha(0.0f);
        g->SetInteractable(false);
        g->SetBlocksRaycasts(false);
    }
}

bool RewardPopup::IsShown() const {
    auto* g = _canvasGroup.get();
    return g && g->alpha() > 0.0f && g->interactable();
}

void RewardPopup::ResetToInitial() {
    if (auto* stars = _starsScale.get())
        for (auto& s : stars->Stars())
            if (s) s->Deactivate();
    if (auto* t = _recordsPanelTrm.get()) t->SetLocalScale({1.0f, 0.0f, 1.0f});
    if (auto* r = _recordsPanel.get()) r->SetActive(false);
    // The record shift is relative: without this reset, each new record would leave the score
    // another 200 units higher with the default shift.
    if (auto* s = _scoreRT.get()) s->SetAnchoredPosition(_initialScoreAnchoredPosition);
}

// Level numbers count from zero here, so 0 is shown as 1.
void RewardPopup::SetLevelText(int64_t levelNumber) {
    if (auto* t = _levelNumberText.get())
        Bridge::Localized(t, "level", {}, " " + std::to_string(levelNumber + 1));
}

void RewardPopup::SetData(const GM::LevelCompleteData& data) {
    Init();
    _levelCompleteData = data;
    ResetToInitial();
    SetLevelText(data.LevelNumber);
    if (auto* p = _rewardPanel.get()) p->SetReward(data.LevelReward);
    if (_effectCoroutine.IsRunning()) _effectCoroutine.Stop();
    // Runs at once up to its first wait: the balance is read before Show pays the bonus.
    _effectCoroutine = engine::Routines::Start(this, EffectRoutine());
    if (auto* p = _rewardPanel.get()) {
        // The earlier result wins over the current star count: five stars again, or only three
        // this time, both give UnlockedPreviously. UnlockedNow uses the same test as firstFive in
        // EffectRoutine, so the shift animation and the state agree.
        if (data.IsEarlierMaxStars)
            p->SetState(RewardState::UnlockedPreviously);
        else if (data.StarsAmount >= 5)
            p->SetState(RewardState::UnlockedNow);
        else
            p->SetState(RewardState::Locked);
    }
}

// Each of the two groups has one fade slot, and a new fade replaces the one in it. A Show during a
// fade-out is thus not undone by the old fade's hide callback. The tween reads the current alpha,
// so reversing midway doesn't jump.
void RewardPopup::FadeGroup(engine::CanvasGroup* group, float to, std::function<void()> onStart,
                            std::function<void()> onComplete) {
    if (!group) return;
    auto tw = Tweens::To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, to,
                         _fadeDuration)
                  .SetTarget(group)
                  .SetUpdate(true);
    if (onStart) tw.OnStart(std::move(onStart));
    if (onComplete) tw.OnComplete(std::move(onComplete));
    if (group == _canvasGroup.get()) {
        if (_cgFade.IsActive()) _cgFade.Kill();
        _cgFade = tw;
    } else {
        if (_shadowFade.IsActive()) _shadowFade.Kill();
        _shadowFade = tw;
    }
}

void RewardPopup::Show() {
    Init();
    if (auto* r = _root.get()) r->SetActive(true);
    if (auto* s = _shadowBG.get()) s->SetActive(true);
    Data::Hub::AddCoins().Fire();
    FadeGroup(_canvasGroup.get(), 1.0f, _onCGShow, nullptr);
    FadeGroup(_shadowBGCanvasGroup.get(), 1.0f, _onShadowCGShow, nullptr);
    // A zero-length fade has no start to wait for.
    if (_fadeDuration <= 0.0f) {
        _onCGShow();
        _onShadowCGShow();
    }
}

// Stopping the routine skips its closing steps, so the clicks blocker is lowered here. The
// sequences run apart from the routine and are killed separately. The root and shadow objects stay
// active; alpha and the group flags do the hiding.
void RewardPopup::Hide() {
    if (_effectCoroutine.IsRunning()) _effectCoroutine.Stop();
    for (auto* s : {&_starsSeq, &_recordSeq, &_rewardSeq, &_mainSeq})
        if (s->IsActive()) s->Kill();
    CleanupParticles();
    if (auto* b = _clicksBlocker.get()) b->SetActive(false);
    FadeGroup(_canvasGroup.get(), 0.0f, nullptr, _onCGHide);
    FadeGroup(_shadowBGCanvasGroup.get(), 0.0f, nullptr, _onShadowCGHide);
}

// A burst is free when it is neither playing nor active, so the pool grows only when it has no
// free one. The result is null when there is no factory or it makes nothing, and callers then skip
// the effect.
UIBurst* RewardPopup::TakeBurst(std::vector<engine::Ref<UIBurst>>& pool,
                                const std::function<UIBurst*()>& make) {
    for (auto& b : pool)
        if (b && !b->IsPlaying() && !b->gameObject()->activeSelf()) return b.get();
    if (!make) return nullptr;
    UIBurst* b = make();
    if (b) pool.emplace_back(b);
    return b;
}

void RewardPopup::CleanupParticles() {
    for (auto& b : _fxList)
        if (auto* burst = b.get()) {
            burst->Stop();
            burst->gameObject()->SetActive(false);
        }
    // Only the list of played bursts is emptied; the pools keep their references, and the
    // deactivated bursts can be handed out again.
    _fxList.clear();
}

engine::Routine RewardPopup::EffectRoutine() {
    const GM::LevelCompleteData data = _levelCompleteData;
    const int stars = data.StarsAmount;
    const bool record = data.IsGlobalRecord;
    const bool firstFive = stars >= 5 && !data.IsEarlierMaxStars;
    if (auto* b = _clicksBlocker.get()) b->SetActive(true);
    Bridge::ClearBackKey();

    _balance = PlayerControl::PlayerProfile::GetLongValue("SoftCurrency");
    // On a first five-star result the counter starts below the balance by the reward: with a
    // balance of 500 and a reward of 100 it starts at 400 and later counts to 500 plus the bonus.
    if (auto* fx = _softCurrencyChangeNumberEffect.get())
        fx->Init(stars == 5 && !data.IsEarlierMaxStars ? _balance - data.LevelReward : _balance);
    GM::ScoreManager* score = _scoreManager.get();
    if (!score)
        if (auto* gm = GM::GameManager::Instance()) score = gm->ScoreManager();
    _currentScore = score ? score->MainScore() : 0;
    if (auto* fx = _scoreTextFX.get()) fx->Init(_currentScore);

    co_await engine::WaitForSeconds(_fadeDuration);
    co_await engine::WaitForSeconds(_fxParams.StarActivatingDelay);

    const auto& p = _fxParams;
    const int scoreForStar = score ? score->ScoreForStar() : 0;
    UIStarsScale* row = _starsScale.get();
    _starsSeq = Tweens::Sequence().SetTarget(this);
    const int shown = row ? std::min<int>(stars, static_cast<int>(row->Stars().size())) : 0;
    // All star points are added before a pop plays, so the stars' counts share one target: 300
    // plus three stars at 100 gives 600 for each, before the bonus.
    for (int i = 0; i < stars; ++i)
        _currentScore += scoreForStar;
    for (int i = 0; i < shown; ++i) {
        UIStar* star = row->Stars()[static_cast<size_t>(i)].get();
        if (!star) continue;
        auto pop = star->LaunchActivatingEffect(p.StarActivatingDuration, p.StarActivatingEase);
        // OnUpdate runs repeatedly, so this flag lets the count start once per star, by default
        // past the halfway point: 0.2 seconds into a 0.4 second pop. It is shared so that copies
        // of the callback see the same value.
        auto counted = std::make_shared<bool>(false);
        pop.OnUpdate([this, pop, counted] {
            if (*counted || pop.ElapsedPercentage() <= _fxParams.StarScoreCountingDelayNormalized) return;
            *counted = true;
            if (auto* fx = _scoreTextFX.get())
                fx->PlayNumberEffect(_currentScore + _bonusStrike, _fxParams.StarScoreCountingDuration,
                                     false);
        });
        // With the default timings the pops overlap: five stars start at 0, 0.2, 0.4, 0.6 and 0.8
        // seconds, each lasting 0.4.
        const float at = static_cast<float>(i) * p.StarActivatingDelay;
        if (i > 0) _starsSeq.Insert(at, pop);
        engine::Ref<UIStar> starRef(star);
        _starsSeq.InsertCallback(at, [this, starRef, i, shown] {
            UIStar* s = starRef.get();
            if (!s) return;
            Sounds::Cues::CounterStar(i, shown);
            if (UIBurst* b = TakeBurst(_starBursts, _fxParams.StarActivatingEffect)) {
                b->transform()->SetPosition(s->transform()->position() + s->transform()->forward() * 10.0f);
                b->Play();
                _fxList.emplace_back(b);
            }
        });
    }
    // The stars' sequence needs something to play for star 0's burst at time 0.
    _starsSeq.AppendInterval(0.0f);

    // Record and reward are both inserted at 0 and play side by side. The stars' sequence is not
    // added, so the wait below doesn't include it.
    _mainSeq = Tweens::Sequence().SetTarget(this);
    if (record) {
        if (auto* r = _recordsPanel.get()) r->SetActive(true);
        _recordSeq = Tweens::Sequence().SetTarget(this);
        _recordSeq.AppendInterval(p.RecordPanelDelay);
        _recordSeq.AppendCallback([] { Sounds::Cues::Record(); });
        if (auto* t = _recordsPanelTrm.get())
            _recordSeq.Append(Tweens::Scale(t, Vector3::one(), p.RecordScaleDuration));
        if (auto* s = _scoreRT.get()) {
            auto move = Tweens::To([s] { return s->anchoredPosition(); },
                                   [s](Vector2 v) { s->SetAnchoredPosition(v); }, p.ScoreTextRecordShift,
                                   p.RecordScaleDuration)
                            .SetRelative()
                            .SetTarget(s);
            // Join runs the score's move together with the panel's growth. With no panel there is
            // no growth to join, so the move is appended after the delay.
            if (_recordsPanelTrm)
                _recordSeq.Join(move);
            else
                _recordSeq.Append(move);
        }
        _mainSeq.Insert(0.0f, _recordSeq);
    }
    if (firstFive) {
        _rewardSeq = Tweens::Sequence().SetTarget(this);
        _rewardSeq.AppendInterval(p.RewardPanelDelay);
        _rewardSeq.AppendCallback([this] {
            if (UIBurst* b = TakeBurst(_rewardBursts, _fxParams.RewardEffect)) {
                if (auto* t = _rewardPanelTrm.get()) b->transform()->SetParent(t, false);
                b->transform()->SetLocalPosition(Vector3::zero());
                b->Play();
                _fxList.emplace_back(b);
            }
        });
        if (auto* panel = _rewardPanel.get()) {
            if (auto* locked = panel->LockedState())
                _rewardSeq.Append(
                    locked->LaunchShiftEffect(0.0f, p.LockedShiftOutDuration, p.LockedShiftOutEase));
            if (auto* now = panel->UnlockedNowState())
                _rewardSeq.Append(
                    now->LaunchShiftEffect(1.0f, p.NewUnlockedShiftDuration, p.NewUnlockedShiftEase));
        }
        _mainSeq.Insert(0.0f, _rewardSeq);
    }
    // Without a record or a first five stars the sequence would be empty; the zero interval gives
    // it something to play.
    _mainSeq.AppendInterval(0.0f);
    co_await _mainSeq;

    if (auto* b = _clicksBlocker.get()) b->SetActive(false);
    Bridge::SetBackKey([this] { OnMenuBtnClick(); });
    if (auto* fx = _softCurrencyChangeNumberEffect.get())
        fx->PlayNumberEffect(_balance + _bonusStrike, p.RewardCountingDuration, false);
}

// Exactly one path is taken. The opener or the signal's receivers get the action handed over and
// are left to run it; only without both is it called here.
void RewardPopup::Navigate(const std::function<void()>& action) {
    auto& opener = Opener().opener;
    auto& interstitial = InterstitialAdPopUp::Open();
    if (opener)
        opener(action, false);
    else if (interstitial.ReceiverCount() > 0)
        interstitial.Fire(action, false);
    else if (action)
        action();  // no interstitial in this scene: go straight on
}

void RewardPopup::OnMenuBtnClick() {
    if (_buttonClicked) return;
    _buttonClicked = true;
    Hide();
    Navigate(_toMainMenu);
}

void RewardPopup::OnRetryBtnClick() {
    if (_buttonClicked) return;
    _buttonClicked = true;
    Hide();
    Navigate(_levelRestart);
    if (auto* profile = PlayerControl::PlayerProfile::Instance())
        profile->SetLevelCountValue(profile->LevelCount() + 1);
}

void RewardPopup::OnContinueBtnClick() {
    if (_buttonClicked) return;
    _buttonClicked = true;
    Hide();
    Navigate(_nextLevel);
}

void RewardPopup::OnShareBtn() {
    // What sharing does with the link is up to the platform; the link is formed and kept.
    _lastShareLink = Bridge::ShareLink();
    engine::Log::Info("Share link: " + _lastShareLink);
}

void RewardPopup::ToggleShareInteractivity(bool hasConnection) {
    if (auto* b = _shareBtn.get()) b->SetInteractable(hasConnection);
}

void RewardPopup::OnDestroy() {
    // The sequences' callbacks capture this, so they must not outlive the component.
    for (auto* s : {&_starsSeq, &_recordSeq, &_rewardSeq, &_mainSeq})
        if (s->IsActive()) s->Kill();
}

}  // namespace UI::Game
