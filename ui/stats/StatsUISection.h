#pragma once
// The player's stats over the main menu: the team name to edit, the points, the balance and the
// leaderboard position.
#include "engine/core/Object.h"
#include "ui/OverlaySection.h"

namespace UI::Stats {

class PlayerStatsUI;

class StatsUISection : public OverlaySection {
public:
    static StatsUISection* Instance();
    engine::Ref<PlayerStatsUI> _stats;
    PlayerStatsUI* Stats() const { return _stats.get(); }
    void OnCloseBtn() override;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace UI::Stats
