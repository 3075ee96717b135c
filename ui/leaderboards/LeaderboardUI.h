#pragma once
// The leaderboard screen: the global and the weekly ranking, chosen with two toggles, each a
// recycling list of rows with the player's own row pinned under it. Opening it needs the platform
// login; without one it starts a login, and a failed login shows the not-logged-in popup instead.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RecyclingListView.h"
#include "framework/Signal.h"
#include "framework/Subscription.h"
#include "ui/leaderboards/LeaderboardData.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Template;
class ToggleUI;
}  // namespace engine

namespace UI::Leaderboards {

class LeaderboardItem;

class LeaderboardUI : public engine::Component, public engine::IListViewDataSource {
public:
    static constexpr const char* EntryCount = "entryCount";
    static constexpr const char* LeaderboardIdAttr = "leaderboardId";
    static constexpr const char* LeaderboardRequestEvent = "leaderboard_request";
    static constexpr const char* GlobalId = "Global";
    static constexpr const char* WeeklyId = "Weekly";

    static SignalsFramework::Signal<>& ShowUI();
    static SignalsFramework::Signal<>& HideUI();

    std::int64_t _leaderboardEntryCount = 100;
    engine::Ref<engine::GameObject> _root;
    float _fadeDuration = 0.25f;
    const engine::Template* _itemTemplate = nullptr;
    float _itemHeight = 0.0f;
    engine::Ref<LeaderboardItem> _currentPlayerGlobalItem;
    engine::Ref<LeaderboardItem> _currentPlayerWeeklyItem;
    engine::Ref<engine::GameObject> _loadingOverlay;
    engine::Ref<engine::GameObject> _scrollBarRoot;
    engine::Ref<engine::ToggleUI> _globalToggle;
    engine::Ref<engine::ToggleUI> _weeklyToggle;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RecyclingListView> _scroller;
    // Not of the ranking's data: said in the list's place when a ranking has no entries.
    engine::Ref<engine::GameObject> _emptyNotice;

    std::string TypeName() const override { return "LeaderboardUI"; }

    LeaderboardSelection GetLeaderboardSelection() const { return _leaderboardSelection; }
    const std::vector<LeaderboardData>& CurrentDataSource() const;
    bool IsFetching(LeaderboardSelection selection) const;
    bool IsShowing() const { return _showing; }
    bool IsLoadingOverlayShown() const;

    // Call once the fields are set: the pinned rows, the signals, the toggles.
    void Init();
    void OpenLeaderboard();
    void DoOpen();
    void Show();
    void Hide();
    void CloseLeaderboardUI();
    void FetchGlobalLeaderboard();
    void FetchWeeklyLeaderboard();
    void SetSelectionTo(bool isOn, LeaderboardSelection selection);
    void UpdateItems();
    void UpdatePlayerItem();
    void ReloadItems(const std::vector<LeaderboardData>& data);
    void ShowLoadingOverlay();
    void HideLoadingOverlay();
    void DiscardSubscriptions();
    // The link a share would carry, formed from the share link setting.
    std::string OnShareBtn();
    // What a ranking's answer does (the backend exchange calls it).
    void OnRankingReceived(LeaderboardSelection selection, LeaderboardEntryData data);

    int GetNumberOfCells(engine::RecyclingListView& view) override;
    float GetCellViewSize(engine::RecyclingListView& view, int dataIndex) override;
    engine::ListViewCell* GetCellView(engine::RecyclingListView& view, int dataIndex) override;

    void Start() override;
    void OnDestroy() override;

private:
    bool& Fetching(LeaderboardSelection selection);
    void Request(LeaderboardSelection selection);
    void SetPinnedPoints(LeaderboardItem* item, std::int64_t points);

    LeaderboardSelection _leaderboardSelection = LeaderboardSelection::Global;
    bool _isFetchingGlobal = false;
    bool _isFetchingWeekly = false;
    std::vector<LeaderboardData> _globalData;
    std::vector<LeaderboardData> _weeklyData;
    engine::Ref<engine::GameObject> _content;
    SignalsFramework::Subscription _onLoginNativeFailure;
    SignalsFramework::Subscription _onLoginSuccess;
    SignalsFramework::Subscription _onLoginGSFailure;
    bool _alreadyOpenning = false;
    bool _showing = false;
    bool _initialized = false;
    engine::TweenHandle _fade;
    std::vector<SignalsFramework::Subscription> _subs;
    std::vector<engine::ScopedConnection> _toggleSubs;
};

}  // namespace UI::Leaderboards
