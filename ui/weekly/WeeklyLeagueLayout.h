#pragma once
// The weekly league popup as the scene builds it: a card with the final position and its reward.
namespace engine {
class Transform;
}

namespace UI::WeeklyLeague {

class WeeklyLeagueUI;

// Under `parent` (a stretched object of a canvas above the menu), hidden.
WeeklyLeagueUI* BuildWeeklyLeaguePopup(engine::Transform* parent);

}  // namespace UI::WeeklyLeague
