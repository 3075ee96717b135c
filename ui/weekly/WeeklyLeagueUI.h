#pragma once
// The weekly league popup. When a weekly ranking closes, the player's final position arrives in the
// profile's "lastWeeklyPosition"; the popup notices a new positive value, waits until the player is
// idle on the main menu (no level, no tutorial, no daily bonus), then shows the position and the
// reward that goes with it, and clears the value. The reward is only shown: the backend pays it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "framework/ILateUpdatable.h"
#include "framework/IUpdatable.h"
#include "framework/Subscription.h"
#include "ui/GameUIManager.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace RuntimeSettings {
class GameSettings;
}

namespace UI {
class UIBurst;
}

namespace UI::WeeklyLeague {

class RecordsPanel;

class WeeklyLeagueUI : public engine::Component,
                       public UpdateSystem::IUpdatable,
                       public UpdateSystem::ILateUpdatable {
public:
    static constexpr const char* kLastWeeklyPosition = "lastWeeklyPosition";

    float _fadeDuration = 0.25f;
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _shadowBG;
    // Makes the effect played when the popup opens; the popup keeps the ones it made for reuse.
    std::function<UIBurst*()> _visualEffect;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Text> _positionText;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::CanvasGroup> _shadowBGCanvasGroup;
    engine::Ref<engine::Button> _closeBtn;
    engine::Ref<engine::Button> _shareBtn;
    engine::Ref<RecordsPanel> _records;
    // What else may hold the menu (the scene wires the tutorial and the daily bonus in).
    std::function<bool()> _tutorialRunning;
    std::function<bool()> _dailyBonusVisible;

    // Call once the fields are set: hides the popup and binds its buttons.
    void Bind();
    void Init(std::int64_t position);
    void Show();
    void Hide();
    void OnCloseBtn();
    void CalculateReward(std::int64_t lastWeeklyPosition);
    void SetHeaderText();
    void SetPositionText(std::int64_t position);
    void SetRewardText();
    std::string OnShareBtn();
    // Development: shows the popup for position 1.
    void Test();

    std::int64_t Reward() const { return _reward; }
    bool IsShowing() const { return _showing; }
    bool IsPending() const { return _pending; }

    void OnSystemUpdate(float deltaTime) override;
    void OnSystemLateUpdate(float deltaTime) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool MenuIsBusy() const;
    void SetObjectsActive(bool active);
    void PlayEffect();
    void SetPending(bool pending);

    std::int64_t _prevPos = 0;
    std::int64_t _position = 0;
    GameUIManager::State _currentState = GameUIManager::State::MainMenu;
    RuntimeSettings::GameSettings* _settings = nullptr;
    std::int64_t _reward = 0;
    bool _pending = false;
    bool _showing = false;
    bool _updating = false;
    engine::TweenHandle _fade, _shadowFade;
    std::vector<engine::Ref<UIBurst>> _effects;
    SignalsFramework::Subscription _stateSub;
};

// Two record values, all-time and weekly, in a panel that opens sideways.
class RecordsPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Transform> _rt;
    float _fadeDuration = 0.15f;
    engine::Ref<engine::Text> _allTimeRecordText;
    engine::Ref<engine::Text> _weeklyRecordText;
    std::string _allTimePattern = "All-Time: {0}";
    std::string _weeklyPattern = "Weekly: {0}";

    void Init(std::int64_t allTimeScore, std::int64_t weeklyScore);
    void SetAllTimeText(std::int64_t value);
    void SetWeeklyText(std::int64_t value);
    void Show();
    void Hide();

private:
    engine::TweenHandle _scale;
};

}  // namespace UI::WeeklyLeague
