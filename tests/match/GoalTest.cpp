// The goal: scoring, entries at other times, posts and net, the celebration, and where the keeper
// puts the goal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayersFixtures.h"
#include "framework/AutoPooler.h"
#include "framework/Hub.h"
#include "framework/PoolingExt.h"
#include "match/GoalEffect.h"
#include "pitch/Vibration.h"
#include "scenes/MatchTemplates.h"

namespace {

using engine::Vector3;
using Goaling::Goal;
using players::Step;

// Drives the goal, its net and posts, the keeper and the celebration on a fixed 60 Hz clock and
// checks what they do to the ball and report to the match. The fixture builds a running match, one
// pooled ball and the library's goal twenty units down the pitch, and the tests share them. A shot
// travels by Shoot and is carried to the goal by Step, while the net and post tests place the ball
// at the contact and call the trigger handler themselves. Results are read from the match's
// signals and failure count, and from the ball's last direction and speed.
class GoalTest : public testing::Test {
protected:
    // The physics step is matched to the frame first, so that one Step is one physics step. The
    // pooler has to exist before SpawnBall, which takes the ball from it. The closing Step gives
    // the new objects one frame before a test touches them.
    void SetUp() override {
        players::UseFrameLockedPhysics();
        players::MakePooler();
        match = std::make_unique<players::Match>();
        ball = match->SpawnBall(&ballTemplate);
        // The goal the game ships, so that its measures are the ones tested.
        engine::Runtime::Current().BeginBuild();
        goal =
            engine::Instantiate(*Scenes::MatchTemplateLibrary::Register().Match.Goal)->GetComponent<Goal>();
        engine::Runtime::Current().EndBuild();
        goal->Init({{0, 0, 20}, engine::Quaternion::identity()});
        // 0.7 is also the radius of the ball's sphere, so the ball rests on the plane y = 0.
        ball->transform()->SetPosition({0, 0.7f, 0});
        Step();
    }
    void Shoot() {
        ball->transform()->SetPosition({0, 0.7f, 0});
        // The point handed over is at z = 30, ten units beyond the goal at z = 20, so the flight
        // does not end short of the line.
        ball->MoveInDirection({0, 0, 1}, {0, 0.7f, 30}, true, false);
    }

    // The match is given a pointer to this template. Members are destroyed in reverse order, so
    // declaring it before the match keeps it alive longer than its user.
    engine::Template ballTemplate = players::BallTemplate();
    std::unique_ptr<players::Match> match;
    BallControl::Ball* ball = nullptr;
    Goal* goal = nullptr;
};

TEST_F(GoalTest, AShotIntoTheReadyGoalScoresThenCompletesTheStage) {
    match->gm->ActivateNextGameFlowStage();  // no passing stages: the shot on goal
    goal->Activate();
    // Match switches vibration off when it is built, so it has to be on again for the heavy haptic
    // counted below.
    match->profile->SetVibrationEnabled(true);
    // This flag is static and is raised here so that the later check can show the goal lowering
    // it.
    Footballers::GoalKeeper::SetIsInstanseStar(true);
    std::vector<std::string> order;
    // Both listeners write "late" if the stage's completion is already pending. The one comparison
    // of the list therefore proves the order of the two signals and also that both come before the
    // completion is scheduled.
    engine::ScopedConnection shootCompletedSub = match->gm->ShootCompleted.Add(
        [&] { order.push_back(match->gm->StageCompletePending() ? "late" : "ShootCompleted"); });
    engine::ScopedConnection goalScoredSub = match->gm->GoalScored.Add(
        [&] { order.push_back(match->gm->StageCompletePending() ? "late" : "GoalScored"); });
    int wins = 0;
    SignalsFramework::ScopedSubscription winSub = Data::Hub::Win().Subscribe([&] { ++wins; });
    Shoot();
    Step(30);
    EXPECT_EQ(order, (std::vector<std::string>{"ShootCompleted", "GoalScored"}));
    EXPECT_TRUE(match->gm->StageCompletePending());
    EXPECT_EQ(match->gm->CurrentState(), GM::GameManager::State::GoalScored);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Sounds::Haptics::HeavyCount(), 1);
    EXPECT_FALSE(Footballers::GoalKeeper::IsInstanseStar());
    EXPECT_FALSE(ball->StarCollectionAllowed);
    EXPECT_EQ(goal->CurrentState(), Goal::State::NotActive);
    // The ball comes back off the net and may cross the line again: nothing more happens.
    goal->OnBallEntered(ball);
    // Two more seconds leave time for a second score or a late failure to show.
    Step(120);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(match->Failures(), 0);
}

// Neither the next stage nor the goal is activated here. The flight is the one that scores in the
// test above, so the failure comes from the match's stage and the goal's state, not from the shot.
TEST_F(GoalTest, ABallIntoTheGoalBeforeTheShotStageFailsTheStage) {
    Shoot();
    Step(30);
    EXPECT_EQ(match->Failures(), 1);
    EXPECT_EQ(match->gm->StageCompletePending(), false);
}

