// Footballer movement: the looping path walk, the chase, the side-to-side walk, the penalty dodge,
// and the aiming points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayersFixtures.h"
#include "engine/core/Log.h"
#include "framework/Hub.h"
#include "match/Footballer.h"
#include "match/MatchInterface.h"

namespace {

using engine::Vector3;
using Footballers::Footballer;
using players::Step;

// Drives one footballer frame by frame and compares its position, and the hub signals counted
// along the way, with figures worked out from speed and time at 60 frames per second. The fixture
// builds a player with a ball place as its child, puts it at the origin and steps one frame before
// the test body runs. HubCounts subscribes as the fixture is constructed, so signals raised in
// SetUp count too. Its handlers capture this, so it must stay where it was built: a copy would
// leave them counting into the old object.
struct HubCounts {
    int left = 0, right = 0, idle = 0, moveLeft = 0, moveRight = 0, keeperStar = 0;
    std::vector<SignalsFramework::ScopedSubscription> listening;
    HubCounts() {
        listening.push_back(Data::Hub::MoveLeftDefender().Subscribe([this] { ++left; }));
        listening.push_back(Data::Hub::MoveRightDefender().Subscribe([this] { ++right; }));
        listening.push_back(Data::Hub::SetIdleDefender().Subscribe([this] { ++idle; }));
        listening.push_back(Data::Hub::MoveLeft().Subscribe([this] { ++moveLeft; }));
        listening.push_back(Data::Hub::MoveRight().Subscribe([this] { ++moveRight; }));
        listening.push_back(Data::Hub::SetPosKeeperStar().Subscribe([this] { ++keeperStar; }));
    }
};

class FootballerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Current().BeginBuild();
        engine::GameObject* go = engine::GameObject::Create("Player");
        auto* place = engine::GameObject::Create("BallPlace", go->transform());
        place->transform()->SetLocalPosition({0, 0.7f, 1.5f});
        place->AddComponent<BallControl::BallPlace>();
        player = go->AddComponent<Footballer>();
        engine::Runtime::Current().EndBuild();
        Place({0, 0, 0});
        Step();
    }
    void Place(Vector3 position) { player->Init({position, engine::Quaternion::identity()}, {"F"}); }
    float X() const { return player->Position().x; }

    Footballer* player = nullptr;
    HubCounts hub;
};

TEST_F(FootballerTest, LoopingTwoPointWalkGoesBackAndForthAndSignalsItsEnds) {
    Place({-5, 0, 0});
    player->MoveByPath({{-5, 0, 0}, {5, 0, 0}}, 10.0f, true);
    int nearLeft = 0, nearRight = 0;
    std::vector<float> xs;
    for (int i = 0; i < 200; ++i) {
        Step();
        xs.push_back(X());
        // A frame at speed 10 covers about 0.17 units, so 4.9 picks out the frames within one step
        // of an end, and the bool adds 1 for each.
        nearLeft += X() <= -4.9f;
        nearRight += X() >= 4.9f;
    }
    // To the second point by 1 s, back through the first by 2 s, at the second again by 3 s.
    EXPECT_NEAR(xs[59], 5.0f, 0.4f);
    EXPECT_NEAR(xs[119], -5.0f, 0.6f);
    EXPECT_NEAR(xs[179], 5.0f, 0.8f);
    EXPECT_GT(nearLeft, 0);
    EXPECT_GT(nearRight, 0);
    // Signals are expected on about as many frames as the player spends near an end, hence a slack
    // of 2 rather than equality.
    EXPECT_NEAR(hub.left, nearLeft, 2);
    EXPECT_NEAR(hub.right, nearRight, 2);
}

TEST_F(FootballerTest, StopEndsALoopingWalkForGood) {
    Place({-5, 0, 0});
    player->MoveByPath({{-5, 0, 0}, {5, 0, 0}}, 10.0f, true);
    // Half a second at speed 10 leaves the player near x = 0, away from both ends. The 200 frames
    // after Stop would be enough for more than a whole round trip.
    Step(30);
    player->Stop();
    const float x = X();
    Step(200);
    EXPECT_FLOAT_EQ(X(), x);
    EXPECT_FALSE(player->IsWalkingPath());
}

TEST_F(FootballerTest, PathsTooShortToWalkAreRefused) {
    engine::CapturingLogSink log;
    player->MoveByPath({}, 10.0f, true);
    player->MoveByPath({{3, 0, 0}}, 10.0f, true);
    Step(30);
    EXPECT_FALSE(player->IsWalkingPath());
    EXPECT_EQ(player->Position(), Vector3::zero());
}

TEST_F(FootballerTest, ChaseArrivesThenSignalsIdleEveryFrameAndFollowsAMovingTarget) {
    Vector3 target{3, 0, 4};
    // The target is a callback read during the chase, so changing the variable later redirects the
    // player without a second MoveTo. The distance is 5 (legs of 3 and 4) at speed 5, so arrival
    // falls at about frame 60; 59 frames and then 2 more bracket it with room for rounding.
    player->MoveTo([&] { return target; }, 5.0f);
    Step(59);
    EXPECT_EQ(hub.idle, 0);
    Step(2);
    EXPECT_EQ(player->Position(), target);
    const int idle = hub.idle;
    EXPECT_GE(idle, 1);
    Step(10);
    EXPECT_EQ(hub.idle, idle + 10);
    target = {3, 0, 14};
    Step(30);
    EXPECT_EQ(hub.idle, idle + 10);
    EXPECT_NEAR(player->Position().z, 4.0f + 2.5f, 0.1f);
}

