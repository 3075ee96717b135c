// Defenders and the keeper: who stops the ball when, the movements their configs start, the
// animation flags, and the keeper's carried star and goal placement.
#include <gtest/gtest.h>

#include "PlayersFixtures.h"
#include "framework/Hub.h"
#include "match/MatchInterface.h"

namespace {

using engine::Vector3;
using Footballers::Defender;
using Footballers::GoalKeeper;
using players::Step;

// Shared by the defender and keeper tests. The ball is spawned by the match from a template, and
// each test adds its own players in the ball's path along +z.
class DefenderTest : public testing::Test {
protected:
    void SetUp() override {
        players::UseFrameLockedPhysics();
        players::MakePooler();
        match = std::make_unique<players::Match>();
        ball = match->SpawnBall(&ballTemplate);
        ball->transform()->SetPosition({0, 0.7f, 0});
        Step();
    }
    // Kicks the ball from the origin along +z and lets it fly.
    void KickAlongZ(int frames) {
        // Back to the origin each time, so the kick can be repeated. At about 1.33 units a frame
        // the ball reaches a player at z = 12 in some nine frames and the end at z = 30 in 23.
        ball->transform()->SetPosition({0, 0.7f, 0});
        ball->MoveToPosition({0, 0.7f, 30}, false, false);
        Step(frames);
    }

