#pragma once
// Where the reward popup plugs into the game section: a won level hands it the level's data and
// shows it. The popup's own buttons go on to the next level, retry, or home.
#include "engine/core/Component.h"
#include "match/LevelCompleteData.h"

namespace UI::Game {

class RewardPopupSlot : public engine::Component {
public:
    virtual void SetData(const GM::LevelCompleteData& data) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShowing() const = 0;
};

}  // namespace UI::Game
