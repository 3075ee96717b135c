#pragma once
// The look of the reward popup on a 1080 x 1920 canvas: a dark veil, a card with the level title,
// five stars, the score, the record badge, the five-star reward panel, the balance, and the home,
// retry and next buttons.
namespace engine {
class Transform;
}

namespace UI::Game {

class RewardPopup;

// Built hidden; `parent` is the in-game section (or any full-screen rectangle).
RewardPopup* BuildRewardPopup(engine::Transform* parent);

}  // namespace UI::Game
