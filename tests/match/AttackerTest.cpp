// Attackers: preparing, passing, the reception test against the ring, contacts with the ball, the
// star riding on the ring, and a whole pass through the physics at full ball speed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PlayersFixtures.h"
#include "engine/core/Log.h"
#include "match/FootballerArrow.h"
#include "match/Star.h"
#include "pitch/Vibration.h"
#include "profile/PlayerProfile.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Footballers::Attacker;
using players::Step;

// A receiving config of none of the seven variants.
class OddReceivingConfig final : public Configs::ReceivingAttackerConfig {
public:
    // BallConfig is a valid kind but not a receiving one, so code that picks a ring layout by Kind
    // finds no match here even though the static type is right.
    Configs::ConfigKind Kind() const override { return Configs::ConfigKind::BallConfig; }
};
class OddPassingConfig final : public Configs::PassingAttackerConfig {
public:
    // The passing counterpart: a passer given this still gets ready and still reports his pass,
    // but the ball is not kicked.
    Configs::ConfigKind Kind() const override { return Configs::ConfigKind::BallConfig; }
};

// Zero speed and no random start angle keep the zones where the tests expect them. With the
// defaults, two 80 degree zones are centred at 0 and 180 degrees, so they cover -40 to 40 and 140
// to 220, with a 100 degree gap on either side.
std::shared_ptr<Configs::ReceivingAttackerRotatingConfig> StillRing(float sectorAngle = 80.0f,
                                                                    int count = 2) {
    auto c = std::make_shared<Configs::ReceivingAttackerRotatingConfig>();
    c->SectorAngle = sectorAngle;
    c->SectorsAmount = count;
    c->RotateSpeed = 0.0f;
    c->ZonesCirceRandomRotation = false;
    return c;
}

class AttackerTest : public testing::Test {
protected:
    // Puts the two players 20 units apart on the z axis and facing each other, with the ball 1.5
    // units in front of the passer. Nobody is active yet, so a test can still swap a config or
    // turn a player before it starts the stage. The closing Step gives the clock a frame time.
    void SetUp() override {
        players::UseFrameLockedPhysics();
        players::MakePooler();
        match = std::make_unique<players::Match>();
        passer = players::MakeAttacker(&zoneTemplate, {0, 0, 0}, 0.0f, "P");
        receiver = players::MakeAttacker(&zoneTemplate, {0, 0, 20}, 180.0f, "R");
        stage.PassingAttacker = passer;
        stage.ReceivingAttacker = receiver;
        stage.PassingAttackerConfig = std::make_shared<Configs::PassingAttackerNonMovingConfig>();
        stage.ReceivingAttackerConfig = StillRing();
        ball = players::MakeBall(players::FlatBallConfig(), {0, 0.7f, 1.5f});
        Step();
    }
    // Starts the stage in playing order: the ball is attached before the passer is activated, then
    // both players are stepped until they are ready. A failed ASSERT returns from this helper
    // only, so the calling test carries on after it.
    void ActivateStage() {
        match->gm->AttachBall(passer, ball, true);
        passer->ActivatePasser(&stage);
        receiver->ActivateReceiver(&stage);
        // The cap of 120 frames, two seconds, turns a player who never becomes ready into a failed
        // assertion below instead of an endless loop.
        for (int i = 0; i < 120 && !(passer->ReadyToPass() && receiver->ReadyToReceive()); ++i)
            Step();
        ASSERT_TRUE(passer->ReadyToPass());
        ASSERT_TRUE(receiver->ReadyToReceive());
    }
    // A free ball `degrees` off the receiver's zone centre line facing the passer, 2 units out.
    void PlaceBallAt(float degrees) {
        // The direction is taken from the ring itself, so the angle is relative to the zone and
        // not to the world. At 0 degrees the ball ends up at (0, 0.7, 18), two units from the
        // receiver on the passer's side.
        const Vector3 dir = Quaternion::AngleAxis(degrees, Vector3::up()) *
                            receiver->ZonesCircle()->GetDirectionByAngle(0.0f);
        // The last argument forces the move: the ball is placed at once and lies free, with no
        // flight that could touch the receiver first.
        ball->MoveToPosition(receiver->Position() + dir * 2.0f + Vector3{0, 0.7f, 0}, false, true);
    }

    // Attackers are built with the address of this template. It is declared before the match, so
    // it is destroyed after it.
    engine::Template zoneTemplate = players::MakeZoneTemplate();
    std::unique_ptr<players::Match> match;
    Attacker* passer = nullptr;
    Attacker* receiver = nullptr;
    BallControl::Ball* ball = nullptr;
    // Holds the players as plain pointers and the configs as shared ones. Activation receives its
    // address, so changes a test makes before ActivateStage take effect.
    Configs::GameFlowStage stage;
};

