#pragma once
// The leaderboard screen, its not-logged-in popup and the main menu's button, as the scene builds
// them.
namespace engine {
class Transform;
class Template;
}  // namespace engine

namespace UI::Leaderboards {

class LeaderboardBtn;
class LeaderboardItem;
class LeaderboardUI;
class NotLoggedInLeaderboardPopup;

inline constexpr float kRowHeight = 132.0f;

struct LeaderboardScreen {
    LeaderboardUI* Screen = nullptr;
    NotLoggedInLeaderboardPopup* NotLoggedIn = nullptr;
};

// Both under `parent` (a stretched object of a canvas above the menu), hidden.
LeaderboardScreen BuildLeaderboardScreen(engine::Transform* parent);
// A row of a ranking; the list's template builds it without a parent.
LeaderboardItem* BuildLeaderboardRow(engine::Transform* parent);
const engine::Template* LeaderboardRowTemplate();
// The round trophy button at the menu's left edge.
LeaderboardBtn* BuildLeaderboardButton(engine::Transform* menuColumn);

}  // namespace UI::Leaderboards
