/*
 * Switches the panels to match the reward's state and writes the amount into both labels. The
 * amount does not depend on the state, so SetState and SetReward can be called in either order.
 */
#include "ui/reward/RewardPanel.h"

#include <string>

#include "engine/ui/Text.h"

namespace UI::Game {

void RewardPanel::SetState(RewardState state) {
    _state = state;
    RewardStatePanel* panels[] = {_lockedState.get(), _unlockedPreviouslyState.get(),
                                  _unlockedNowState.get()};
    // All are switched off first, so nothing from the former state stays on.
    for (RewardStatePanel* p : panels)
        if (p) p->Activate(false, RewardState::Locked);
    switch (state) {
        case RewardState::Locked:
            if (auto* p = _lockedState.get()) p->Activate(true, state);
            break;
        case RewardState::UnlockedPreviously:
            if (auto* p = _unlockedPreviouslyState.get()) p->Activate(true, state);
            break;
        case RewardState::UnlockedNow:
            // The one state that uses two panels; the locked one receives UnlockedNow as well, so
            // it can tell this from plain Locked.
            if (auto* p = _lockedState.get()) p->Activate(true, state);
            if (auto* p = _unlockedNowState.get()) p->Activate(true, state);
            break;
    }
}

void RewardPanel::SetReward(int64_t reward) {
    const std::string text = std::to_string(reward);
    if (auto* t = _rewardLocked.get()) t->SetText(text);
    if (auto* t = _rewardUnlocked.get()) t->SetText(text);
}

}  // namespace UI::Game