// One angle with the expected verdict and quality. The quality is checked for refused balls too,
// because it is worked out from the angle whether or not a zone was hit.
struct QualityCase {
    float degrees;
    bool passes;
    float quality;
};

// AttackerTest already derives from testing::Test, so only the parameter interface is added; each
// case gets a freshly built fixture.
class ReceptionQualityTest : public AttackerTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(ReceptionQualityTest, ComesFromTheAngleToTheNearestZoneCentre) {
    ActivateStage();
    PlaceBallAt(GetParam().degrees);
    // Starts outside the 0 to 1 range, so a call that never wrote its result would be noticed.
    float quality = -1;
    EXPECT_EQ(receiver->PassRecievingSuccessful(ball, stage.ReceivingAttackerConfig.get(), quality),
              GetParam().passes);
    EXPECT_NEAR(quality, GetParam().quality, 1e-3f);
}

// Half of an 80 degree zone is 40, so 39 is caught with 1 - 39/180 = 0.783 and 41 is refused with
// 0.772. At 90 degrees both centres are equally far, which gives 0.5, and 180 is the centre of the
// second zone, hence a full 1.0 again.
INSTANTIATE_TEST_SUITE_P(EightyDegreeZones, ReceptionQualityTest,
                         testing::Values(QualityCase{0, true, 1.0f}, QualityCase{39, true, 1 - 39 / 180.0f},
                                         QualityCase{-39, true, 1 - 39 / 180.0f},
                                         QualityCase{41, false, 1 - 41 / 180.0f},
                                         QualityCase{90, false, 0.5f}, QualityCase{180, true, 1.0f}));

// This ring has a single zone that accepts every tested direction, so the angle costs only
// quality: 60 degrees gives 0.667 and 179 degrees still passes with about 0.006.
TEST_F(AttackerTest, NonMovingRingTakesAnyDirectionWithAQualityByAngle) {
    stage.ReceivingAttackerConfig = std::make_shared<Configs::ReceivingAttackerNonMovingConfig>();
    auto nonMoving = std::make_shared<Configs::ReceivingAttackerNonMovingConfig>();
    // With a random start angle the zone centre would differ from run to run, and the expected
    // qualities could not be computed.
    nonMoving->ZonesCirceRandomRotation = false;
    stage.ReceivingAttackerConfig = nonMoving;
    ActivateStage();
    ASSERT_EQ(receiver->ZonesCircle()->GoodZones().size(), 1u);
    for (float degrees : {0.0f, 60.0f, -120.0f, 179.0f}) {
        PlaceBallAt(degrees);
        float quality = -1;
        EXPECT_TRUE(receiver->PassRecievingSuccessful(ball, nonMoving.get(), quality)) << degrees;
        EXPECT_NEAR(quality, 1.0f - std::fabs(degrees) / 180.0f, 1e-3f) << degrees;
    }
}

// The ball is placed at 0 degrees, which a normal ring rates as perfect, so the refusal comes from
// the config alone. The quality is written as 0 even then, and a caller does not read a stale
// value.
TEST_F(AttackerTest, ReceivingConfigOfAnotherTypeHidesTheRingAndFailsEveryPass) {
    stage.ReceivingAttackerConfig = std::make_shared<OddReceivingConfig>();
    ActivateStage();
    EXPECT_TRUE(receiver->ZonesCircle()->GoodZones().empty());
    PlaceBallAt(0);
    float quality = -1;
    EXPECT_FALSE(receiver->PassRecievingSuccessful(ball, stage.ReceivingAttackerConfig.get(), quality));
    EXPECT_EQ(quality, 0.0f);
}

// The haptic belongs to the test itself and not to its outcome: a catch, a miss in the gap and a
// call on a player who is not receiving each add one. The count is compared with a plain 3, so it
// has to start from zero.
TEST_F(AttackerTest, EveryReceptionTestPlaysTheHapticWhenVibrationIsOn) {
    PlayerControl::PlayerProfile* profile = match->profile;
    ActivateStage();
    float quality = 0;
    profile->SetVibrationEnabled(true);
    PlaceBallAt(0);
    receiver->PassRecievingSuccessful(ball, stage.ReceivingAttackerConfig.get(), quality);
    PlaceBallAt(90);
    receiver->PassRecievingSuccessful(ball, stage.ReceivingAttackerConfig.get(), quality);
    passer->PassRecievingSuccessful(ball, stage.ReceivingAttackerConfig.get(), quality);  // not ready
    EXPECT_EQ(Sounds::Haptics::MediumCount(), 3);
    // Vibration is switched off before a fourth call; the count staying at 3 shows that the
    // setting is consulted on each call.
    profile->SetVibrationEnabled(false);
    receiver->PassRecievingSuccessful(ball, stage.ReceivingAttackerConfig.get(), quality);
    EXPECT_EQ(Sounds::Haptics::MediumCount(), 3);
}