TEST_F(FootballerTest, SideToSideWalkStartsLeftSignalsEachArrivalOnceAndHoldsWhileFrozen) {
    player->MoveFromSideToSideByX(2.0f, 4.0f);
    Step(15);
    EXPECT_NEAR(X(), -1.0f, 1e-3f);
    GM::StopMoveFlag::Set(true);
    // The checks made while the flag is set use EXPECT, not ASSERT, so a failure still reaches the
    // line that clears it.
    Step(60);
    EXPECT_NEAR(X(), -1.0f, 1e-3f);
    GM::StopMoveFlag::Set(false);
    Step(165);  // arrivals at x1 (0.5 s), x2 (1.5 s), x1 (2.5 s) of walking
    EXPECT_EQ(hub.moveLeft, 2);
    EXPECT_EQ(hub.moveRight, 1);
}

TEST_F(FootballerTest, PenaltyDodgeAlternatesFromTheRightWithTheSpeedOfItsSide) {
    player->MovePenalty(true, 5.0f, 16.0f, 8.0f, 0.5f, 0.5f, Configs::PenaltyMovingSide::Right, false);
    std::vector<int> sides;
    float lastX = X(), fastestRight = 0, fastestLeft = 0;
    for (int i = 0; i < 300; ++i) {
        Step();
        const float x = X(), speed = std::fabs(x - lastX) * 60.0f;
        // Legs to and from the second point (+x) run at 8, to and from the first at 16.
        if (x > 0 || lastX > 0)
            fastestRight = std::max(fastestRight, speed);
        else
            fastestLeft = std::max(fastestLeft, speed);
        // Repeated frames of one wait collapse into a single entry. With waits of 0.5 s the
        // arrivals come at about 0.6 s (right), 2.6 s (left) and 4.5 s (right), inside the 5 s
        // run.
        const int side = x >= 4.999f ? 2 : (x <= -4.999f ? 1 : 0);
        if (side != 0 && (sides.empty() || sides.back() != side)) sides.push_back(side);
        lastX = x;
    }
    EXPECT_NEAR(fastestRight, 8.0f, 1e-2f);
    EXPECT_NEAR(fastestLeft, 16.0f, 1e-2f);
    ASSERT_GE(sides.size(), 3u);
    EXPECT_EQ(sides[0], 2);
    EXPECT_EQ(sides[1], 1);
    EXPECT_EQ(sides[2], 2);
}

TEST_F(FootballerTest, PenaltyDodgeRestartedDuringACentreWaitFinishesThatWaitFirst) {
    player->MovePenalty(true, 5.0f, 16.0f, 8.0f, 1.0f, 0.1f, Configs::PenaltyMovingSide::Right, false);
    // Out to the second point (0.625 s), 0.1 s there, back (0.625 s): waiting at the centre.
    Step(85);
    ASSERT_NEAR(X(), 0.0f, 1e-4f);
    // After 85 frames about 0.07 s of the 1 s wait has passed, so some 0.93 s is left. More than
    // 0.5 s is needed because the first 30 frames after the restart must still fall inside the old
    // wait, although the new call asks for none.
    ASSERT_GT(player->CenterTimer(), 0.5f);
    player->Stop();
    Step(30);
    player->MovePenalty(true, 5.0f, 16.0f, 8.0f, 0.0f, 0.0f, Configs::PenaltyMovingSide::Right, false);
    Step(30);
    EXPECT_NEAR(X(), 0.0f, 1e-4f);
    Step(60);
    EXPECT_GT(std::fabs(X()), 0.5f);
}

TEST_F(FootballerTest, AimingPointsUseTheHorizontalDistanceToTheBallPlace) {
    player->BallPlace()->transform()->SetLocalPosition({0, 5.0f, 1.5f});
    EXPECT_NEAR(player->DistToBallPlace(), 1.5f, 1e-5f);
    const Vector3 point = player->GetBallReceivingPoint({0, 0, -10});
    EXPECT_NEAR(point.z, -1.5f, 1e-5f);
    player->GetBallReceivingPoint({10, 0, 0});
    EXPECT_EQ(hub.keeperStar, 2);
    const Vector3 tackle = player->GetSlideTacklePoint();
    EXPECT_NEAR(tackle.z, 4.5f, 1e-5f);
    EXPECT_NEAR(tackle.y, 0.0f, 1e-5f);
}

TEST_F(FootballerTest, ATurnToAPointRunsAtTwoHundredFiftyDegreesPerSecond) {
    auto* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, -10});
    // The target is directly behind. 20 frames turn about 83 of the 180 degrees; 45 frames would
    // give 187.5, so the turn also has to stop at the target's direction.
    player->RotateTo(target->transform());
    Step(20);
    EXPECT_GT(Vector3::Angle(player->transform()->forward(), {0, 0, -1}), 10.0f);
    Step(25);  // 180 degrees take 0.72 s
    EXPECT_NEAR(Vector3::Angle(player->transform()->forward(), {0, 0, -1}), 0.0f, 0.5f);
}

}  // namespace
