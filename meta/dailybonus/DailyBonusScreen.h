#pragma once
// The daily bonus as the scene has it: the reel screen on a canvas of its own above the interface,
// the card template, and the manager on an object that stays active for the whole session.
namespace DailyBonus {

class DailyBonusManager;
class DailyBonusUI;

struct DailyBonusScreen {
    DailyBonusManager* Manager = nullptr;
    DailyBonusUI* Reel = nullptr;
};

// Call while the scene is being built.
DailyBonusScreen BuildDailyBonus();

}  // namespace DailyBonus
