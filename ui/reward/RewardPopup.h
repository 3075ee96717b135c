#pragma once
// The popup after a won level: the stars pop in one after another while the score counts up, a
// record panel grows in for a new global record, the five-star reward unlocks when five stars are
// earned for the first time, and the balance counts up at the end. Menu, retry and next level each
// act once per showing.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "framework/Subscription.h"
#include "match/LevelCompleteData.h"
#include "ui/RewardPopupSlot.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace GM {
class ScoreManager;
}
namespace UI {
class ChangeNumberEffect;
class UIBurst;
class UIStarsScale;
}  // namespace UI

namespace UI::Game {

class RewardPanel;

struct RewardPopupEffectParameters {
    float StarActivatingDuration = 0.4f;
    engine::Ease StarActivatingEase = engine::Ease::OutBack;
    float StarScoreCountingDelayNormalized = 0.5f;
    float StarScoreCountingDuration = 0.2f;
    float StarActivatingDelay = 0.2f;
    float StarSFXPitchMin = 1.0f;
    float StarSFXPitchMax = 1.4f;
    // Makes a burst for the pool (a star popping in); none: no burst.
    std::function<UIBurst*()> StarActivatingEffect;
    float RewardPanelDelay = 0.2f;
    float RewardCountingDuration = 0.2f;
    float RecordPanelDelay = 0.2f;
    float RecordScaleDuration = 0.4f;
    std::function<UIBurst*()> RewardEffect;
    engine::Vector2 ScoreTextRecordShift{0.0f, 200.0f};
    float LockedShiftOutDuration = 0.2f;
    engine::Ease LockedShiftOutEase = engine::Ease::Linear;
    float NewUnlockedShiftDuration = 0.2f;
    engine::Ease NewUnlockedShiftEase = engine::Ease::OutBounce;
};

class RewardPopup : public RewardPopupSlot {
public:
    // Shows the promotional interstitial, then runs the action (at once when there is none).
    using InterstitialOpener = std::function<void(std::function<void()> action, bool fromOffer)>;

    RewardPopupEffectParameters _fxParams;
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _shadowBG;
    float _fadeDuration = 0.25f;
    engine::Ref<engine::Text> _levelNumberText;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::RectTransform> _scoreRT;
    engine::Ref<ChangeNumberEffect> _scoreTextFX;
    engine::Ref<UIStarsScale> _starsScale;
    engine::Ref<RewardPanel> _rewardPanel;
    engine::Ref<engine::Transform> _rewardPanelTrm;
    engine::Ref<engine::Button> _menuBtn;
    engine::Ref<engine::Button> _retryBtn;
    engine::Ref<engine::Button> _continueBtn;
    engine::Ref<engine::Button> _shareBtn;
    engine::Ref<engine::GameObject> _recordsPanel;
    engine::Ref<engine::Transform> _recordsPanelTrm;
    engine::Ref<ChangeNumberEffect> _softCurrencyChangeNumberEffect;
    engine::Ref<engine::GameObject> _clicksBlocker;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::CanvasGroup> _shadowBGCanvasGroup;
    // The level's score; the match's own when unset.
    engine::Ref<GM::ScoreManager> _scoreManager;

    // The interstitial of the offers; until it is set the actions run directly.
    static void SetInterstitialOpener(InterstitialOpener opener);
    // The three navigation actions (the match flow's next level and restart, the way home); the
    // defaults call the match flow and the interface manager.
    std::function<void()> _nextLevel;
    std::function<void()> _levelRestart;
    std::function<void()> _toMainMenu;

    // Call once the references are set (the scene builder does; Awake does too when they are).
    void Init();
    void SetData(const GM::LevelCompleteData& data) override;
    void Show() override;
    void Hide() override;
    bool IsShowing() const override { return IsShown(); }
    void ResetToInitial();
    void SetLevelText(int64_t levelNumber);
    void OnMenuBtnClick();
    void OnRetryBtnClick();
    void OnContinueBtnClick();
    void OnShareBtn();
    void ToggleShareInteractivity(bool hasConnection);
    void CleanupParticles();

    bool IsPresenting() const { return _effectCoroutine.IsRunning(); }
    bool IsShown() const;
    int BonusStrike() const { return _bonusStrike; }
    const std::string& LastShareLink() const { return _lastShareLink; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine EffectRoutine();
    UIBurst* TakeBurst(std::vector<engine::Ref<UIBurst>>& pool, const std::function<UIBurst*()>& make);
    void FadeGroup(engine::CanvasGroup* group, float to, std::function<void()> onStart,
                   std::function<void()> onComplete);
    void Navigate(const std::function<void()>& action);

    bool _initialized = false;
    engine::Vector2 _initialScoreAnchoredPosition;
    GM::LevelCompleteData _levelCompleteData;
    std::function<void()> _onCGShow, _onShadowCGShow, _onCGHide, _onShadowCGHide;
    int32_t _currentScore = 0;
    int64_t _balance = 0;
    std::vector<engine::Ref<UIBurst>> _fxList;
    std::vector<engine::Ref<UIBurst>> _starBursts, _rewardBursts;
    engine::RoutineHandle _effectCoroutine;
    engine::SequenceHandle _starsSeq, _recordSeq, _rewardSeq, _mainSeq;
    engine::TweenHandle _cgFade, _shadowFade;
    bool _buttonClicked = false;
    int _bonusStrike = 0;
    std::string _lastShareLink;
    SignalsFramework::Subscription _bonusSub, _connectionSub;
};

}  // namespace UI::Game