TEST_F(AttackerTest, AimedPassThroughAGoodZoneIsCaughtBeforeItsEndAtFullSpeed) {
    ActivateStage();
    // Taken before the kick, because the point is computed from the ball's position and the ball
    // leaves with the pass.
    const Vector3 point = receiver->GetBallReceivingPoint(ball->Position());
    passer->Pass();
    // The flag reported with the start of a pass says whether it was aimed: true from the ready
    // state, false for a quick pass.
    EXPECT_EQ(match->passStarted, std::vector<bool>{true});
    EXPECT_TRUE(ball->IsFlying());
    float caughtAt = -1;
    // At 80 units per second the ball covers about 1.33 units a frame, so it needs some 15 frames
    // for this distance and 40 leave ample room. The loop stops on the frame of the catch, when
    // the ball is still where it was caught.
    for (int i = 0; i < 40 && caughtAt < 0; ++i) {
        Step();
        if (receiver->CurrentState() == Attacker::State::Receiving)
            caughtAt = Vector3::Distance(ball->Position(), point);
    }
    // A pass that is never caught leaves caughtAt at -1 and fails here as well.
    EXPECT_GT(caughtAt, 0.5f) << "the trigger must be reached while the ball is still flying";
    EXPECT_EQ(match->passCompleted, 1);
    EXPECT_NEAR(match->lastQuality, 1.0f, 1e-3f);
    EXPECT_EQ(match->Failures(), 0);
    // A catch updates the receiver, the ball and the match together, so all three are checked for
    // agreement on who holds the ball.
    EXPECT_EQ(receiver->AttachedBall(), ball);
    EXPECT_TRUE(ball->IsFollowing());
    EXPECT_EQ(match->gm->FootballerWithBall(), receiver);
}

TEST_F(AttackerTest, AimedPassIntoAGapFailsTheStageAndBouncesOff) {
    ActivateStage();
    // Moves the zone centres to 90 and 270 degrees. The nearest zone edges are then 50 degrees
    // away from the line of the pass, which meets the ring in the middle of a gap.
    receiver->ZonesCircle()->RotateAroundZ(90.0f);
    passer->Pass();
    for (int i = 0; i < 40 && match->Failures() == 0; ++i)
        Step();
    EXPECT_EQ(match->Failures(), 1);
    EXPECT_EQ(match->passCompleted, 0);
    EXPECT_TRUE(ball->IsFlying());
    EXPECT_LT(ball->LastDirection().z, 0.0f);  // back towards the passer
}

TEST_F(AttackerTest, QuickPassWhileTurningGoesAlongTheFacingAndNeverBecomesReady) {
    // Faces the passer 90 degrees away from the receiver, so activation has to turn him first and
    // three frames are too few to finish.
    passer->Init({{0, 0, 0}, Quaternion::AngleAxis(90.0f, Vector3::up())}, {"P"}, {});
    match->gm->AttachBall(passer, ball, true);
    passer->ActivatePasser(&stage);
    Step(3);
    ASSERT_TRUE(passer->PreparingToPass());
    // Read while the ball is still held; once it has been kicked this direction would no longer
    // show where he was facing.
    const Vector3 facing = passer->AttackerToBallDirection();
    passer->Pass();
    EXPECT_EQ(match->passStarted, std::vector<bool>{false});
    EXPECT_EQ(passer->CurrentState(), Attacker::State::Passing);
    EXPECT_NEAR(Vector3::Angle(ball->LastDirection(), facing), 0.0f, 1e-2f);
    // Long enough for an unbroken turn to finish. If the pass had not ended the turn, he would
    // drop back from Passing to ready and raise passAiming.
    Step(60);
    EXPECT_EQ(passer->CurrentState(), Attacker::State::Passing);
    EXPECT_EQ(match->passAiming, 0);
}

// The change of state and the start event do not depend on the config; only the kick does. The
// ball therefore stays held although the pass was announced.
TEST_F(AttackerTest, PassWithAPassingConfigOfAnotherTypeLeavesTheBall) {
    stage.PassingAttackerConfig = std::make_shared<OddPassingConfig>();
    ActivateStage();
    passer->Pass();
    EXPECT_EQ(passer->CurrentState(), Attacker::State::Passing);
    EXPECT_EQ(match->passStarted, std::vector<bool>{true});
    EXPECT_TRUE(ball->IsFollowing());
}

