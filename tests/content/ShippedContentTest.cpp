// The pack that ships: it loads cleanly and has the shape the game promises its players.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/ContentLoader.h"
#include "content/FootballerResolution.h"

namespace {

using namespace Configs;

// Loads the whole pack anew for each test. A fatal failure in SetUp keeps the test body from
// running, so the tests can use content.Game without checking it for null.
class ShippedContent : public testing::Test {
protected:
    void SetUp() override {
        content = LoadShippedContent();
        std::string all;
        // All problems are joined into one message, so a single run shows everything that is wrong
        // with the pack and not just the first entry.
        for (const auto& p : content.Report.Problems())
            all += p.ToString() + "\n";
        ASSERT_TRUE(content.Report.Empty()) << all;
        ASSERT_NE(content.Game, nullptr);
    }
    LoadedContent content;
};

// Goal is checked apart from IsValid(), which passes a level without one.
TEST_F(ShippedContent, LoadsAHundredValidLevels) {
    const GameConfig& game = *content.Game;
    ASSERT_EQ(game.Levels.size(), 100u);
    for (const auto& level : game.Levels) {
        EXPECT_TRUE(level->IsValid()) << level->Name;
        EXPECT_TRUE(level->Goal) << level->Name;
        EXPECT_EQ(level->Stars.size(), 5u) << level->Name << ": five stars pay the reward";
    }
    EXPECT_GE(game.FieldColors().size(), 4u);
    ASSERT_NE(game.BallConfig, nullptr);
    ASSERT_NE(game.CameraConfig, nullptr);
}

// Gathers the kind of every config the stages, the shots and the game itself refer to, then looks
// for gaps. A new variant therefore needs a level that uses it before this passes.
TEST_F(ShippedContent, EveryConfigVariantIsPlayedSomewhere) {
    std::set<ConfigKind> used;
    auto add = [&](const ConfigAsset* c) {
        if (c) used.insert(c->Kind());
    };
    for (const auto& level : content.Game->Levels) {
        for (const auto& s : level->GameFlowStagesData) {
            add(s.PassingAttackerConfig.get());
            add(s.ReceivingAttackerConfig.get());
            for (const auto& d : s.DefenderConfigs)
                add(d.Config.get());
        }
        // Reading through the optional without a test relies on the shot stage being present,
        // which is one of the conditions of a valid level.
        const auto& shot = *level->ShotOnGoalStageData;
        add(shot.GoalShooterConfig.get());
        add(shot.GoalKeeperConfig.get());
        for (const auto& d : shot.DefenderConfigs)
            add(d.Config.get());
    }
    add(content.Game->BallConfig.get());
    add(content.Game->CameraConfig.get());
    // The loop takes CameraConfig as the last kind and the values as having no gaps. A kind added
    // after CameraConfig would not be looked at until this bound is moved.
    for (int k = 1; k <= static_cast<int>(ConfigKind::CameraConfig); ++k)
        EXPECT_TRUE(used.count(static_cast<ConfigKind>(k))) << ToString(static_cast<ConfigKind>(k));
}

TEST_F(ShippedContent, StartsGentleAndGrowsSteadily) {
    const auto& levels = content.Game->Levels;
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(levels[i]->GameFlowStagesData.size(), 2u) << levels[i]->Name;
        EXPECT_TRUE(levels[i]->Defenders.empty()) << levels[i]->Name;
        for (const auto& s : levels[i]->GameFlowStagesData) {
            const auto* ring = s.ReceivingAttackerConfig.get();
            auto* turning = As<ReceivingAttackerRotatingConfig>(ring);
            // A ring passes if it stands still, or if it is of the plain rotating class, covers at
            // least 200 in total and turns at 70 or less. Three sectors of 70 make 210 and pass;
            // two of 80 make 160 and fail. The other ring classes fail because As matches the
            // exact class only.
            EXPECT_TRUE(As<ReceivingAttackerNonMovingConfig>(ring) ||
                        (turning && turning->SectorAngle * turning->SectorsAmount >= 200 &&
                         turning->RotateSpeed <= 70))
                << levels[i]->Name << " should have a wide, slow ring";
        }
    }
    EXPECT_EQ(levels[0]->GameFlowStagesData.size(), 1u);
    EXPECT_EQ(levels[29]->GameFlowStagesData.size(), 7u);
    EXPECT_GE(levels.back()->GameFlowStagesData.size(), 7u);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GE(levels[i]->LevelDuration, levels[i - 1]->LevelDuration) << levels[i]->Name;
        // The number of stages may drop by one from a level to the next, but not by more: 6 after
        // 7 passes, 5 after 7 fails. The 1 is added on the left because subtracting it from an
        // unsigned size of zero would wrap around.
        EXPECT_GE(levels[i]->GameFlowStagesData.size() + 1, levels[i - 1]->GameFlowStagesData.size())
            << levels[i]->Name;
        // A first-time player needs a few seconds per stage.
        EXPECT_GE(levels[i]->LevelDuration, 20 + 5.0f * levels[i]->GameFlowStagesData.size())
            << levels[i]->Name;
    }
}

// A linked star has to name a player that resolves as an attacker of its own level, while a free
// one is judged by its height. With 500 stars in the pack, more than 40 of each sort are required.
TEST_F(ShippedContent, StarsSitOnRingsAndOnThePitch) {
    int linked = 0, free = 0;
    for (const auto& level : content.Game->Levels)
        for (const auto& star : level->Stars) {
            if (Footballers::IsMissingGuid(star.StarInfo.LinkedToGUID)) {
                ++free;
                EXPECT_GT(star.TransformInfo.Position.y, 0.5f)
                    << level->Name << ": at the height of a passing ball";
            } else {
                ++linked;
                EXPECT_NE(ResolveAttacker(*level, star.StarInfo.LinkedToGUID), nullptr) << level->Name;
            }
        }
    EXPECT_GT(linked, 40);
    EXPECT_GT(free, 40);
}

// The speed curves have to end at 1 and the height curves back at 0. Halfway through, the ordinary
// kick must be higher than the powerful one, which keeps the two distinguishable.
TEST_F(ShippedContent, BallCurvesLandAndKeepBouncesDecaying) {
    const BallConfig& ball = *content.Game->BallConfig;
    EXPECT_NEAR(ball.SpeedCurve.Evaluate(1), 1, 1e-4f);
    EXPECT_NEAR(ball.PowerfulSpeedCurve.Evaluate(1), 1, 1e-4f);
    EXPECT_NEAR(ball.MoveInDirectionPosYCurve.Evaluate(1), 0, 1e-4f);
    EXPECT_NEAR(ball.PowerfulMoveInDirectionPosYCurve.Evaluate(1), 0, 1e-4f);
    EXPECT_GT(ball.MoveInDirectionPosYCurve.Evaluate(0.5f),
              ball.PowerfulMoveInDirectionPosYCurve.Evaluate(0.5f));
    // The curve ends at about 1, so this holds Bounciness just below 1. A factor of 0.6 applied
    // twice leaves 0.36, whereas a factor of 1 or more would never die down.
    EXPECT_LT(ball.Bounciness * ball.SpeedCurve.Evaluate(1), 1);
}

}  // namespace
