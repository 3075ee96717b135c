#pragma once
// Stand-in for the goal notice: only its static stop flag, which freezes the players' side-to-side
// walks from the goal until the next shot stage releases it.
namespace UI::Game {

class LevelGoalPopUp {
public:
    static bool flagForStopMove();
    static void SetFlagForStopMove(bool value);
    // What the notice does when a goal is scored (the flag part of it).
    static void Show();
};

}  // namespace UI::Game
