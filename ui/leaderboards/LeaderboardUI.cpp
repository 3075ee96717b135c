/*
 * Runs the leaderboard screen: opening it, loading two rankings, switching tabs and feeding the
 * recycling list. The show signal leads to OpenLeaderboard(), which either goes on to DoOpen() or
 * starts a login whose failure is passed to the hub. DoOpen() shows the root, marks the rankings
 * as fetching and asks the source; answers come back through OnRankingReceived(), which stores
 * each and redraws only the selected one. The list gets its rows through the cell methods, which
 * read the vector of `_leaderboardSelection`. Fields must be set before Init(), since it skips
 * those that are null.
 */
#include "ui/leaderboards/LeaderboardUI.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleUI.h"
#include "engine/ui/UITweens.h"
#include "framework/Hub.h"
#include "pitch/SoundCues.h"
#include "profile/PlayerProfile.h"
#include "services/Analytics.h"
#include "services/NativeLogin.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "services/SettingsRemoteAdapter.h"
#include "ui/GameUIManager.h"
#include "ui/PhysicalBackButton.h"
#include "ui/leaderboards/LeaderboardItem.h"
#include "ui/leaderboards/LeaderboardSource.h"
#include "ui/leaderboards/PlayerPositions.h"

namespace UI::Leaderboards {

namespace {

// Kept in the runtime's state, so the signals can be fired without a pointer to the screen, and
// each runtime has its own pair.
struct Signals {
    SignalsFramework::Signal<> show;
    SignalsFramework::Signal<> hide;
};

void TrackAction(Integration::TrackingPopupAction action) {
    Integration::Analytics::TrackPopup({Integration::TrackingPopupName::Leaderboard, action,
                                        Integration::TrackingPopupPlacement::MenuScreen});
}

}  // namespace

SignalsFramework::Signal<>& LeaderboardUI::ShowUI() {
    return engine::Runtime::Current().State<Signals>().show;
}

SignalsFramework::Signal<>& LeaderboardUI::HideUI() {
    return engine::Runtime::Current().State<Signals>().hide;
}

const std::vector<LeaderboardData>& LeaderboardUI::CurrentDataSource() const {
    return _leaderboardSelection == LeaderboardSelection::Weekly ? _weeklyData : _globalData;
}

bool& LeaderboardUI::Fetching(LeaderboardSelection selection) {
    return selection == LeaderboardSelection::Weekly ? _isFetchingWeekly : _isFetchingGlobal;
}

bool LeaderboardUI::IsFetching(LeaderboardSelection selection) const {
    return selection == LeaderboardSelection::Weekly ? _isFetchingWeekly : _isFetchingGlobal;
}

bool LeaderboardUI::IsLoadingOverlayShown() const {
    engine::GameObject* overlay = _loadingOverlay.get();
    return overlay && overlay->activeSelf();
}

void LeaderboardUI::SetPinnedPoints(LeaderboardItem* item, std::int64_t points) {
    if (item) item->SetPoints(std::to_string(points));
}

void LeaderboardUI::Init() {
    if (_initialized) return;
    // The guard matters because Start() calls this again: a second pass would double each
    // subscription and toggle listener.
    _initialized = true;
    if (engine::RecyclingListView* list = _scroller.get())
        if (engine::ScrollRect* scroll = list->scrollRect(); scroll && scroll->content())
            _content = scroll->content()->gameObject();

    // Hidden until opened.
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }

    _leaderboardSelection = LeaderboardSelection::Global;
    if (LeaderboardItem* g = _currentPlayerGlobalItem.get()) g->Show();
    if (LeaderboardItem* w = _currentPlayerWeeklyItem.get()) w->Hide();