TEST_F(AttackerTest, RotatingPasserCirclesTheBallUntilHePasses) {
    auto rotating = std::make_shared<Configs::PassingAttackerRotatingConfig>();
    rotating->AngleLimit = 90.0f;
    stage.PassingAttackerConfig = rotating;
    ActivateStage();
    Step(30);
    EXPECT_TRUE(passer->BallPlace()->IsRotating());
    // Compares the ball's direction with the way the body faces; a ball simply held in front would
    // give an angle near zero.
    EXPECT_GT(Vector3::Angle(passer->AttackerToBallDirection(), passer->transform()->forward()), 20.0f);
    passer->Pass();
    // The sweep gets one frame after the pass in which to end before it is checked.
    Step();
    EXPECT_FALSE(passer->BallPlace()->IsRotating());
}

// A player state and a ball state, with whether their contact counts. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct ContactCase {
    const char* name;
    Attacker::State state;
    BallControl::Ball::State ball;
    bool counted;
};

class AttackerContactTest : public AttackerTest, public testing::WithParamInterface<ContactCase> {};

TEST_P(AttackerContactTest, OnlyAFreeBallOnAPlayerNotPreparingCounts) {
    const ContactCase& c = GetParam();
    Attacker* bystander = players::MakeAttacker(&zoneTemplate, {10, 0, 10}, 0, "B");
    // Sets the state directly, without an activation, so the outcome depends on this value and not
    // on a stage or a turn.
    bystander->SetState(c.state);
    ball->transform()->SetPosition({10, 0.7f, 11.5f});
    // A free ball in flight, so that its rebound has a speed to start from.
    if (c.ball == BallControl::Ball::State::Free) ball->MoveToPosition({10, 0.7f, 40.0f}, false, false);
    if (c.ball == BallControl::Ball::State::Stopped) ball->Stop();
    if (c.ball == BallControl::Ball::State::Following)
        ball->Follow(bystander->BallPlace()->transform(), true);
    // Calls the handler by hand instead of stepping the physics, so exactly one contact takes
    // place with the states set above.
    bystander->OnTriggerEnter(ball->GetComponent<engine::SphereCollider>());
    EXPECT_EQ(match->Failures(), c.counted ? 1 : 0);
    // A counted contact sends the ball back the way it came.
    EXPECT_EQ(ball->LastDirection().z < 0.0f, c.counted);
}

// Each later case differs from the first in one field, either the player's state or the ball's, so
// a failure points at the condition that broke. Uncounted free balls keep flying towards +z.
INSTANTIATE_TEST_SUITE_P(Cases, AttackerContactTest,
                         testing::Values(ContactCase{"OutsideTheStage", Attacker::State::NotActive,
                                                     BallControl::Ball::State::Free, true},
                                         ContactCase{"PreparingToPass", Attacker::State::PreparingToPass,
                                                     BallControl::Ball::State::Free, false},
                                         ContactCase{"PreparingToShoot", Attacker::State::PreparingToShoot,
                                                     BallControl::Ball::State::Free, false},
                                         ContactCase{"HeldBall", Attacker::State::NotActive,
                                                     BallControl::Ball::State::Following, false},
                                         ContactCase{"StoppedBall", Attacker::State::NotActive,
                                                     BallControl::Ball::State::Stopped, false}),
                         [](const testing::TestParamInfo<ContactCase>& info) { return info.param.name; });

// A half turn is still under way after five frames, and 90 more would be enough to complete it.
// Staying NotActive shows that Deactivate cancels the turn and does not merely change the state.
TEST_F(AttackerTest, DeactivatingDuringTheTurnStopsThePreparation) {
    passer->Init({{0, 0, 0}, Quaternion::AngleAxis(180.0f, Vector3::up())}, {"P"}, {});
    match->gm->AttachBall(passer, ball, true);
    passer->ActivatePasser(&stage);
    Step(5);
    passer->Deactivate(false);
    Step(90);
    EXPECT_EQ(passer->CurrentState(), Attacker::State::NotActive);
    EXPECT_EQ(match->passAiming, 0);
}

