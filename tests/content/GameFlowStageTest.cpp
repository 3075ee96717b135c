// The run-time stages: filled only with all four references, and converted back to stored form
// with "unknown" for a missing or destroyed player and the same config objects.
#include <gtest/gtest.h>

#include "content/GameFlowStage.h"
#include "engine/core/GameObject.h"

namespace {

using namespace Configs;

// Exercises the stage templates with a minimal component in place of real footballers, so no game
// scene is needed. Player() builds a live object carrying a GUID, and the tests put such players
// and shared configs into a stage. They then ask whether it is filled or convert it to stored
// form, where players become GUID strings and configs stay shared pointers. Destroying a player's
// game object must count the same as a null reference.
class FakePlayer : public engine::Component {
public:
    const Footballers::FootballerInfo& FootballerInfo() const { return Info; }
    Footballers::FootballerInfo Info;
};

using Stage = BasicGameFlowStage<FakePlayer, FakePlayer>;
using Shot = BasicGameFlowStageShotOnGoal<FakePlayer, FakePlayer, FakePlayer>;

// The GUID serves as both the object's name and Info.GUID; the latter is the one the tests expect
// back in stored form.
FakePlayer* Player(const char* guid) {
    auto* p = engine::GameObject::Create(guid)->AddComponent<FakePlayer>();
    p->Info.GUID = guid;
    return p;
}

TEST(RuntimeStage, IsFilledNeedsAllFourReferences) {
    auto pass = std::make_shared<PassingAttackerNonMovingConfig>();
    auto ring = std::make_shared<ReceivingAttackerRotatingConfig>();
    FakePlayer* a1 = Player("a1");
    FakePlayer* a2 = Player("a2");
    // The last member is an empty defender list, so this also shows that a stage counts as filled
    // without defenders.
    Stage full{a1, pass, a2, ring, {}};
    EXPECT_TRUE(full.IsFilled());
    for (int missing = 0; missing < 4; ++missing) {
        // A fresh copy each round leaves exactly one reference missing: with missing at 2, only
        // ReceivingAttacker is null.
        Stage s = full;
        if (missing == 0) s.PassingAttacker = nullptr;
        if (missing == 1) s.PassingAttackerConfig = nullptr;
        if (missing == 2) s.ReceivingAttacker = nullptr;
        if (missing == 3) s.ReceivingAttackerConfig = nullptr;
        EXPECT_FALSE(s.IsFilled()) << missing;
    }
    Stage s = full;
    // Nothing in s is cleared here; destroying the object is enough. It comes last because a dead
    // a2 would make every check in the loop pass for the wrong reason.
    engine::Destroy(a2->gameObject());
    EXPECT_FALSE(s.IsFilled());
}

TEST(RuntimeStage, ToStoredFormWritesUnknownForMissingPlayersAndKeepsConfigs) {
    auto pass = std::make_shared<PassingAttackerRotatingConfig>();
    auto ring = std::make_shared<ReceivingAttackerFlipRotatingConfig>();
    auto patrol = std::make_shared<DefenderMoveByPathConfig>();
    FakePlayer* a1 = Player("a1");
    FakePlayer* d1 = Player("d1");
    FakePlayer* d2 = Player("d2");
    // Three defender cases: a live player, a null player with a config, and a player without a
    // config who is destroyed below, after the stage already refers to him.
    Stage stage{a1, pass, nullptr, ring, {{d1, patrol}, {nullptr, patrol}, {d2, nullptr}}};
    engine::Destroy(d2->gameObject());

    GameFlowStageData data = stage.ToGameFlowStageData();
    EXPECT_EQ(data.PassingAttackerGUID, "a1");
    EXPECT_EQ(data.ReceivingAttackerGUID, "unknown");
    EXPECT_EQ(data.PassingAttackerConfig, pass);
    EXPECT_EQ(data.ReceivingAttackerConfig, ring);
    // Incomplete entries are kept, not dropped, so indexes still match the stage's list.
    ASSERT_EQ(data.DefenderConfigs.size(), 3u);
    EXPECT_EQ(data.DefenderConfigs[0].DefenderGUID, "d1");
    EXPECT_EQ(data.DefenderConfigs[0].Config, patrol);
    EXPECT_EQ(data.DefenderConfigs[1].DefenderGUID, "unknown");
    EXPECT_EQ(data.DefenderConfigs[2].DefenderGUID, "unknown");
    EXPECT_EQ(data.DefenderConfigs[2].Config, nullptr);
    // Conversion does not reject an incomplete stage; the result has to be asked whether it is
    // valid.
    EXPECT_FALSE(data.IsValid());
}

TEST(RuntimeStage, ShotToStoredForm) {
    auto shoot = std::make_shared<GoalShooterRotatingConfig>();
    auto keep = std::make_shared<GoalKeeperPenaltyMovingConfig>();
    Shot shot{Player("a3"), shoot, Player("gk"), keep, {}};
    EXPECT_TRUE(shot.IsFilled());
    GameFlowStageShotOnGoalData data = shot.ToGameFlowStageShotOnGoalData();
    EXPECT_EQ(data.ShootingAttackerGUID, "a3");
    EXPECT_EQ(data.GoalKeeperGUID, "gk");
    EXPECT_EQ(data.GoalShooterConfig, shoot);
    EXPECT_EQ(data.GoalKeeperConfig, keep);
    EXPECT_TRUE(data.IsValid());

    Shot empty{};
    EXPECT_FALSE(empty.IsFilled());
    // Converting an entirely empty shot is allowed and still gives the placeholder GUID.
    EXPECT_EQ(empty.ToGameFlowStageShotOnGoalData().GoalKeeperGUID, "unknown");
}

}  // namespace