TEST_F(GoalTest, TheNetSendsTheBallBackMirroredWithAFirstLegToTheRaisedPoint) {
    auto* net = goal->transform()->Find("Net")->gameObject()->GetComponent<Goaling::GoalNet>();
    const Vector3 at{0, 0.7f, net->transform()->position().z - 0.5f};
    ball->transform()->SetPosition(at);
    // The move gives the ball a heading of +z for the net to mirror. The position is set again
    // afterwards so that the rebound starts exactly at the point the distances below are measured
    // from.
    ball->MoveToPosition({0, 0.7f, 60}, false, false);
    ball->transform()->SetPosition(at);
    net->OnTriggerEnter(ball->GetComponent<engine::SphereCollider>());
    EXPECT_NEAR(ball->LastDirection().z, -1.0f, 1e-5f);
    // First leg: as long as the distance to the point raised above the net, one unit out.
    const Vector3 raised{0, net->transform()->position().y + Goaling::GoalNet::kReboundLift, at.z - 1.0f};
    // The distance is taken in space, but the ball is expected to cover all of it along z. With a
    // rise of h the leg is the square root of 1 + h * h long, so it is longer than the one unit
    // between the two points in z.
    const float length = Vector3::Distance(at, raised);
    const float speed = ball->LastSpeed();
    float endZ = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        // A change of speed marks the first frame of the second leg. By then the ball has moved
        // one frame too far towards -z, so adding speed times the frame length gives back the z
        // where the first leg ended. If no change shows in 60 frames, endZ stays 0.
        if (std::fabs(ball->LastSpeed() - speed) > 1e-3f) {
            endZ = ball->Position().z + ball->LastSpeed() * players::kDt;
            break;
        }
    }
    EXPECT_NEAR(endZ, at.z - length, 0.05f);
}

TEST_F(GoalTest, APostBouncesTheBallAsAnyObstacle) {
    auto* post = goal->transform()->Find("PostRight")->gameObject()->GetComponent<Goaling::GoalPost>();
    // Inside the post, short of the goal line.
    const Vector3 at{post->transform()->position().x - 0.25f, 0.7f, goal->Position().z - 1.0f};
    // The contact is 0.25 to the left of the right post's axis and the ball heads straight along
    // +z. The sideways part of the bounce can therefore only come from the side on which the post
    // was touched.
    ball->transform()->SetPosition(at);
    ball->MoveToPosition({at.x, 0.7f, 60}, false, false);
    ball->transform()->SetPosition(at);
    post->OnTriggerEnter(ball->GetComponent<engine::SphereCollider>());
    const Vector3 d = ball->LastDirection();
    EXPECT_LT(d.z, 0.0f);
    EXPECT_LT(d.x, 0.0f);
}

TEST_F(GoalTest, TheKeeperPlacesTheGoalAtHisCapButTheGoalStaysOnThePitch) {
    engine::Template star{"CarriedStar", [] { return engine::GameObject::Create("CarriedStar"); }};
    Footballers::GoalKeeper* keeper = players::MakeKeeper(&star, {2, 0, 19});
    // The keeper stands at z = 19 turned by 180 degrees, so his cap, one unit behind him, is at
    // (2, 0, 20). The goal was set up at x = 0, so a match in x shows that it was moved.
    const Vector3 cap = keeper->TransformCap()->position();
    EXPECT_EQ(goal->Position(), cap);
    EXPECT_FALSE(goal->transform()->IsChildOf(keeper->transform()));
    Configs::GameFlowStageShotOnGoal shot;
    shot.GoalKeeperConfig = std::make_shared<Configs::GoalKeeperMovingConfig>();
    keeper->ActivateGoalKeeper(&shot);
    // The cap's position was copied before the keeper's stage began. Comparing with that copy, not
    // with the live cap, shows that the goal does not travel with him.
    Step(30);
    EXPECT_EQ(goal->Position(), cap);
}

// A pooled burst that counts itself.
class Burst : public Pooling::PooledComponent {
public:
    bool IsAvailable() const override { return false; }
    void Commission() override { gameObject()->SetActive(true); }
    void Decommission() override {
        gameObject()->SetActive(false);
        Pooling::PoolingExt::ReturnToAutoPool(this);
    }
    // A destroyed burst takes itself out of the pool, which would otherwise keep a pointer to a
    // dead object.
    void OnDestroy() override { Pooling::PoolingExt::RemoveFromAutoPool(this); }
};

TEST_F(GoalTest, TheCelebrationSpawnsItsBurstsAPeriodApartInsideTheirRanges) {
    engine::GameObject::Create("AutoPools")->AddComponent<Pooling::AutoPooler>();
    engine::Template burst{"Burst", [] {
                               auto* go = engine::GameObject::Create("Burst");
                               go->AddComponent<Burst>();
                               return go;
                           }};
    auto* effect = engine::GameObject::Create("GoalEffect")->AddComponent<Effects::GoalEffect>();
    effect->SetEffectTemplate(&burst);
    effect->Launch({0, 20, 100});
    std::vector<int> spawnedAt;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        // The effect tells only how many bursts are left of three. The loop adds one entry for
        // each new burst, so two in the same frame would both be recorded.
        const int spawned = 3 - effect->EffectsLeft();
        while (static_cast<int>(spawnedAt.size()) < spawned)
            spawnedAt.push_back(frame);
    }
    ASSERT_EQ(spawnedAt.size(), 3u);
    EXPECT_EQ(spawnedAt[0], 0);
    // A period of 12 frames is 0.2 s. The allowance grows from one frame to two because each
    // period can end a frame off and the second adds to the first.
    EXPECT_NEAR(spawnedAt[1], 12, 1);
    EXPECT_NEAR(spawnedAt[2], 24, 2);
    EXPECT_FALSE(effect->IsRunning());
    std::vector<Burst*> bursts;
    effect->gameObject()->GetComponentsInChildren(bursts);
    ASSERT_EQ(bursts.size(), 3u);
    for (Burst* b : bursts) {
        const Vector3 p = b->transform()->position();
        // Measured from the launch point (0, 20, 100), a burst lies up to 15 to either side, 5 to
        // 15 lower and 10 to 30 nearer in z.
        EXPECT_TRUE(p.x >= -15 && p.x <= 15 && p.y >= 5 && p.y <= 15 && p.z >= 70 && p.z <= 90)
            << p.x << " " << p.y << " " << p.z;
    }
}

}  // namespace
