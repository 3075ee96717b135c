/*
 * Checks when trigger colliders report an enter: once for each new overlap, to both sides, also
 * for triggers crossed between two steps, and without calls on objects destroyed in a callback.
 * Recorder components write each call to the vector g_log points at, and the tests count or
 * compare those entries. The usual order is to place the objects, tick so that the world sees
 * them, move something and tick again. Tests with several cases make a Runtime and a local log for
 * each, and point g_log back at the fixture's log after the loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// The frame time in every test, and the fixed step in all but two sweep cases, which use 0.02.
constexpr float kDt = 1.0f / 60.0f;

// Recorders are made through AddComponent and cannot see the fixture, so they find the log through
// this global. Null means nothing is recorded.
std::vector<std::string>* g_log = nullptr;

size_t CountIn(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

// Records "receiver<other" for every enter; checks it is never called on or with a dead object.
struct Recorder : Component {
    void OnTriggerEnter(Collider* other) override {
        EXPECT_FALSE(IsDestroyed());
        EXPECT_FALSE(other->IsDestroyed());
        if (g_log) g_log->push_back(gameObject()->name() + "<" + other->gameObject()->name());
    }
};

// Moves its object by a constant velocity every frame, as the ball's flight does.
struct Mover : Component {
    Vector3 velocity;
    void Update() override {
        // Goes through the transform, not the body, so the world treats the move as travel and
        // sweeps it.
        transform()->SetPosition(transform()->position() + velocity * Time::deltaTime());
    }
};

class TriggerTest : public testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        Time::SetFixedDeltaTime(kDt);
    }
    void TearDown() override { g_log = nullptr; }

    // A kinematic trigger sphere on a body: the shape of the game's ball.
    static GameObject* Ball(const std::string& name, Vector3 at, float radius = 0.3f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        // Kinematic, so gravity leaves it alone and it moves only where a test puts it.
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        s->SetIsTrigger(true);
        go->AddComponent<Recorder>();
        return go;
    }
    static GameObject* Box(const std::string& name, Vector3 at, Vector3 size, bool trigger) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        go->AddComponent<Recorder>();
        return go;
    }
    size_t Count(const std::string& entry) const { return CountIn(log, entry); }

    Runtime& rt = Runtime::Current();
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TriggerTest, EnterOncePerNewOverlap) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    (void)zone;
    auto* ball = Ball("ball", {5, 0, 0});
    // Each row: where the ball is during one frame, and the enters seen so far by each side.
    struct Row {
        float x;
        size_t enters;
    };
    // The zone's half width of 1 plus the ball's radius of 0.3 means they overlap while x is
    // within 1.3. Moving inside or leaving adds nothing; only coming back to 0.9 makes the second
    // enter.
    const Row rows[] = {{5, 0}, {0.5f, 1}, {0, 1}, {-0.8f, 1}, {3, 1}, {4, 1}, {0.9f, 2}, {0.9f, 2}};
    for (const Row& r : rows) {
        ball->transform()->SetPosition({r.x, 0, 0});
        rt.Tick(kDt);
        EXPECT_EQ(Count("zone<ball"), r.enters) << "x = " << r.x;
        EXPECT_EQ(Count("ball<zone"), r.enters) << "x = " << r.x;
    }
}

TEST_F(TriggerTest, SolidPairsAndPartsOfOneObjectRaiseNothing) {
    auto* wall = Box("wall", {0, 0, 0}, {2, 2, 2}, false);
    auto* solidBall = GameObject::Create("solid");
    solidBall->AddComponent<SphereCollider>();
    solidBall->AddComponent<Recorder>();
    // A trigger and a solid on one object overlap each other all the time.
    auto* both = GameObject::Create("both");
    both->transform()->SetPosition({10, 0, 0});
    both->AddComponent<SphereCollider>()->SetIsTrigger(true);
    both->AddComponent<BoxCollider>();
    both->AddComponent<Recorder>();
    (void)wall;
    rt.Run(3, kDt);
    EXPECT_TRUE(log.empty());
    // The solid pair at the origin and the two parts of one object must not even be tracked as
    // overlaps.
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
}

// A ball at 80 units/s moves 1.33 units a frame: no frame ends inside a 0.1 thick trigger, so only the
// sweep can see it. The ball is moved through its transform, as the game moves it.
TEST_F(TriggerTest, FastBallThroughThinTriggerIsReportedOnce) {
    struct Case {
        float fixedStep;
        float startZ;
    };
    // Half the trigger's thickness, 0.05, plus the radius of 0.3 makes 0.35 the limit. From -10
    // the nearest frames end at -0.67 and 0.67, from -10.2 at -0.87 and 0.47. A step of 0.02 is
    // longer than a frame, so some frames run no step and one step can cover two frames of travel.
    const Case cases[] = {{kDt, -10.0f}, {kDt, -10.2f}, {kDt, -9.8f}, {0.02f, -10.0f}, {0.02f, -10.2f}};
    for (const Case& c : cases) {
        Runtime fresh;
        std::vector<std::string> local;
        g_log = &local;
        Time::SetFixedDeltaTime(c.fixedStep);
        Box("line", {0, 0, 0}, {6, 2, 0.1f}, true);
        auto* ball = Ball("ball", {0, 0, c.startZ});
        ball->AddComponent<Mover>()->velocity = {0, 0, 80};
        float closest = 1e9f;
        for (int i = 0; i < 20; ++i) {
            fresh.Tick(kDt);
            closest = std::min(closest, std::fabs(ball->transform()->position().z));
        }
        EXPECT_GT(closest, 0.35f) << "the case must not end a step inside the trigger";
        EXPECT_GT(ball->transform()->position().z, 10.0f);
        EXPECT_EQ(local.size(), 2u) << "step " << c.fixedStep << " start " << c.startZ;
        EXPECT_EQ(CountIn(local, "line<ball"), 1u);
        EXPECT_EQ(CountIn(local, "ball<line"), 1u);
    }
    g_log = &log;
}

TEST_F(TriggerTest, TriggersCrossedInOneStepAreReportedInPathOrder) {
    struct Case {
        float from, to;
        std::vector<std::string> order;
    };
    const Case cases[] = {{-1.0f, 2.5f, {"a<ball", "b<ball"}}, {2.5f, -1.0f, {"b<ball", "a<ball"}}};
    for (const Case& c : cases) {
        Runtime fresh;
        std::vector<std::string> local;
        g_log = &local;
        Time::SetFixedDeltaTime(kDt);
        // Made in the order opposite to the path, so the ids do not decide the order.
        Box("b", {0, 0, 1.2f}, {2, 2, 0.1f}, true);
        Box("a", {0, 0, 0.3f}, {2, 2, 0.1f}, true);
        auto* ball = Ball("ball", {0, 0, c.from});
        // Keeps the ball's own entries out, so the log holds just the order in which the triggers
        // were entered.
        ball->GetComponent<Recorder>()->SetEnabled(false);
        fresh.Tick(kDt);
        ball->transform()->SetPosition({0, 0, c.to});
        fresh.Tick(kDt);
        EXPECT_EQ(local, c.order) << c.from << " -> " << c.to;
    }
    g_log = &log;
}

// Moving the transform is travel; Rigidbody::SetPosition is a jump (a ball put on its spot).
TEST_F(TriggerTest, JumpsAreNotSweptTravelIs) {
    struct Case {
        bool jump;
        size_t enters;
    };
    // The path from -20 to 20 goes through the trigger, which is 1 deep, and both ends are far
    // outside. Only a sweep of the path can find it.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        Runtime fresh;
        std::vector<std::string> local;
        g_log = &local;
        Time::SetFixedDeltaTime(kDt);
        Box("defender", {0, 0, 0}, {1, 2, 1}, true);
        auto* ball = Ball("ball", {0, 0, -20});
        fresh.Tick(kDt);
        if (c.jump)
            ball->GetComponent<Rigidbody>()->SetPosition({0, 0, 20});
        else
            ball->transform()->SetPosition({0, 0, 20});
        fresh.Run(2, kDt);
        EXPECT_EQ(CountIn(local, "defender<ball"), c.enters) << (c.jump ? "jump" : "travel");
    }
    g_log = &log;
}

TEST_F(TriggerTest, MovingKinematicTriggerFindsStillColliders) {
    // A keeper-like trigger on a kinematic body, moved by MovePosition, sweeping over a resting ball.
    auto* keeper = Box("keeper", {-6, 0, 0}, {0.4f, 2, 0.4f}, true);
    auto* rb = keeper->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* ball = GameObject::Create("ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    ball->AddComponent<Recorder>();
    for (int i = 1; i <= 6; ++i) {
        // Stops at -3.5, -1, 1.5 and so on. The shapes touch only within 0.4 of the ball's centre,
        // so no step ends in contact and the sweep of the moving trigger must find it.
        rb->MovePosition({-6.0f + 2.5f * static_cast<float>(i), 0, 0});
        rt.Tick(kDt);
    }
    EXPECT_NEAR(keeper->transform()->position().x, 9.0f, 1e-4f);
    EXPECT_EQ(Count("keeper<ball"), 1u);
    EXPECT_EQ(Count("ball<keeper"), 1u);
}

TEST_F(TriggerTest, CapsuleTriggerOnChildReportsToItsBodyObjectToo) {
    auto* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Rigidbody>()->SetIsKinematic(true);
    keeper->AddComponent<Recorder>();
    auto* hands = GameObject::Create("hands", keeper->transform());
    auto* cap = hands->AddComponent<CapsuleCollider>();
    cap->SetIsTrigger(true);
    // Direction 0 is x, so the capsule reaches 1.5 to each side and meets the ball at x = 1.2. Its
    // radius alone would not reach that far.
    cap->SetDirection(0);
    cap->SetHeight(3.0f);
    cap->SetRadius(0.2f);
    hands->AddComponent<Recorder>();
    auto* ball = Ball("ball", {1.2f, 5, 0});
    rt.Tick(kDt);
    ball->transform()->SetPosition({1.2f, 0.1f, 0});
    rt.Tick(kDt);
    EXPECT_EQ(Count("hands<ball"), 1u);
    // The body's object hears of it too, while the ball is told of the child that holds the
    // collider.
    EXPECT_EQ(Count("keeper<ball"), 1u);
    EXPECT_EQ(Count("ball<hands"), 1u);
}

TEST_F(TriggerTest, SwitchingOffRemovesTheColliderAndBackOnEntersAgain) {
    enum class How { DisableCollider, DeactivateObject };
    for (How how : {How::DisableCollider, How::DeactivateObject}) {
        Runtime fresh;
        std::vector<std::string> local;
        g_log = &local;
        Time::SetFixedDeltaTime(kDt);
        auto* star = Box("star", {0, 0, 0}, {1, 1, 1}, true);
        auto* ball = Ball("ball", {0.2f, 0, 0});
        fresh.Tick(kDt);
        // Two calls, one for each side, but a single pair in overlapCount.
        ASSERT_EQ(local.size(), 2u);
        EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 1u);
        auto set = [&](bool on) {
            if (how == How::DisableCollider)
                star->GetComponent<BoxCollider>()->SetEnabled(on);
            else
                star->SetActive(on);
        };
        set(false);
        // No step in between: switching off must drop the pair at once.
        EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
        fresh.Run(2, kDt);
        // The ball also moves across where the star was: nothing to report while it is off.
        ball->transform()->SetPosition({-0.2f, 0, 0});
        fresh.Tick(kDt);
        EXPECT_EQ(local.size(), 2u);
        set(true);
        fresh.Tick(kDt);
        // The ball never left, yet it enters again, since the pair was forgotten while the star
        // was off.
        EXPECT_EQ(local.size(), 4u);
        EXPECT_EQ(CountIn(local, "star<ball"), 2u);
        EXPECT_EQ(CountIn(local, "ball<star"), 2u);
    }
    g_log = &log;
}

TEST_F(TriggerTest, FirstTriggerSeesCollidersThatMovedBeforeIt) {
    auto* rock = GameObject::Create("rock");
    rock->AddComponent<SphereCollider>();
    rock->AddComponent<Recorder>();
    rt.Tick(kDt);
    rock->transform()->SetPosition({10, 0, 0});
    rt.Tick(kDt);
    // The first trigger in this world appears where the rock went, not where it was made. The rock
    // must be found there although it moved while no trigger existed.
    Box("zone", {10, 0, 0}, {1, 1, 1}, true);
    rt.Tick(kDt);
    EXPECT_EQ(Count("zone<rock"), 1u);
}

namespace {
enum class Victim { Other, Self, Bystander };
struct Destroyer : Component {
    Victim victim = Victim::Other;
    GameObject* bystander = nullptr;
    int* calls = nullptr;  // outside: the component may be gone when the test reads it
    // Counts before destroying. Destroy must not free this component on the spot, because victim
    // is read again after it.
    void OnTriggerEnter(Collider* other) override {
        ++*calls;
        if (victim == Victim::Other) Destroy(other->gameObject());
        if (victim == Victim::Self) Destroy(gameObject());
        if (victim == Victim::Bystander) Destroy(bystander);
    }
};
}  // namespace

// Run under ASan: every callback after a destroy must skip the dead objects, never touch them.
TEST_F(TriggerTest, DestroyingObjectsInsideTriggerEnterIsSafe) {
    for (Victim v : {Victim::Other, Victim::Self, Victim::Bystander}) {
        Runtime fresh;
        std::vector<std::string> local;
        g_log = &local;
        Time::SetFixedDeltaTime(kDt);
        auto* goal = Box("goal", {0, 0, 0}, {2, 2, 2}, true);
        auto* d = goal->AddComponent<Destroyer>();
        // Box added a Recorder before the Destroyer and this one comes after it, so the goal has
        // other receivers on both sides of it.
        goal->AddComponent<Recorder>();
        GameObject* balls[3] = {Ball("b0", {0, 0, 0}), Ball("b1", {0.5f, 0, 0}), Ball("b2", {-0.5f, 0, 0})};
        int calls = 0;
        d->victim = v;
        d->bystander = balls[2];
        d->calls = &calls;
        // These turn false once their object is destroyed, which raw pointers cannot show.
        Ref<GameObject> goalRef(goal);
        Ref<GameObject> refs[3] = {balls[0], balls[1], balls[2]};
        fresh.Tick(kDt);
        if (v == Victim::Other) {
            for (auto& r : refs)
                EXPECT_FALSE(r) << "every ball that entered goes";
            EXPECT_EQ(calls, 3);
        } else if (v == Victim::Self) {
            EXPECT_FALSE(goalRef);
            // After destroying itself the goal must get no calls for the other two balls.
            EXPECT_EQ(calls, 1);
        } else {
            // Whether b2 was reported before it went depends on the order, so calls is not
            // checked. Each further call hands the same ball to Destroy again.
            EXPECT_FALSE(refs[2]);
            EXPECT_TRUE(refs[0] && refs[1]);
        }
        fresh.Run(2, kDt);  // freed; the world must hold nothing of them
        // Four colliders were made. Destroying every ball leaves the goal; destroying the goal or
        // one ball leaves three.
        EXPECT_EQ(PhysicsWorld::Get().colliderCount(), v == Victim::Other ? 1u : 3u);
    }
    g_log = &log;
}
