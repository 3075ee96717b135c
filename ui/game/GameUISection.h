#pragma once
// The in-game section: the tap area, the header (timer, score, stars), the combo panel, the notices
// and the popups. It listens to the match and drives them; the failure routine shows the short
// notice and then the matching continue offer.
#include <cstdint>

#include "engine/routine/RoutineHandle.h"
#include "framework/Subscription.h"
#include "match/LevelCompleteData.h"
#include "ui/UISection.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace UI {
class ClickableArea;
}

namespace UI::Game {

class LevelTimer;
class ComboPanel;
class LevelStartPopUp;
class LevelFailedPopUp;
class LevelGoalPopUp;
class ContinueOfferPopup;
class HealthEndPopup;
class LevelTimeEndPopup;
class RewardPopupSlot;
class HeaderStars;
class ScoreCounter;

class GameUISection : public UISection {
public:
    struct Parts {
        UI::ClickableArea* ClickableArea = nullptr;
        engine::GameObject* HeaderUI = nullptr;
        ScoreCounter* Score = nullptr;
        LevelTimer* Timer = nullptr;
        RewardPopupSlot* RewardPopup = nullptr;
        HealthEndPopup* HealthEnd = nullptr;
        LevelTimeEndPopup* LevelTimeEnd = nullptr;
        LevelStartPopUp* LevelStart = nullptr;
        LevelFailedPopUp* LevelFailed = nullptr;
        LevelGoalPopUp* LevelGoal = nullptr;
        ComboPanel* Combo = nullptr;
        HeaderStars* Stars = nullptr;
        engine::GameObject* Blocker = nullptr;
        engine::Text* LevelCaption = nullptr;
    };
    // Set by the scene before the first frame; subscribes to the match once set.
    void SetParts(const Parts& parts);
    void SetRewardPopup(RewardPopupSlot* popup);

    UI::ClickableArea* ClickableArea() const;
    RewardPopupSlot* RewardPopup() const;
    HealthEndPopup* HealthEnd() const;
    LevelTimeEndPopup* LevelTimeEnd() const;
    LevelFailedPopUp* LevelFailed() const;
    ComboPanel* Combo() const;
    LevelTimer* Timer() const;
    // True while the failure routine runs (notice then offer).
    bool FailureRoutineRunning() const { return _failureRoutine.IsRunning(); }

    void GoToMainMenu();
    void ActivatePrevStage();
    void ActivateNextStage();
    void ToggleHeaderUI(bool enable);

    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void OnLevelCompleted(const GM::LevelCompleteData& data);
    void OnHealthEnded(std::int64_t levelNumber);
    void OnTimeEnded(std::int64_t levelNumber);
    void StartFailure(std::int64_t levelNumber, bool isMissed);
    engine::Routine WaitForFouldPopUpShowingEndCor(std::int64_t levelNumber, bool isMissed);

    engine::Ref<UI::ClickableArea> _clickableArea;
    engine::Ref<engine::GameObject> _headerUI;
    engine::Ref<ScoreCounter> _score;
    engine::Ref<LevelTimer> _levelTimer;
    engine::Ref<RewardPopupSlot> _rewardPopup;
    engine::Ref<HealthEndPopup> _healthEndPopup;
    engine::Ref<LevelTimeEndPopup> _levelTimeEndPopup;
    engine::Ref<LevelStartPopUp> _levelStartPopUp;
    engine::Ref<LevelFailedPopUp> _levelFailedPopUp;
    engine::Ref<LevelGoalPopUp> _levelGoalPopUp;
    engine::Ref<ComboPanel> _comboPanel;
    engine::Ref<HeaderStars> _starsScale;
    engine::Ref<engine::GameObject> _blocker;
    engine::Ref<engine::Text> _levelCaption;
    engine::RoutineHandle _failureRoutine;
    bool _subscribed = false;
    SignalsFramework::Subscription _levelCompleted;
};

}  // namespace UI::Game
