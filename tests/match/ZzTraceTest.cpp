/*
 * Runs level index 0 in the game harness with two planned taps and prints the state of ball,
 * keeper and shooter for each step whose elapsed level time lies strictly between 2.9 and 3.4.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "scenes/harness/GameHarness.h"
#include "match/Ball.h"
#include "match/GoalKeeper.h"
#include "match/Attacker.h"

TEST(ZzTrace, Level1Shot) {
    Scenes::GameHarness h;
    ASSERT_TRUE(h.Boot()) << h.Error();
    ASSERT_TRUE(h.StartLevel(0));
    h.PlanTaps({1.0f, 3.0f});
    // The cap of 300 steps ends the loop even when the level itself does not end.
    for (int i = 0; i < 300 && !h.LevelEnded(); ++i) {
        h.Step();
        auto* b = h.Game()->Ball();
        auto* k = h.Game()->GoalKeeper();
        auto* s = h.Game()->Attackers()[1];
        if (h.LevelElapsed() > 2.9f && h.LevelElapsed() < 3.4f)
            std::printf("t=%.3f ball=(%.2f,%.2f,%.2f) st=%d keeper=(%.2f,%.2f,%.2f) kst=%d shooterfwd=(%.2f,%.2f,%.2f)\n", h.LevelElapsed(),
                        b->Position().x, b->Position().y, b->Position().z, (int)b->CurrentState(), k->Position().x,
                        k->Position().y, k->Position().z, (int)k->CurrentState(), s->transform()->forward().x, s->transform()->forward().y, s->transform()->forward().z);
    }
}
