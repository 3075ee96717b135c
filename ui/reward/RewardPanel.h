/*
 * Keeps one child panel per reward state, plus the amount texts. RewardPopup sets the amount, then
 * the state, and animates the locked and newly unlocked panels through the getters.
 */
#pragma once
// The five-star reward of a level: locked until five stars are earned once.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/reward/RewardStatePanel.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace UI::Game {

class RewardPanel : public engine::Component {
public:
    engine::Ref<RewardLockedPanel> _lockedState;
    engine::Ref<RewardUnlockedPreviouslyPanel> _unlockedPreviouslyState;
    engine::Ref<RewardUnlockedNowPanel> _unlockedNowState;
    engine::Ref<engine::Text> _rewardLocked;
    engine::Ref<engine::Text> _rewardUnlocked;

    // The getters return null while a reference is unset, so callers check before they animate.
    RewardLockedPanel* LockedState() const { return _lockedState.get(); }
    RewardUnlockedPreviouslyPanel* UnlockedPreviouslyState() const { return _unlockedPreviouslyState.get(); }
    RewardUnlockedNowPanel* UnlockedNowState() const { return _unlockedNowState.get(); }

    void SetState(RewardState state);
    void SetReward(int64_t reward);
    RewardState State() const { return _state; }

private:
    // Matches a level without five stars until SetState is called.
    RewardState _state = RewardState::Locked;
};

}  // namespace UI::Game