    engine::Template ballTemplate = players::BallTemplate();
    engine::Template zoneTemplate = players::MakeZoneTemplate();
    std::unique_ptr<players::Match> match;
    BallControl::Ball* ball = nullptr;
};

// The defender is never activated here, yet he blocks: a stage's end, not its start, changes
// whether he stops the ball. After Deactivate the same kick passes his position and reaches z =
// 30.
TEST_F(DefenderTest, ADefenderStopsTheBallFromTheLevelsStartAndLetsItThroughOnceItsStageEnded) {
    Defender* later = players::MakeDefender({0, 0, 12});
    KickAlongZ(20);
    EXPECT_LT(ball->LastDirection().z, 0.0f);  // deflected back
    later->Deactivate();
    Step(90);
    KickAlongZ(30);
    EXPECT_NEAR(ball->Position().z, 30.0f, 1e-3f);
}

TEST_F(DefenderTest, ADefenderWithoutAConfigKeepsItsPlaceAndStillDeflects) {
    Defender* d = players::MakeDefender({0, 0, 12});
    Configs::GameFlowStage stage;
    // A null config is accepted and means no movement. Deflecting the ball does not depend on
    // having one.
    d->Activate(&stage, nullptr);
    Step(30);
    EXPECT_EQ(d->Position(), (Vector3{0, 0, 12}));
    KickAlongZ(20);
    EXPECT_LT(ball->LastDirection().z, 0.0f);
}

TEST_F(DefenderTest, AChaserReachingAHeldBallTakesItFromThePasserAtNormalKickSpeed) {
    Footballers::Attacker* passer = players::MakeAttacker(&zoneTemplate, {0, 0, 0});
    match->gm->AttachBall(passer, ball, true);
    Defender* d = players::MakeDefender({0, 0, 14}, 180.0f);
    Configs::GameFlowStage stage;
    stage.PassingAttacker = passer;
    auto run = std::make_shared<Configs::DefenderMoveToAttackerConfig>();
    d->Activate(&stage, run);
    // The target comes from the stage's passer at activation, so the passer has to be in the stage
    // before this call.
    EXPECT_EQ(d->TargetAttacker(), passer);
    // From z = 14 to the tackle point at 4.5 is 9.5 units, which takes about 114 frames at 5 units
    // a second; 180 leave a margin.
    for (int i = 0; i < 180 && ball->IsFollowing(); ++i)
        Step();
    EXPECT_FALSE(ball->IsFollowing());
    // The ball, the player and the match each record who holds it. The tackle has to clear all
    // three, or the passer could still act on a ball he has lost.
    EXPECT_EQ(passer->AttachedBall(), nullptr);
    EXPECT_EQ(match->gm->FootballerWithBall(), nullptr);
    EXPECT_FLOAT_EQ(ball->LastSpeed(), 80.0f);
    EXPECT_GT(d->Position().z, 4.5f - 1e-3f);  // it runs no further than the tackle point
}

TEST_F(DefenderTest, AChaserThatWaitsHoldsItsGroundForItsWaitThenRuns) {
    Footballers::Attacker* passer = players::MakeAttacker(&zoneTemplate, {0, 0, 0});
    Defender* d = players::MakeDefender({0, 0, 14}, 180.0f);
    Configs::GameFlowStage stage;
    stage.PassingAttacker = passer;
    auto run = std::make_shared<Configs::DefenderMoveToAttackerConfig>();
    // One second is 60 frames. At 57 he must not have moved at all, and at 90 he has run for about
    // 30, which is 2.5 units.
    run->WaitTime = 1.0f;
    d->Activate(&stage, run);
    Step(57);
    EXPECT_EQ(d->Position(), (Vector3{0, 0, 14})) << "still waiting";
    Step(33);
    EXPECT_NEAR(d->Position().z, 14.0f - 5.0f * 30 / 60.0f, 0.4f) << "running at its speed";
    // A stage that ends during the wait leaves it standing.
    d->Deactivate();
    // Activated again and stopped halfway through the wait. The following 90 frames pass the
    // moment when the run was due, so standing still shows that the pending start was cancelled.
    d->Activate(&stage, run);
    Step(30);
    d->Deactivate();
    const Vector3 stood = d->Position();
    Step(90);
    EXPECT_EQ(d->Position(), stood);
}

// The stage has no passer, so there is no target. The config asks for a run, but he stays where he
// is instead of heading for some default point.
TEST_F(DefenderTest, AChaserWithNoAttackerToRunAtHoldsItsGround) {
    Defender* d = players::MakeDefender({3, 0, 14});
    Configs::GameFlowStage stage;  // its passer did not resolve
    d->Activate(&stage, std::make_shared<Configs::DefenderMoveToAttackerConfig>());
    Step(60);
    EXPECT_EQ(d->Position(), (Vector3{3, 0, 14}));
}

// The path is 10 units long and is walked at 5 units a second. After 63 frames he is at about x =
// 0.25; after 123 he has reached the far end and turned, which swaps the Left and Right flags.
TEST_F(DefenderTest, PathConfigWalksTheDefendersPointsAndAnimatesItsEnds) {
    Defender* d = players::MakeDefender({-5, 0, 12}, 0.0f, {{-5, 0, 12}, {5, 0, 12}});
    Configs::GameFlowStage stage;
    auto path = std::make_shared<Configs::DefenderMoveByPathConfig>();
    d->Activate(&stage, path);
    engine::GameObject* trail = d->transform()->Find("Trail")->gameObject();
    EXPECT_TRUE(trail->activeSelf());
    Step(3);
    EXPECT_TRUE(d->Animator()->GetBool("Left"));
    EXPECT_TRUE(d->Animator()->GetBool("Start"));
    Step(60);
    EXPECT_NEAR(d->Position().x, -5.0f + 5.0f * 63 / 60.0f, 0.2f);
    Step(60);
    EXPECT_TRUE(d->Animator()->GetBool("Right"));
    EXPECT_FALSE(d->Animator()->GetBool("Left"));
    d->Deactivate();
    EXPECT_FALSE(trail->activeSelf());
    // Cleared by hand, so finding it set afterwards would mean that it was raised again after the
    // stage had ended.
    d->Animator()->ResetTrigger("Start");
    Step(3);
    EXPECT_TRUE(d->Animator()->GetBool("End"));
    EXPECT_FALSE(d->Animator()->GetBool("Start"));
}

TEST_F(DefenderTest, TheIdleSignalEndsTheRunUp) {
    Footballers::Attacker* passer = players::MakeAttacker(&zoneTemplate, {0, 0, 0});
    // Far enough away that he is still running throughout these few frames, so the run-up cannot
    // end by reaching the passer.
    Defender* d = players::MakeDefender({0, 0, 30}, 180.0f);
    Configs::GameFlowStage stage;
    stage.PassingAttacker = passer;
    d->Activate(&stage, std::make_shared<Configs::DefenderMoveToAttackerConfig>());
    Step(2);
    EXPECT_TRUE(d->Animator()->GetBool("RunUp"));
    Data::Hub::SetIdleDefender().Fire();
    // With the old value removed, a true reading two frames later could only come from a run-up
    // that was still going on.
    d->Animator()->ResetTrigger("RunUp");
    Step(2);
    EXPECT_FALSE(d->Animator()->GetBool("RunUp"));
}

// The keeper builds his star from this template, which creates a new plain object each time it is
// used.
class GoalKeeperTest : public DefenderTest {
protected:
    engine::Template carriedStar{"CarriedStar", [] { return engine::GameObject::Create("CarriedStar"); }};
};

TEST_F(GoalKeeperTest, AReadyKeeperOnlyBouncesTheBall) {
    GoalKeeper* keeper = players::MakeKeeper(&carriedStar, {0, 0, 12});
    Configs::GameFlowStageShotOnGoal shot;
    keeper->ActivateGoalKeeper(&shot);
    KickAlongZ(20);
    EXPECT_EQ(match->Failures(), 0);
    EXPECT_LT(ball->LastDirection().z, 0.0f);
}

// He has been placed but not activated. The ball bounces just as it does off a ready keeper; the
// failed stage is the only difference.
TEST_F(GoalKeeperTest, AKeeperNotYetReadyFailsTheStageAndBouncesTheBall) {
    players::MakeKeeper(&carriedStar, {0, 0, 12});
    KickAlongZ(20);
    EXPECT_EQ(match->Failures(), 1);
    EXPECT_LT(ball->LastDirection().z, 0.0f);
}

TEST_F(GoalKeeperTest, AKeeperPlacedForANewLevelIsNotReadyWhateverItsLastLevelLeft) {
    GoalKeeper* keeper = players::MakeKeeper(&carriedStar, {0, 0, 12});
    Configs::GameFlowStageShotOnGoal shot;
    keeper->ActivateGoalKeeper(&shot);
    ASSERT_TRUE(keeper->ReadyToSave());
    // Places the same keeper again after he was ready. Init has to clear that readiness, or the
    // next level would treat him as if a shot stage were already running.
    keeper->Init({{0, 0, 12}, engine::Quaternion::identity()}, {"K"}, {});
    EXPECT_FALSE(keeper->ReadyToSave());
    KickAlongZ(20);
    EXPECT_EQ(match->Failures(), 1);
}

TEST_F(GoalKeeperTest, TheCarriedStarIsMadeOnceUntilAGoalIsScored) {
    // The flag is static and shared by all keepers, so an earlier test may have left it set.
    // Clearing it lets the first keeper make a star, and the second then finds it set and gets
    // none.
    GoalKeeper::SetIsInstanseStar(false);
    GoalKeeper* first = players::MakeKeeper(&carriedStar, {0, 0, 12});
    ASSERT_NE(first->CarriedStar(), nullptr);
    EXPECT_EQ(first->CarriedStar()->transform()->parent(), first->transform()->Find("Join"));
    GoalKeeper* other = players::MakeKeeper(&carriedStar, {0, 0, 40});
    EXPECT_EQ(other->CarriedStar(), nullptr);
    GoalKeeper::SetIsInstanseStar(false);  // a goal
    // The star is made during Init, so clearing the flag has no effect on a keeper until he is
    // placed again.
    other->Init({{0, 0, 40}, engine::Quaternion::identity()}, {"K"}, {});
    EXPECT_NE(other->CarriedStar(), nullptr);
}

TEST_F(GoalKeeperTest, AMovingKeeperFreezesAfterAGoalUntilTheNextShotStage) {
    GoalKeeper* keeper = players::MakeKeeper(&carriedStar, {0, 0, 12});
    Configs::GameFlowStageShotOnGoal shot;
    auto moving = std::make_shared<Configs::GoalKeeperMovingConfig>();
    shot.GoalKeeperConfig = moving;
    keeper->ActivateGoalKeeper(&shot);
    EXPECT_TRUE(keeper->Animator()->GetBool("Right"));
    Step(30);
    const float x = keeper->Position().x;
    // Two units in half a second from x = 0. The Right flag goes with movement towards negative x
    // here.
    EXPECT_NEAR(x, -2.0f, 1e-3f);
    GM::StopMoveFlag::Set(true);  // the goal notice shows
    Step(30);
    EXPECT_FLOAT_EQ(keeper->Position().x, x);
    // The stop flag is global and outlasts the stage that set it. Activating the keeper for the
    // next shot is what clears it, so he does not start that stage frozen.
    keeper->ActivateGoalKeeper(&shot);
    EXPECT_FALSE(GM::StopMoveFlag::IsSet());
    Step(30);
    EXPECT_NE(keeper->Position().x, 0.0f);
}

}  // namespace
