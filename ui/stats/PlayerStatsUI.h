#pragma once
// The player's numbers and team name: the balance and the points count up when they grow while
// the menu shows (values that arrive during a level count up when the menu returns), a decrease
// shows at once, and the team name is edited in place and saved when the editing ends, never left
// empty. The leaderboard position shows "---" until a position is known.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/IUpdatable.h"
#include "framework/Signal.h"
#include "ui/GameUIManager.h"

namespace engine {
class Graphic;
class InputField;
class Text;
}  // namespace engine

namespace UI {
class BlinkAnimation;
class ChangeNumberEffect;
}  // namespace UI

namespace UI::Stats {

class PlayerStatsUI : public engine::Component, public UpdateSystem::IUpdatable {
public:
    static constexpr const char* PositionEvent = "request_leaderboard_position";

    float _refreshPositionTimer = 5.0f;
    std::string _cannotUpdatePositionText = "---";
    engine::Ref<ChangeNumberEffect> _currencyChangeEffect;
    engine::Ref<ChangeNumberEffect> _pointsChangeEffect;
    float _currencyEffectDuration = 2.0f;
    bool _currencyEffectHighlight = true;
    float _pointsEffectDuration = 2.0f;
    bool _pointsEffectHighlight = true;
    engine::Ref<engine::Text> _pointsText;
    engine::Ref<engine::Text> _leaderboardPositionText;
    engine::Ref<engine::Text> _softCurrencyText;
    engine::Ref<engine::InputField> _teamNameInputField;

    static SignalsFramework::Signal<std::int64_t>& PositionChanged();
    static SignalsFramework::Signal<std::int64_t>& WeeklyPositionChanged();
    // INT64_MIN: no position.
    static std::int64_t CurrentPosition();
    static std::int64_t CurrentWeeklyPosition();

    void SetSoftCurrencyText(std::int64_t softCurrency, bool playAnimation);
    void SetTotalPointsText(std::int64_t totalPoints, bool playAnimation);
    void SetTeamNameText(const std::string& teamName);
    void OnTeamNameChanged(const std::string& teamName);
    // Gives a profile without a name the default one.
    static void TestNameValidity();
    void DoPositionUpdate(float deltaTime);
    bool IsEditingText() const { return _editingText; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    bool _editingText = false;
    std::int64_t _previousSC = 0, _lastCurrencyUpdate = 0;
    std::int64_t _previousPoints = 0, _lastPointsUpdate = 0;
    GameUIManager::State _gameUIState = GameUIManager::State::MainMenu;
    float _timer = 0.0f;
    bool _started = false;
    engine::ScopedConnection _focusGained, _focusLost, _endEdit, _submit;
};

// Checks a day, month or year typed into a field: a wrong one blinks and empties the field.
class CheckInputField : public engine::Component {
public:
    enum class Type { Day = 0, Month = 1, Year = 2 };

    Type _type = Type::Day;
    int _defaultValue = 1;
    engine::Ref<BlinkAnimation> _blinkAnimation;
    engine::Ref<engine::InputField> _tmpInputField;

    bool IsCorrectValue() const { return _isCorrectValue; }
    Type GetType() const { return _type; }
    engine::InputField* TmpInputField() const { return _tmpInputField.get(); }
    BlinkAnimation* GetBlinkAnimation() const { return _blinkAnimation.get(); }

    // The current year (the clock's by default; tests set it).
    static void SetCurrentYearSource(std::function<int()> year);
    static int CurrentYear();

    void ClearInputField();
    void OnEndEdit(const std::string& value);
    void Start() override;

private:
    bool _isCorrectValue = true;
    engine::ScopedConnection _endEdit;
};

// Shows an image while its field is empty.
class InputFieldChecker : public engine::Component {
public:
    engine::Ref<engine::GameObject> _image;
    engine::Ref<engine::InputField> _inputField;
    void OnValueChanged(const std::string& text);
    void ToggleImage(bool enable);
    void Start() override;

private:
    engine::ScopedConnection _changed;
};

}  // namespace UI::Stats
