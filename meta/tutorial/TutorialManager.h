#pragma once
// The guided first level. A player who has not finished it is shown level 1 on the map with
// nothing else to touch; in the level the game runs for a set time after each passer is ready,
// then freezes under a dark mask with holes over the passer and the receiver, a tip and a pulsing
// hand, and the next tap makes the pass. The shot is taught the same way; the goal completes it.
//
// It follows the match's own stage, so a failed pass that replays the stage, a restart and going
// home all keep it in step: home starts it over from the map, and nothing is left blocked.
#include <cstdint>
#include <memory>
#include <vector>

#include "content/LevelConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "framework/Signal.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
namespace UI {
class ClickableArea;
namespace Scrolls {
class LevelScrollManager;
}
}  // namespace UI
namespace DailyBonus {
class DailyBonusManager;
}

namespace Tutorial {

class MaskHole;
class TapBlocker;
class TutorialHand;
class TutorialMask;

class TutorialManager : public engine::Component {
public:
    struct TutorialParameters {
        // Offset of the hand from the first level's cell on the map.
        engine::Vector2 MainMenuHandAnchoredPosition;
        std::vector<float> PassZonesDisplayDurations;
        std::vector<engine::Vector2> TutorialHandAnchoredPositions;
        float ShotArrowDisplayDuration = 1.5f;
        engine::Vector2 ShotHandAnchoredPosition;
        engine::Vector2 Footballer1MaskHoleShift;
        engine::Vector2 Footballer2MaskHoleShift;
        engine::Vector2 GoalMaskHoleShift;
        engine::Ref<engine::GameObject> StartLevelTip;
        engine::Ref<engine::GameObject> PassTip;
        engine::Ref<engine::GameObject> ShotTip;
        engine::Ref<engine::GameObject> MainMenuMask;
        engine::Ref<MaskHole> MainMenuMaskHole;
        engine::Ref<engine::GameObject> InGameMask;
        engine::Ref<TapBlocker> InGameTapBlocker;
        engine::Ref<MaskHole> Footballer1MaskHole;
        engine::Ref<MaskHole> Footballer2MaskHole;
        engine::Ref<MaskHole> GoalMaskHole;
        engine::Ref<TutorialHand> Hand;
        engine::Ref<TutorialHand> MenuHand;
        engine::Ref<UI::ClickableArea> ClickableArea;
        engine::Ref<UI::Scrolls::LevelScrollManager> Scroll;
        engine::Ref<DailyBonus::DailyBonusManager> DailyBonusManager;
    };

    TutorialParameters _pars;

    // True from the start of the tutorial until its end.
    static bool Running();
    static bool TutorialShouldStarted();
    // Development runs that start a level of their own choosing (--level, --screen) leave the
    // tutorial out for this run; the profile is not touched.
    static void SkipForThisRun(bool skip = true);
    static TutorialManager* Instance();

    void OnMainMenu_LevelButtonClick(const std::shared_ptr<const Configs::LevelConfig>& levelConfig,
                                     std::int64_t index);
    void ActivateMainMenuMask(bool value);
    void ActivateGameFlowStageMasks();
    void ActivateGameFlowStageShotOnGoalMasks();
    void DeactivateGameFlowStageMasks();
    void DeactivateGameFlowStageShotOnGoalMasks();
    void ForbidTaps(std::function<void()> specificOnClickAction);
    void AllowAllTaps();
    void PauseTime();
    void UnpauseTime();
    void CompleteTutorial();

    // What the flow is doing, for tests.
    enum class Step { Idle = 0, MainMenu, Level, Frozen, Done };
    Step CurrentStep() const { return _step; }
    bool TimePaused() const { return _paused; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    engine::Routine TutorialFlow();
    engine::Routine Freeze(bool shot, float displayDuration, engine::Vector2 handPosition);
    void ShowMainMenuStep();
    void LeaveMainMenuStep();
    void HideInGame();
    void Finish(bool completed);
    void SubscribeToMatch();
    void PlaceMenuHole();
    static void SetRunning(bool value);

    int _levelGameFlowStagesCount = 0;
    Step _step = Step::Idle;
    bool _paused = false;
    bool _levelClicked = false;
    bool _passAiming = false;
    bool _shotAiming = false;
    bool _goal = false;
    bool _wentHome = false;
    bool _tapDone = false;
    engine::Connection _levelClickConnection;
    engine::Ref<engine::Component> _matchSubscribed;
    SignalsFramework::Subscription _homeSub;
    engine::RoutineHandle _flow;
};

}  // namespace Tutorial