TEST_F(AttackerTest, ReplayingAStageDuringTheTurnMakesThePasserReadyOnce) {
    passer->Init({{0, 0, 0}, Quaternion::AngleAxis(180.0f, Vector3::up())}, {"P"}, {});
    match->gm->AttachBall(passer, ball, true);
    passer->ActivatePasser(&stage);
    Step(5);
    // Stopped and started again with no frame in between. A first turn left running would finish
    // alongside the second and raise passAiming to 2.
    passer->Deactivate(false);
    passer->ActivatePasser(&stage);
    Step(90);
    EXPECT_TRUE(passer->ReadyToPass());
    EXPECT_EQ(match->passAiming, 1);
}

TEST_F(AttackerTest, AStageWhoseReceiverDidNotResolveNeitherHangsNorCrashes) {
    // With nobody to turn towards, the passer is ready within three frames; waiting for a receiver
    // here would block the stage.
    stage.ReceivingAttacker = nullptr;
    match->gm->AttachBall(passer, ball, true);
    passer->ActivatePasser(&stage);
    Step(3);
    EXPECT_TRUE(passer->ReadyToPass());
    // Must exist before the pass to catch its message. An aimed pass without a target logs one
    // error and keeps the ball.
    engine::CapturingLogSink log;
    passer->Pass();
    EXPECT_TRUE(ball->IsFollowing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // A quick pass has no point to aim at either; it still flies.
    passer->SetState(Attacker::State::PreparingToPass);
    // The first pass kicked nothing, so he still has the ball. From PreparingToPass this is a
    // quick pass, which follows his facing and needs no receiver.
    passer->Pass();
    EXPECT_TRUE(ball->IsFlying());
}

TEST_F(AttackerTest, ShootWithoutABallChangesStateButKicksNothing) {
    Configs::GameFlowStageShotOnGoal shot;
    shot.ShootingAttacker = passer;
    shot.GoalShooterConfig = std::make_shared<Configs::GoalShooterNonMovingConfig>();
    std::vector<bool> started;
    // The handler captures the vector by reference. The connection is declared after it, so it is
    // dropped first and can never write to a dead vector.
    engine::ScopedConnection shootStartedSub =
        match->gm->ShootStarted.Add([&](bool aimed) { started.push_back(aimed); });
    // No ball is attached beforehand. The one in the scene belongs to nobody, and the shot must
    // not reach for it.
    passer->ActivateGoalShooter(&shot);
    Step(5);
    ASSERT_TRUE(passer->ReadyToShoot());
    passer->Shoot();
    EXPECT_EQ(passer->CurrentState(), Attacker::State::Shooting);
    EXPECT_EQ(started, std::vector<bool>{true});
    EXPECT_FALSE(ball->IsFlying());
}

TEST_F(AttackerTest, LinkedStarRidesOnTheCentreLineOfTheZoneAtItsAngle) {
    engine::GameObject* starObject = engine::GameObject::Create("Star");
    starObject->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    auto* star = starObject->AddComponent<Stars::Star>();
    // The star is linked before the ring has its zones, so it has to find its place when Setup
    // runs afterwards.
    receiver->LinkStarToZonesCircle(star, 180.0f);
    Zones::ZonesCircle* ring = receiver->ZonesCircle();
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    // Drops the height, because the star floats above the ring while the centre line is compared
    // in the ground plane. It reads both positions on each call and can be used again after the
    // ring turns.
    auto starDirection = [&] {
        Vector3 d = star->transform()->position() - ring->transform()->position();
        d.y = 0;
        return d;
    };
    EXPECT_NEAR(Vector3::Angle(starDirection(), ring->GoodZones()[1]->CenterLine()), 0.0f, 0.05f);
    EXPECT_NEAR(starDirection().magnitude(), 5.0f, 1e-3f);
    EXPECT_GT(star->transform()->position().y, ring->transform()->position().y);
    // Moves the second zone's centre from 180 to 210 degrees; the star has to follow without being
    // linked again.
    ring->RotateAroundZ(30.0f);
    EXPECT_NEAR(Vector3::Angle(starDirection(), ring->GoodZones()[1]->CenterLine()), 0.0f, 0.05f);
}

TEST_F(AttackerTest, ArrowShowsWhilePreparingToPassAndHidesAsReceiver) {
    engine::GameObject* arrowObject = engine::GameObject::Create("Arrow", passer->transform());
    auto* arrow = arrowObject->AddComponent<UI::FootballerArrow>();
    passer->SetArrow(arrow);
    // Switched off first, so finding it active later proves that the preparation turned it on.
    arrowObject->SetActive(false);
    ActivateStage();
    EXPECT_TRUE(arrowObject->activeSelf());
    passer->Deactivate(false);
    EXPECT_FALSE(arrowObject->activeSelf());
}

}  // namespace
