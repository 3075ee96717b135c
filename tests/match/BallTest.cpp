// The ball: forced moves, targeted legs, bouncing series and their failure, the free ball's watch,
// bounce directions, following, and the ball place's sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayersFixtures.h"
#include "engine/render/TrailRenderer.h"
#include "framework/UpdateManager.h"

namespace {

using BallControl::Ball;
using engine::Vector3;
using players::Step;

class BallTest : public testing::Test {
protected:
    // Makes a ball with the default test config and no players, so nothing in the scene can
    // deflect it.
    void SetUp() override {
        players::UseFrameLockedPhysics();
        match = std::make_unique<players::Match>();
        ball = players::MakeBall();
        Step();  // the clock has a frame time from here on
    }
    bool TrailOn() const { return ball->GetComponent<engine::TrailRenderer>()->emitting(); }

    std::unique_ptr<players::Match> match;
    Ball* ball = nullptr;
};

// The last argument makes the move a placement: the position changes inside the call, without a
// frame passing, and no trail is drawn across the jump.
TEST_F(BallTest, ForcedMoveIsPlacedAtOnceFreeWithoutTrailOrFlight) {
    ball->MoveToPosition({4, 0.7f, 9}, false, true);
    EXPECT_EQ(ball->Position(), (Vector3{4, 0.7f, 9}));
    EXPECT_EQ(ball->CurrentState(), Ball::State::Free);
    EXPECT_FALSE(ball->IsFlying());
    EXPECT_FALSE(TrailOn());
}

TEST_F(BallTest, ZeroLengthLegEndsInItsFirstStepWithoutMoving) {
    const Vector3 start = ball->Position();
    // The height difference is ignored and the remaining 0.005 units count as no distance. The leg
    // therefore ends inside the call, and even the height stays as it was.
    ball->MoveToPosition(start + Vector3{0.005f, 3, 0}, false, false);
    EXPECT_FALSE(ball->IsFlying());
    EXPECT_EQ(ball->Position(), start);
    EXPECT_EQ(ball->CurrentState(), Ball::State::Free);
}

// Arriving does not end the watch on a free ball. The time runs on from the kick, so a pass that
// nobody touches still fails the stage, between frames 88 and 92.
TEST_F(BallTest, AimedPassEndingWithoutContactStillFailsTheStageAfterResetTime) {
    ball->MoveToPosition({10, 0.7f, 0}, false, false);
    EXPECT_TRUE(TrailOn());
    Step(20);  // 10 units at 80 u/s: arrived, lying free
    EXPECT_FALSE(ball->IsFlying());
    EXPECT_EQ(ball->CurrentState(), Ball::State::Free);
    EXPECT_NEAR(ball->Position().x, 10.0f, 1e-4f);
    EXPECT_FALSE(TrailOn());
    Step(68);  // 88 frames after the kick: still within ResetTime
    EXPECT_EQ(match->Failures(), 0);
    Step(4);
    EXPECT_EQ(match->Failures(), 1);
    // Reported once per kick.
    match->Rearm();
    // Longer than the whole limit, so a watch that started over by itself would report a second
    // failure.
    Step(120);
    EXPECT_EQ(match->Failures(), 1);
}

TEST_F(BallTest, BouncingSeriesFliesShrinkingLegsUntilResetTime) {
    // Speed curve ending at 1, bounciness 0.8: legs L, 0.8 L, ... at 80, 64, 51.2, ...
    ball->MoveInDirection({1, 0, 0}, {20, 0.7f, 0}, false, false);
    // The first leg is entered by hand; the loop then adds a leg whenever the speed changes.
    std::vector<float> speeds{ball->LastSpeed()};
    std::vector<float> legStarts{0.0f};
    int failedAt = -1;
    for (int frame = 1; frame <= 120 && failedAt < 0; ++frame) {
        Step();
        if (match->Failures() > 0) failedAt = frame;
        if (ball->IsFlying() && std::fabs(ball->LastSpeed() - speeds.back()) > 1e-3f) {
            speeds.push_back(ball->LastSpeed());
            // The ball has already moved for one frame when the new speed is seen, so that frame's
            // distance is taken off again. For the second leg this is 64/60, about 1.07 units.
            legStarts.push_back(ball->Position().x - ball->LastSpeed() * players::kDt);
        }
    }
    // Speed and length shrink by the same factor, so each leg lasts 20/80 of a second, or 15
    // frames. Six legs start before the limit at about frame 90, and they give the five lengths
    // compared below.
    ASSERT_GE(speeds.size(), 6u);
    float expectedSpeed = 80.0f, expectedLength = 20.0f;
    for (size_t i = 0; i + 1 < 6; ++i) {
        EXPECT_NEAR(speeds[i], expectedSpeed, 1e-3f) << "leg " << i;
        EXPECT_NEAR(legStarts[i + 1] - legStarts[i], expectedLength, 0.02f) << "leg " << i;
        expectedSpeed *= 0.8f;
        expectedLength *= 0.8f;
    }
    // The limit counts from the kick, not per leg.
    EXPECT_GE(failedAt, 89);
    EXPECT_LE(failedAt, 92);
    EXPECT_FALSE(ball->IsFlying());
    EXPECT_EQ(ball->CurrentState(), Ball::State::Free);
}

// The first leg would take 375 frames, so the second kick catches the ball in flight. By the first
// check 148 frames have passed since the first kick, well over the limit, and only a timer
// restarted by the second kick explains the absence of a failure.
TEST_F(BallTest, ReKickRestartsTheStateTimer) {
    ball->MoveToPosition({500, 0.7f, 0}, false, false);
    Step(60);
    ball->MoveInDirection({-1, 0, 0}, ball->Position() + Vector3{-300, 0, 0}, false, true);
    Step(88);
    EXPECT_EQ(match->Failures(), 0);
    Step(4);
    EXPECT_EQ(match->Failures(), 1);
}

// The leg would last 150 frames, so the stop falls in mid-flight. The 200 frames afterwards are
// more than twice the limit, which shows that a stopped ball is no longer watched.
TEST_F(BallTest, StopDuringAFlightMeansNoLaterFailure) {
    ball->MoveToPosition({200, 0.7f, 0}, false, false);
    Step(10);
    ball->Stop();
    EXPECT_EQ(ball->CurrentState(), Ball::State::Stopped);
    EXPECT_FALSE(TrailOn());
    Step(200);
    EXPECT_EQ(match->Failures(), 0);
}

// A zero direction starts no flight, but the kick still sets the ball free and starts the watch,
// so the stage cannot hang on it.
TEST_F(BallTest, KickWithoutADirectionLiesFreeAndFailsAfterResetTime) {
    const Vector3 start = ball->Position();
    ball->MoveInDirection(Vector3::zero(), start, false, false);
    EXPECT_FALSE(ball->IsFlying());
    Step(88);
    EXPECT_EQ(match->Failures(), 0);
    Step(4);
    EXPECT_EQ(match->Failures(), 1);
    EXPECT_EQ(ball->Position(), start);
}

TEST_F(BallTest, EmptyLegsThatNeverSlowDownEachTakeAFrameAndEndAtResetTime) {
    auto config = players::FlatBallConfig();
    // With no loss of speed the series never ends through slowness, and with a leg of no length it
    // never ends through distance. Spending a frame on each leg keeps the chain from looping
    // inside one update and leaves the time limit to end it.
    config->Bounciness = 1.0f;
    ball->SetConfig(config);
    const Vector3 start = ball->Position();
    ball->MoveInDirection({0, 0, 1}, start, false, false);
    Step(88);
    EXPECT_TRUE(ball->IsFlying());
    EXPECT_EQ(match->Failures(), 0);
    Step(4);
    EXPECT_EQ(match->Failures(), 1);
    EXPECT_FALSE(ball->IsFlying());
}

TEST_F(BallTest, SlowBouncesFailAsSoonAsTheSpeedDropsToTheFloor) {
    auto config = players::FlatBallConfig();
    config->Bounciness = 0.1f;
    ball->SetConfig(config);
    // 80, 8, 0.8, 0.08: the fourth leg would start below 0.1.
    ball->MoveInDirection({1, 0, 0}, {1, 0.7f, 0}, false, false);
    // Far below the 88 frames that are still within the time limit, so the failure can only come
    // from the speed.
    Step(30);
    EXPECT_EQ(match->Failures(), 1);
}

struct BounceCase {
    const char* name;
    Vector3 kickTowards;  // zero: the ball is held
    Vector3 obstacle;
    Vector3 expected;
};

class BallBounceTest : public BallTest, public testing::WithParamInterface<BounceCase> {};

// Checks the direction alone, with no physics contact. A moving ball is mirrored about the line
// from the obstacle to itself; a held one has no direction to mirror and leaves along that line.
TEST_P(BallBounceTest, LeavesTheObstacleAsReflectedOrStraightAway) {
    const BounceCase& c = GetParam();
    ball->transform()->SetPosition({0, 0.7f, 0});
    if (c.kickTowards == Vector3::zero()) {
        auto* place = engine::GameObject::Create("Place");
        ball->Follow(place->transform(), true);
    } else {
        ball->MoveToPosition(c.kickTowards * 100.0f + Vector3{0, 0.7f, 0}, false, false);
        // The kick may already have moved the ball, and the expected directions are computed from
        // the origin.
        ball->transform()->SetPosition({0, 0.7f, 0});
    }
    const Vector3 d = ball->GetBounceReflectionDirection(c.obstacle);
    EXPECT_NEAR(d.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(d.z, c.expected.z, 1e-4f);
}

// In the glancing case the line from the obstacle points along (-1, 0, -1). Mirroring a ball that
// travels along +z about it turns its course by 90 degrees, to (-1, 0, 0).
INSTANTIATE_TEST_SUITE_P(Cases, BallBounceTest,
                         testing::Values(BounceCase{"HeldGoesStraightAway", {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
                                         BounceCase{"HeadOn", {1, 0, 0}, {1, 0.7f, 0}, {-1, 0, 0}},
                                         BounceCase{"Glancing", {0, 0, 1}, {1, 0.7f, 1}, {-1, 0, 0}},
                                         BounceCase{
                                             "ObstacleHeightIgnored", {0, 0, 1}, {0, 5, 2}, {0, 0, -1}}),
                         [](const testing::TestParamInfo<BounceCase>& info) { return info.param.name; });

// 15 frames are a quarter of a second, hence 5 of the 10 units. The next 20 would carry the ball
// to 11.7, so the exact match at the end shows that it stops at the place and does not overshoot.
TEST_F(BallTest, FollowWithoutSnappingMovesAtTwentyUnitsPerSecond) {
    auto* place = engine::GameObject::Create("Place");
    place->transform()->SetPosition({10, 0.7f, 0});
    ball->Follow(place->transform(), false);
    EXPECT_EQ(ball->CurrentState(), Ball::State::Following);
    // A held ball has no direction of travel, which is what makes its bounce go straight away from
    // an obstacle.
    EXPECT_EQ(ball->LastDirection(), Vector3::zero());
    Step(15);
    EXPECT_NEAR(ball->Position().x, 5.0f, 1e-3f);
    Step(20);
    EXPECT_EQ(ball->Position(), place->transform()->position());
}

TEST_F(BallTest, SnappingFollowSitsOnThePlaceAndTracksIt) {
    auto* place = engine::GameObject::Create("Place");
    place->transform()->SetPosition({10, 0.7f, 3});
    ball->Follow(place->transform(), true);
    EXPECT_EQ(ball->Position(), place->transform()->position());
    place->transform()->SetPosition({11, 0.7f, 3});
    Step();
    EXPECT_EQ(ball->Position(), place->transform()->position());
    // A free ball's watch does not run while it is held.
    Step(200);
    EXPECT_EQ(match->Failures(), 0);
}

// Needs neither match nor ball: the place is a child of the player, 1.5 units in front of him, and
// is moved around him directly.
class BallPlaceTest : public testing::Test {
protected:
    void SetUp() override {
        pivot = engine::GameObject::Create("Player");
        auto* placeObject = engine::GameObject::Create("BallPlace", pivot->transform());
        placeObject->transform()->SetLocalPosition({0, 0.7f, 1.5f});
        place = placeObject->AddComponent<BallControl::BallPlace>();
        Step();
    }
    // Signed angle of the place around the pivot, from its start direction (+z).
    float AngleNow() const {
        // Zero along +z and positive towards +x. The result wraps at 180 degrees, so it suits
        // sweeps that stay within half a turn; the full circle is read from Angle(), which keeps
        // counting.
        Vector3 d = place->Position() - pivot->transform()->position();
        return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    }
    engine::GameObject* pivot = nullptr;
    BallControl::BallPlace* place = nullptr;
};

// At 90 degrees a second the place moves 1.5 degrees a frame, so the 1.6 tolerance allows for
// about one frame at the ends. In 240 frames it travels 360 degrees and turns at 45, 135, 225 and
// 315 of them, which is four reversals.
TEST_F(BallPlaceTest, LimitedSweepSwingsHalfTheLimitEitherSideAndReverses) {
    place->RotateAround(pivot->transform(), 90.0f, true, 90.0f, [] { return false; });
    float lo = 0, hi = 0;
    int reversals = 0;
    float last = 0, lastStep = 0;
    for (int i = 0; i < 240; ++i) {
        Step();
        const float a = AngleNow();
        const float stepNow = a - last;
        // Frames without movement are skipped, and lastStep keeps the last real direction, so a
        // pause at the limit is not mistaken for a reversal.
        if (lastStep != 0 && stepNow != 0 && (stepNow > 0) != (lastStep > 0)) ++reversals;
        if (stepNow != 0) lastStep = stepNow;
        last = a;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_NEAR(hi, 45.0f, 1.6f);
    EXPECT_NEAR(lo, -45.0f, 1.6f);
    EXPECT_GE(reversals, 3);
}

TEST_F(BallPlaceTest, FullTurnLimitCirclesWithoutEndUntilTheConditionHolds) {
    bool stop = false;
    // The condition captures the flag by reference and is asked as the sweep goes on. Setting the
    // flag later takes effect in the next frame.
    place->RotateAround(pivot->transform(), 180.0f, false, 360.0f, [&] { return stop; });
    Step(150);  // 2.5 s: 450 degrees anticlockwise
    // The third argument is false here, which makes the angle count downwards. The tolerance is
    // just over the 3 degrees covered in one frame.
    EXPECT_NEAR(place->Angle(), -450.0f, 3.1f);
    stop = true;
    Step();
    EXPECT_FALSE(place->IsRotating());
    const Vector3 held = place->Position();
    Step(10);
    EXPECT_EQ(place->Position(), held);
}

TEST_F(BallPlaceTest, DisablingPutsThePlaceBack) {
    place->RotateAround(pivot->transform(), 90.0f, true, 360.0f, [] { return false; });
    Step(20);
    EXPECT_GT(std::fabs(AngleNow()), 10.0f);
    // Acts at once, without a frame: the sweep ends and the local position returns to its start,
    // so the next use does not begin from about 30 degrees off.
    place->SetEnabled(false);
    EXPECT_EQ(place->transform()->localPosition(), (Vector3{0, 0.7f, 1.5f}));
    EXPECT_FALSE(place->IsRotating());
}

}  // namespace