    // The pinned rows follow the player's positions, name and points.
    const std::string me = LeaderboardSource::Current().CurrentPlayerId();
    // The same id goes into the row twice, so the two match even before a login, when the source
    // has none to give.
    const std::string pinnedId = me.empty() ? std::string("player") : me;
    auto pin = [&](LeaderboardItem* item, std::int64_t position, const char* pointsKey) {
        if (!item) return;
        item->SetData(position, {}, std::to_string(PlayerControl::PlayerProfile::GetLongValue(pointsKey)), {},
                      pinnedId, pinnedId);
    };
    pin(_currentPlayerGlobalItem.get(), PlayerPositions::CurrentPosition(), "Points");
    pin(_currentPlayerWeeklyItem.get(), PlayerPositions::CurrentWeeklyPosition(), "PointsWeekly");
    // Handlers hold this reference rather than `this` and check it on each call, so one that fires
    // after the screen is gone does nothing to it.
    engine::Ref<LeaderboardUI> self = this;
    _subs.push_back(PlayerPositions::PositionChanged().Subscribe([self](const std::int64_t& p) {
        if (auto* ui = self.get())
            if (LeaderboardItem* item = ui->_currentPlayerGlobalItem.get()) item->SetPosition(p);
    }));
    _subs.push_back(PlayerPositions::WeeklyPositionChanged().Subscribe([self](const std::int64_t& p) {
        if (auto* ui = self.get())
            if (LeaderboardItem* item = ui->_currentPlayerWeeklyItem.get()) item->SetPosition(p);
    }));
    _subs.push_back(PlayerControl::PlayerProfile::GetLongPropertySignal("Points").Subscribe(
        [self](const std::int64_t& v) {
            if (auto* ui = self.get()) ui->SetPinnedPoints(ui->_currentPlayerGlobalItem.get(), v);
        }));
    _subs.push_back(PlayerControl::PlayerProfile::GetLongPropertySignal("PointsWeekly")
                        .Subscribe([self](const std::int64_t& v) {
                            if (auto* ui = self.get())
                                ui->SetPinnedPoints(ui->_currentPlayerWeeklyItem.get(), v);
                        }));

    _subs.push_back(ShowUI().Subscribe([self] {
        if (auto* ui = self.get()) ui->OpenLeaderboard();
    }));
    _subs.push_back(HideUI().Subscribe([self] {
        if (auto* ui = self.get()) ui->Hide();
    }));

    auto follow = [&](engine::ToggleUI* toggle, LeaderboardSelection selection) {
        if (!toggle) return;
        _toggleSubs.emplace_back(toggle->ValueChanged.AddListener([self, selection](bool isOn) {
            if (auto* ui = self.get()) ui->SetSelectionTo(isOn, selection);
        }));
    };
    follow(_globalToggle.get(), LeaderboardSelection::Global);
    follow(_weeklyToggle.get(), LeaderboardSelection::Weekly);
    // The selection is already Global, so the listener bound just above returns early: no click
    // sound and no tracking from the set-up.
    if (engine::ToggleUI* global = _globalToggle.get()) global->SetIsOn(true);
    // No ranking is loaded yet, so this leaves the empty notice on and the scroll bar off until a
    // request puts the overlay up.
    HideLoadingOverlay();
    // Built shown, so that everything in it is awake; hidden from here on.
    if (engine::GameObject* root = _root.get(); root && !_showing) root->SetActive(false);
}

void LeaderboardUI::Start() {
    Init();
    if (engine::RecyclingListView* list = _scroller.get()) list->SetDataSource(this);
}

void LeaderboardUI::OnDestroy() {
    DiscardSubscriptions();
    for (auto& s : _subs)
        s.Dispose();
    _subs.clear();
    _toggleSubs.clear();
}

void LeaderboardUI::OpenLeaderboard() {
    if (_alreadyOpenning) return;
    // Raised before anything else, so a second press while a login is under way starts no second
    // login.
    _alreadyOpenning = true;
    if (Integration::NativeLogin::IsLoggedIn()) {
        DoOpen();
        return;
    }
    DiscardSubscriptions();
    engine::Ref<LeaderboardUI> self = this;
    // Subscribed before the login starts, so a failure reported at once is still heard. The hub
    // signal fires even when the screen is gone; the not-logged-in popup listens to it.
    _onLoginNativeFailure = Integration::NativeLogin::LoginFailed().Subscribe([self](const std::string&) {
        if (auto* ui = self.get()) ui->DiscardSubscriptions();
        Data::Hub::LeaderboardLoginFailed().Fire();
    });
    TrackAction(Integration::TrackingPopupAction::LogIn);
    // A login that succeeds does not open the screen: the next press does.
    Integration::NativeLogin::PerformLogin();
}

// Lowering the flag here is what lets a press after a failed login try again.
void LeaderboardUI::DiscardSubscriptions() {
    _onLoginNativeFailure.Dispose();
    _onLoginSuccess.Dispose();
    _onLoginGSFailure.Dispose();
    _alreadyOpenning = false;
}

