/*
 * Shows the player's points, currency, team name and leaderboard position, and holds two helpers
 * for input fields. Profile signals feed the stats: each new number is remembered at once but
 * drawn only on the main menu, and a change of the interface state draws the remembered ones. A
 * number counts up when it has grown since it was last drawn, and is otherwise written directly.
 * Team name edits are cleaned, stored and written back to the field. The helpers check a day,
 * month or year entry and show an image while a field is empty.
 */
#include "ui/stats/PlayerStatsUI.h"

#include <chrono>
#include <climits>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/UpdateManager.h"
#include "profile/PlayerProfile.h"
#include "services/PropConst.h"
#include "ui/ChangeNumberEffect.h"
#include "ui/leaderboards/PlayerPositions.h"
#include "ui/stats/TeamName.h"
#include "ui/widgets/BlinkAnimation.h"

namespace UI::Stats {

using PlayerControl::PlayerProfile;
using RuntimeSettings::PropConst;

namespace {
// The year source that replaces the system clock in CurrentYear, held per engine runtime.
struct StatsState {
    std::function<int()> currentYear;
};
StatsState& S() {
    return engine::Runtime::Current().State<StatsState>();
}

std::string StoredTeamName() {
    return PlayerProfile::GetStringValue(PropConst::TeamName).value_or(std::string());
}

// The effect, when there is one, takes the number in place of the text, so that its own value
// stays in step with what is shown.
void ShowNumber(engine::Text* text, ChangeNumberEffect* effect, std::int64_t value) {
    if (effect)
        effect->Init(value);
    else if (text)
        text->SetText(std::to_string(value));
}
}  // namespace

// The positions are the leaderboard's too: one store for both screens.
SignalsFramework::Signal<std::int64_t>& PlayerStatsUI::PositionChanged() {
    return Leaderboards::PlayerPositions::PositionChanged();
}
SignalsFramework::Signal<std::int64_t>& PlayerStatsUI::WeeklyPositionChanged() {
    return Leaderboards::PlayerPositions::WeeklyPositionChanged();
}
std::int64_t PlayerStatsUI::CurrentPosition() {
    return Leaderboards::PlayerPositions::CurrentPosition();
}
std::int64_t PlayerStatsUI::CurrentWeeklyPosition() {
    return Leaderboards::PlayerPositions::CurrentWeeklyPosition();
}

void PlayerStatsUI::Awake() {
    // Takes the state as it stands, so Start's handlers can test it before any change has been
    // signalled.
    if (GameUIManager* ui = GameUIManager::Instance()) _gameUIState = ui->CurrentState();
    // Values that came in during a level count up once the menu is back.
    GameUIManager::StateChanged()
        .Subscribe([this](const GameUIManager::State& state) {
            _gameUIState = state;
            // A state change can come between Awake and Start, when the remembered values have not
            // yet been read from the profile.
            if (!_started) return;
            // With 100 drawn and 150 received during a level, this counts up to 150. A number
            // already drawn is not greater than the previous one, so it is just written again.
            SetSoftCurrencyText(_lastCurrencyUpdate, true);
            SetTotalPointsText(_lastPointsUpdate, true);
        })
        .AddTo(this);
}

void PlayerStatsUI::Start() {
    _started = true;
    // Both start at the stored total, so the first drawing does not count up from zero.
    _previousPoints = _lastPointsUpdate = PlayerProfile::GetLongValue(PropConst::TotalPoints);
    SetTotalPointsText(_lastPointsUpdate, false);
    PlayerProfile::GetLongPropertySignal(PropConst::TotalPoints)
        .Subscribe([this](const std::int64_t& v) {
            _lastPointsUpdate = v;
            // Away from the main menu the value is only remembered. _previousPoints keeps the last
            // drawn number, which the later count-up is measured against.
            if (_gameUIState == GameUIManager::State::MainMenu) SetTotalPointsText(v, true);
        })
        .AddTo(this);

    _previousSC = _lastCurrencyUpdate = PlayerProfile::GetLongValue(PropConst::SoftCurrency);
    SetSoftCurrencyText(_lastCurrencyUpdate, false);
    PlayerProfile::GetLongPropertySignal(PropConst::SoftCurrency)
        .Subscribe([this](const std::int64_t& v) {
            _lastCurrencyUpdate = v;
            if (_gameUIState == GameUIManager::State::MainMenu) SetSoftCurrencyText(v, true);
        })
        .AddTo(this);

    // Fills in a missing name before the subscription and the first drawing below.
    TestNameValidity();
    PlayerProfile::GetStringPropertySignal(PropConst::TeamName)
        .Subscribe(
            [this](const std::optional<std::string>& v) { SetTeamNameText(v.value_or(std::string())); })
        .AddTo(this);
    if (engine::InputField* field = _teamNameInputField.get()) {
        field->SetCharacterLimit(TeamNameLimit());
        _focusGained = field->onFocusGained.AddListener([this] { _editingText = true; });
        _focusLost = field->onFocusLost.AddListener([this] { _editingText = false; });
        _endEdit = field->onEndEdit.AddListener([this](const std::string& t) { OnTeamNameChanged(t); });
        // A single entry may arrive through both submit and end of edit. OnTeamNameChanged allows
        // for that, since a name equal to the stored one is not written again.
        _submit = field->onSubmit.AddListener([this](const std::string& t) { OnTeamNameChanged(t); });
    }
    SetTeamNameText(StoredTeamName());

    if (auto* t = _leaderboardPositionText.get()) t->SetText(_cannotUpdatePositionText);
    // This is the store shared with the leaderboard, so its other listeners hear this too.
    PositionChanged().Fire(INT64_MIN);
}

void PlayerStatsUI::OnEnable() {
    // Updates are tied to being enabled, so the timer stands still while the component is
    // disabled.
    UpdateSystem::UpdateManager::StartUpdate(this);
}

void PlayerStatsUI::OnDisable() {
    UpdateSystem::UpdateManager::StopUpdate(this);
}

void PlayerStatsUI::OnSystemUpdate(float deltaTime) {
    DoPositionUpdate(deltaTime);
}

void PlayerStatsUI::DoPositionUpdate(float deltaTime) {
    _timer -= deltaTime;
    if (_timer > 0.0f) return;
    if (auto* t = _leaderboardPositionText.get()) t->SetText(_cannotUpdatePositionText);
    // Restarts from the full period instead of adding to what is left, so one very long frame
    // causes one refresh and not several.
    _timer = _refreshPositionTimer;
}

void PlayerStatsUI::SetTotalPointsText(std::int64_t value, bool playAnimation) {
    ChangeNumberEffect* fx = _pointsChangeEffect.get();
    // With 100 drawn before, 150 counts up, while 120 after that is written directly.
    if (playAnimation && value > _previousPoints && fx)
        fx->PlayNumberEffect(value, _pointsEffectDuration, _pointsEffectHighlight);
    else
        ShowNumber(_pointsText.get(), fx, value);
    // Updated on both paths, so the next comparison is with the number last drawn.
    _previousPoints = value;
}

void PlayerStatsUI::SetSoftCurrencyText(std::int64_t value, bool playAnimation) {
    ChangeNumberEffect* fx = _currencyChangeEffect.get();
    // A decrease (spending) is never counted.
    if (playAnimation && value > _previousSC && fx)
        fx->PlayNumberEffect(value, _currencyEffectDuration, _currencyEffectHighlight);
    else
        ShowNumber(_softCurrencyText.get(), fx, value);
    _previousSC = value;
}

void PlayerStatsUI::SetTeamNameText(const std::string& teamName) {
    // The player is typing: a change from elsewhere must not overwrite the field.
    if (_editingText) return;
    engine::InputField* field = _teamNameInputField.get();
    if (!field) return;
    const std::string shown = CleanTeamName(teamName, TeamNameLimit());
    // Set without notifying, so that showing a name does not set off the field's change listeners.
    field->SetTextWithoutNotify(IsBlank(shown) ? kDefaultTeamName : shown);
}

void PlayerStatsUI::OnTeamNameChanged(const std::string& teamName) {
    const int limit = TeamNameLimit();
    std::string name = CleanTeamName(teamName, limit);
    // A blank entry keeps the name there was.
    if (IsBlank(name)) name = CleanTeamName(StoredTeamName(), limit);
    // The last resort, when neither the entry nor the stored name has anything to show.
    if (IsBlank(name)) name = kDefaultTeamName;
    // Stored before the field is deactivated: should that end the edit and call this again, the
    // name already matches and is not stored twice.
    if (name != StoredTeamName()) PlayerProfile::SetStringValue(PropConst::TeamName, name, true);
    // Must be cleared before SetTeamNameText, which returns early while the player is typing.
    _editingText = false;
    if (engine::InputField* field = _teamNameInputField.get())
        if (field->isFocused()) field->DeactivateInputField();
    // The stored name, not the entry: a blank entry shows the name that was kept.
    SetTeamNameText(name);
}

void PlayerStatsUI::TestNameValidity() {
    if (IsBlank(StoredTeamName()))
        PlayerProfile::SetStringValue(PropConst::TeamName, kDefaultTeamName, false);
}

// CheckInputField.

void CheckInputField::SetCurrentYearSource(std::function<int()> year) {
    S().currentYear = std::move(year);
}

int CheckInputField::CurrentYear() {
    // A source that was set wins over the clock.
    if (S().currentYear) return S().currentYear();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 125 means 2025.
    return local.tm_year + 1900;
}

void CheckInputField::Start() {
    if (engine::InputField* f = _tmpInputField.get()) {
        _endEdit = f->onEndEdit.AddListener([this](const std::string& v) { OnEndEdit(v); });
        // The default is filled in without notifying and counts as correct without going through
        // the check.
        f->SetTextWithoutNotify(std::to_string(_defaultValue));
    }
    _isCorrectValue = true;
}

void CheckInputField::ClearInputField() {
    if (engine::InputField* f = _tmpInputField.get()) f->SetTextWithoutNotify("");
}

void CheckInputField::OnEndEdit(const std::string& value) {
    // An empty entry leaves the last verdict as it was: after a wrong value, which empties the
    // field, the field stays incorrect until a valid one is entered.
    if (value.empty()) return;
    // A pasted text or more digits than an int holds is a wrong value, not a failure.
    const std::optional<int> n = ParseInt32(value);
    bool correct = false;
    if (n) {
        // Each field is judged alone, with both ends of its range allowed: 31 passes as a day but
        // fails as a month, and the current year itself still passes.
        switch (_type) {
            case Type::Day:
                correct = *n >= 1 && *n <= 31;
                break;
            case Type::Month:
                correct = *n >= 1 && *n <= 12;
                break;
            case Type::Year:
                correct = *n >= 1900 && *n <= CurrentYear();
                break;
        }
    }
    _isCorrectValue = correct;
    if (correct) return;
    if (BlinkAnimation* b = _blinkAnimation.get()) b->Launch();
    // Clears without notifying, so only the wrong entry is judged and not the clearing.
    ClearInputField();
}

// InputFieldChecker.

void InputFieldChecker::Start() {
    if (engine::InputField* f = _inputField.get()) {
        _changed = f->onValueChanged.AddListener([this](const std::string& t) { OnValueChanged(t); });
        // Called once by hand, so the image fits the text the field already holds before any
        // change.
        OnValueChanged(f->text());
    }
}

void InputFieldChecker::OnValueChanged(const std::string& text) {
    ToggleImage(text.empty());
}

void InputFieldChecker::ToggleImage(bool enable) {
    if (auto* i = _image.get()) i->SetActive(enable);
}

}  // namespace UI::Stats