void LeaderboardUI::DoOpen() {
    Show();
    // Both marks first, then the requests: an answer that comes at once must not leave the other
    // ranking's overlay behind.
    std::vector<LeaderboardSelection> asked;
    for (LeaderboardSelection s : {LeaderboardSelection::Global, LeaderboardSelection::Weekly}) {
        // A ranking still on its way is not asked for twice; its pending answer will fill the
        // reopened screen.
        if (Fetching(s)) continue;
        ShowLoadingOverlay();
        Fetching(s) = true;
        asked.push_back(s);
    }
    _alreadyOpenning = false;
    for (LeaderboardSelection s : asked)
        Request(s);
}

// The answer may come frames later or during this very call, so callers set the fetching mark
// first; set afterwards, it would stay up after an immediate answer.
void LeaderboardUI::Request(LeaderboardSelection selection) {
    engine::Ref<LeaderboardUI> self = this;
    LeaderboardSource::Current().RequestRanking(selection, _leaderboardEntryCount,
                                                [self, selection](LeaderboardEntryData data) {
                                                    if (auto* ui = self.get())
                                                        ui->OnRankingReceived(selection, std::move(data));
                                                });
}

// Both rankings are kept whichever tab is open. An answer for the other tab changes nothing on
// screen: SetSelectionTo() draws it later from the stored vector.
void LeaderboardUI::OnRankingReceived(LeaderboardSelection selection, LeaderboardEntryData data) {
    (selection == LeaderboardSelection::Weekly ? _weeklyData : _globalData) = std::move(data.all);
    Fetching(selection) = false;
    if (selection == _leaderboardSelection) UpdateItems();
}

void LeaderboardUI::FetchGlobalLeaderboard() {
    if (_isFetchingGlobal) return;
    ShowLoadingOverlay();
    _isFetchingGlobal = true;
    Request(LeaderboardSelection::Global);
}

void LeaderboardUI::FetchWeeklyLeaderboard() {
    if (_isFetchingWeekly) return;
    ShowLoadingOverlay();
    _isFetchingWeekly = true;
    Request(LeaderboardSelection::Weekly);
}

void LeaderboardUI::Show() {
    _showing = true;
    if (engine::GameObject* root = _root.get()) root->SetActive(true);
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        // An unfinished fade-out would go on pulling the alpha down against the new fade.
        _fade.Kill();
        _fade = engine::UITweens::FadeIn(group, _fadeDuration).SetUpdate(true);
    }
    engine::Ref<LeaderboardUI> self = this;
    PhysicalBackButton::SetBackButtonCallback([self] {
        if (auto* ui = self.get()) ui->CloseLeaderboardUI();
    });
}

// The early return also matters for the back key: hiding a hidden screen must not take it from
// whatever has claimed it since.
void LeaderboardUI::Hide() {
    if (!_showing) return;
    _showing = false;
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        _fade.Kill();
        group->SetInteractable(false);
        engine::Ref<LeaderboardUI> self = this;
        // The completion checks `_showing` again, a second guard beside Show() killing the fade
        // when the screen is reopened halfway.
        _fade = engine::UITweens::FadeOut(group, _fadeDuration).SetUpdate(true).OnComplete([self] {
            // Switched off once faded: its rows stop fetching avatars nobody sees.
            if (LeaderboardUI* ui = self.get(); ui && !ui->_showing)
                if (engine::GameObject* root = ui->_root.get()) root->SetActive(false);
        });
    }
    if (GameUIManager* ui = GameUIManager::Instance())
        ui->SetMainMenuQuitBackButtonCallback();
    else
        PhysicalBackButton::ResetBackButtonCallback();
}

// The player's way out, used by the back key. The hide signal goes straight to Hide() instead, so
// a close asked for by code is not tracked as the player's.
void LeaderboardUI::CloseLeaderboardUI() {
    if (!_showing) return;
    TrackAction(Integration::TrackingPopupAction::Close);
    Hide();
}

void LeaderboardUI::SetSelectionTo(bool isOn, LeaderboardSelection selection) {
    // A toggle also reports being switched off; only switching on counts. A repeated choice of the
    // open tab is dropped before it clicks or is tracked.
    if (!isOn || selection == _leaderboardSelection) return;
    _leaderboardSelection = selection;
    // A tab changed by the player clicks as a button does.
    Sounds::Cues::Button();
    TrackAction(selection == LeaderboardSelection::Weekly ? Integration::TrackingPopupAction::Weekly
                                                          : Integration::TrackingPopupAction::AllTime);
    UpdatePlayerItem();
    UpdateItems();
}

void LeaderboardUI::UpdateItems() {
    ReloadItems(CurrentDataSource());
    HideLoadingOverlay();
}

// The argument is not read: the list fetches its rows through GetNumberOfCells() and
// GetCellView(), so the selection must be set before this runs.
void LeaderboardUI::ReloadItems(const std::vector<LeaderboardData>&) {
    // Also for an empty ranking: it shows no rows, not the rows of the other one.
    if (engine::RecyclingListView* list = _scroller.get()) {
        list->ReloadData();
        list->SetScrollPosition(0.0f);
    }
}

// Shows the pinned row of the chosen ranking and hides the other, so at most one is visible.
// ShowLoadingOverlay() hides both, and this brings the right one back.
void LeaderboardUI::UpdatePlayerItem() {
    const bool weekly = _leaderboardSelection == LeaderboardSelection::Weekly;
    if (LeaderboardItem* g = _currentPlayerGlobalItem.get()) {
        if (weekly)
            g->Hide();
        else
            g->Show();
    }
    if (LeaderboardItem* w = _currentPlayerWeeklyItem.get()) {
        if (weekly)
            w->Show();
        else
            w->Hide();
    }
}

// Everything that speaks of the ranking goes away while it loads, the empty notice included: an
// empty vector may only mean that no answer has come.
void LeaderboardUI::ShowLoadingOverlay() {
    if (engine::GameObject* overlay = _loadingOverlay.get()) overlay->SetActive(true);
    if (engine::GameObject* content = _content.get()) content->SetActive(false);
    if (engine::GameObject* bar = _scrollBarRoot.get()) bar->SetActive(false);
    if (engine::GameObject* empty = _emptyNotice.get()) empty->SetActive(false);
    if (LeaderboardItem* g = _currentPlayerGlobalItem.get()) g->Hide();
    if (LeaderboardItem* w = _currentPlayerWeeklyItem.get()) w->Hide();
}

void LeaderboardUI::HideLoadingOverlay() {
    if (engine::GameObject* overlay = _loadingOverlay.get()) overlay->SetActive(false);
    if (engine::GameObject* content = _content.get()) content->SetActive(true);
    // Read from the selected ranking, so `_leaderboardSelection` must be current. The notice and
    // the scroll bar are opposites: 0 entries show the notice, 1 or more the bar.
    const bool empty = CurrentDataSource().empty();
    if (engine::GameObject* bar = _scrollBarRoot.get()) bar->SetActive(!empty);
    if (engine::GameObject* notice = _emptyNotice.get()) notice->SetActive(empty);
    UpdatePlayerItem();
}

// Gives the link back and leaves its use to the caller; it is empty when there are no UI settings.
std::string LeaderboardUI::OnShareBtn() {
    auto* settings = RuntimeSettings::Settings::UISettings();
    const std::string link =
        settings ? settings->GetString(RuntimeSettings::SettingsConst::ShareLink) : std::string();
    TrackAction(Integration::TrackingPopupAction::Share);
    return link;
}

int LeaderboardUI::GetNumberOfCells(engine::RecyclingListView&) {
    switch (_leaderboardSelection) {
        case LeaderboardSelection::Global:
            return static_cast<int>(_globalData.size());
        case LeaderboardSelection::Weekly:
            return static_cast<int>(_weeklyData.size());
    }
    engine::Log::Error("LeaderboardUI:: (" + gameObject()->name() + ") Undefined LeaderboardSelection");
    return 0;
}

float LeaderboardUI::GetCellViewSize(engine::RecyclingListView&, int) {
    return _itemHeight;
}

engine::ListViewCell* LeaderboardUI::GetCellView(engine::RecyclingListView& view, int dataIndex) {
    if (!_itemTemplate) return nullptr;
    auto* item = dynamic_cast<LeaderboardItem*>(view.GetCellView(*_itemTemplate));
    const auto& data = CurrentDataSource();
    // A cell without data is returned as it is, or null when the template made no LeaderboardItem.
    // With 100 entries the last valid index is 99.
    if (!item || dataIndex < 0 || static_cast<size_t>(dataIndex) >= data.size()) return item;
    // Cells are recycled and may still hold another team's row, so each is filled anew.
    item->SetData(data[static_cast<size_t>(dataIndex)], LeaderboardSource::Current().CurrentPlayerId());
    return item;
}

}  // namespace UI::Leaderboards
