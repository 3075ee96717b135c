/*
 * Drops, stacks, pushes and spins rigid bodies in a running world and checks where they end up and
 * how fast they move, along with the ray and overlap queries. The fixed step equals the frame
 * time, so one Tick is taken as one physics step and expected values can be worked out by hand.
 * Tests that loop over a table of cases make a Runtime for each case, set the fixed step again and
 * drive that Runtime, so the bodies of one case do not meet those of another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class BodyTest : public testing::Test {
protected:
    void SetUp() override { Time::SetFixedDeltaTime(kDt); }

    // Top face at y = 0.
    static GameObject* Ground(float bounciness = 0.0f) {
        auto* go = GameObject::Create("ground");
        // A box 1 thick centred at -0.5 spans -1 to 0, so a body on it rests with its centre at
        // half its own height.
        go->transform()->SetPosition({0, -0.5f, 0});
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize({40, 1, 40});
        b->SetMaterial({bounciness, 0.6f});
        return go;
    }
    static Rigidbody* Crate(Vector3 at, Vector3 size = Vector3::one()) {
        auto* go = GameObject::Create("crate");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go->AddComponent<Rigidbody>();
    }

    // Tests that make their own Runtime drive that one and leave this alone.
    Runtime& rt = Runtime::Current();
};

}  // namespace

TEST_F(BodyTest, DynamicBoxFallsAndRestsOnTheGround) {
    Ground();
    Rigidbody* rb = Crate({0, 3, 0});
    // Half a second of free fall covers about 1.2 units and reaches about 4.9 units/s, so the
    // crate is near y = 1.8 and still in the air.
    rt.Run(30, kDt);
    EXPECT_LT(rb->transform()->position().y, 2.0f);
    EXPECT_LT(rb->velocity().y, -3.0f);
    rt.Run(150, kDt);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()), 1.0f);
}

TEST_F(BodyTest, ColliderOnAChildObjectIsPartOfTheBody) {
    Ground();
    auto* root = GameObject::Create("model");
    root->transform()->SetPosition({0, 4, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    auto* torso = GameObject::Create("torso", root->transform());
    torso->transform()->SetLocalPosition({0, 1, 0});
    torso->AddComponent<BoxCollider>();
    rt.Run(180, kDt);
    // The body has no collider of its own. The child's box is what lands, at its half height of
    // 0.5, and the root, one unit lower, ends below the ground's top.
    EXPECT_NEAR(torso->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(root->transform()->position().y, -0.5f, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST_F(BodyTest, BouncinessDecidesTheRebound) {
    struct Case {
        float bounciness;
        float minPeak, maxPeak;  // highest centre after the first contact
    };
    // The centre falls 2.5 units, from 3 to 0.5. A bounce gives back the square of the bounciness
    // as height: 0.64 * 2.5 + 0.5 makes a peak near 2.1, while 0 leaves the ball near 0.5.
    const Case cases[] = {{0.0f, 0.0f, 0.6f}, {0.8f, 1.3f, 2.7f}};
    for (const Case& c : cases) {
        Runtime fresh;
        Time::SetFixedDeltaTime(kDt);
        Ground(c.bounciness);
        auto* ball = GameObject::Create("ball");
        ball->transform()->SetPosition({0, 3, 0});
        auto* s = ball->AddComponent<SphereCollider>();
        s->SetMaterial({c.bounciness, 0.6f});
        ball->AddComponent<Rigidbody>();
        bool touched = false;
        float peak = 0.0f;
        for (int i = 0; i < 150; ++i) {
            fresh.Tick(kDt);
            float y = ball->transform()->position().y;
            // Heights count only from the first contact on, or the start at 3 would be the peak.
            if (y < 0.55f) touched = true;
            if (touched) peak = std::max(peak, y);
        }
        ASSERT_TRUE(touched);
        EXPECT_GE(peak, c.minPeak) << "bounciness " << c.bounciness;
        EXPECT_LE(peak, c.maxPeak) << "bounciness " << c.bounciness;
    }
}

// The finish celebration: a stack that stands on its own and falls under a force added every frame.
TEST_F(BodyTest, StackStandsThenTopplesUnderAnExtraForce) {
    Ground();
    std::vector<Rigidbody*> stack;
    for (int i = 0; i < 4; ++i)
        stack.push_back(Crate({0, 0.5f + static_cast<float>(i), 0}));
    rt.Run(120, kDt);
    const Vector3 placed = stack.back()->transform()->position();
    EXPECT_NEAR(placed.x, 0.0f, 0.02f);
    EXPECT_NEAR(placed.y, 3.5f, 0.05f);

    // The downward part doubles gravity. Scaling by mass gives each crate the same acceleration,
    // and the force is added again every frame because it lasts for one step.
    const Vector3 pull{8.0f, -9.81f, 0.0f};
    for (int f = 0; f < 180; ++f) {
        for (Rigidbody* rb : stack)
            rb->AddForce(pull * rb->mass());
        rt.Tick(kDt);
    }
    const Vector3 top = stack.back()->transform()->position();
    // The top crate must move sideways by more than its own width and sink by at least one crate
    // from 3.5.
    EXPECT_GT(top.x, 1.5f);
    EXPECT_LT(top.y, 2.5f);
    EXPECT_GT(top.y, 0.0f) << "it lies on the ground, not below it";
}

TEST_F(BodyTest, KinematicSwitchClearsVelocityBothWays) {
    Ground();
    Rigidbody* rb = Crate({0, 10, 0});
    rt.Run(30, kDt);
    ASSERT_LT(rb->velocity().y, -3.0f);

    rb->SetIsKinematic(true);
    // Read before any step runs: the switch itself has to clear the velocity.
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    rb->transform()->SetPosition({2, 6, 0});
    rt.Run(10, kDt);
    EXPECT_EQ(rb->transform()->position(), Vector3(2, 6, 0)) << "a kinematic body does not fall";

    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    rt.Tick(kDt);
    // One step of gravity from rest gives about -0.16; speed left over from the first fall, more
    // than 3 units/s, would show here.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kDt, 0.02f);
    EXPECT_NEAR(rb->transform()->position().y, 6.0f, 0.01f);
}

TEST_F(BodyTest, StandingABodyUpWhileKinematicStartsItFromRest) {
    // Kinematic, placed, dynamic again, all between two steps: the body starts from where it was put,
    // at rest, whatever it was doing before.
    Ground();
    Rigidbody* rb = Crate({0, 8, 0});
    rt.Run(20, kDt);
    rb->SetAngularVelocity({3, 0, 0});
    rt.Run(5, kDt);
    // Makes sure there is spin and fall to lose; otherwise the zero checks below would prove
    // nothing.
    ASSERT_GT(rb->angularVelocity().magnitude(), 2.0f);
    ASSERT_LT(rb->velocity().y, -2.0f);
    // A half turn, so a body that went back to the identity rotation would be noticed.
    const Quaternion upright = Quaternion::Euler(0, 180, 0);
    rb->SetIsKinematic(true);
    rb->transform()->SetRotation(upright);
    rb->transform()->SetPosition({1, 3, 1});
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
    rt.Tick(kDt);
    const Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * kDt, 0.02f);
    EXPECT_LT(rb->angularVelocity().magnitude(), 1e-3f);
    EXPECT_LT(Quaternion::Angle(rb->transform()->rotation(), upright), 0.1f);
    rt.Run(90, kDt);
    EXPECT_LT(Vector3::Distance(rb->transform()->position(), {1, 0.5f, 1}), 0.03f);
    EXPECT_LT(Quaternion::Angle(rb->transform()->rotation(), upright), 1.0f);
}

TEST_F(BodyTest, KinematicBodyMovedByItsTransformPushesDynamicOnes) {
    Ground();
    Rigidbody* crate = Crate({0, 0.5f, 0});
    // The facing sides start 1 unit apart, at -1.5 and -0.5. The pusher travels 3 units in 60
    // frames, so it meets the crate after about 20 and shoves it about 2 units on.
    Rigidbody* pusher = Crate({-2, 0.6f, 0}, {1, 1.2f, 1});
    pusher->SetIsKinematic(true);
    rt.Run(10, kDt);
    for (int f = 0; f < 60; ++f) {
        Vector3 p = pusher->transform()->position();
        pusher->transform()->SetPosition(p + Vector3{3.0f * kDt, 0, 0});
        rt.Tick(kDt);
    }
    EXPECT_GT(crate->transform()->position().x, 0.5f);
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-3f);
}

TEST_F(BodyTest, GravityAndUseGravity) {
    struct Case {
        bool useGravity;
        Vector3 gravity;
        Vector3 expected;  // velocity after one second
    };
    const Case cases[] = {{true, {0, -9.81f, 0}, {0, -9.81f, 0}},
                          {false, {0, -9.81f, 0}, {0, 0, 0}},
                          {true, {2, 0, 0}, {2, 0, 0}}};
    for (const Case& c : cases) {
        Runtime fresh;
        Time::SetFixedDeltaTime(kDt);
        Physics::SetGravity(c.gravity);
        // Nothing lies below, so 60 steps of gravity times kDt add up to the gravity vector
        // itself.
        Rigidbody* rb = Crate({0, 50, 0});
        rb->SetUseGravity(c.useGravity);
        fresh.Run(60, kDt);
        EXPECT_LT(Vector3::Distance(rb->velocity(), c.expected), 0.05f);
    }
}

TEST_F(BodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float mass;
        Vector3 expected;  // velocity after one step with the value (4, 0, 0) added once
    };
    // Force is divided by the mass and multiplied by the step, 4 / 2 * kDt; Acceleration skips the
    // mass, Impulse skips the step, and VelocityChange skips both.
    const Case cases[] = {{ForceMode::Force, 2.0f, {2.0f * kDt, 0, 0}},
                          {ForceMode::Acceleration, 2.0f, {4.0f * kDt, 0, 0}},
                          {ForceMode::Impulse, 2.0f, {2, 0, 0}},
                          {ForceMode::VelocityChange, 2.0f, {4, 0, 0}}};
    for (const Case& c : cases) {
        Runtime fresh;
        Time::SetFixedDeltaTime(kDt);
        Rigidbody* rb = Crate({0, 50, 0});
        rb->SetUseGravity(false);
        rb->SetMass(c.mass);
        rb->AddForce({4, 0, 0}, c.mode);
        fresh.Tick(kDt);
        EXPECT_LT(Vector3::Distance(rb->velocity(), c.expected), 1e-4f) << static_cast<int>(c.mode);
        fresh.Tick(kDt);
        EXPECT_LT(Vector3::Distance(rb->velocity(), c.expected), 1e-4f) << "applied once only";
    }
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    struct Case {
        RigidbodyConstraints constraints;
        bool falls, spins;
    };
    const Case cases[] = {{RigidbodyConstraints::None, true, true},
                          {RigidbodyConstraints::FreezePositionY, false, true},
                          {RigidbodyConstraints::FreezeRotation, true, false},
                          {RigidbodyConstraints::FreezeAll, false, false}};
    for (const Case& c : cases) {
        Runtime fresh;
        Time::SetFixedDeltaTime(kDt);
        Rigidbody* rb = Crate({0, 50, 0});
        rb->SetConstraints(c.constraints);
        rb->AddTorque({0, 2, 0}, ForceMode::Impulse);
        fresh.Run(30, kDt);
        // Half a second of falling takes the crate about 1.25 units down, past 49. Comparing with
        // the flag also fails a frozen body that falls.
        EXPECT_EQ(rb->transform()->position().y < 49.0f, c.falls) << static_cast<int>(c.constraints);
        EXPECT_EQ(rb->angularVelocity().magnitude() > 1.0f, c.spins) << static_cast<int>(c.constraints);
        EXPECT_EQ(Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()) > 10.0f, c.spins);
    }
}

TEST_F(BodyTest, RaycastFindsTheNearestColliderAndCanSkipTriggers) {
    auto* wall = GameObject::Create("wall");
    wall->transform()->SetPosition({0, 0, 10});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
    auto* zone = GameObject::Create("zone");
    zone->transform()->SetPosition({0, 0, 5});
    auto* z = zone->AddComponent<SphereCollider>();
    z->SetIsTrigger(true);
    RaycastHit hit;
    // No step has run, so the query must pick up colliders that were just made. The sphere's
    // default radius of 0.5 puts its near side at 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider, z);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, false));
    EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_LT(Vector3::Distance(hit.normal, {0, 0, -1}), 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.0f, false));
    // Queries see transforms moved since the last step.
    wall->transform()->SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, false));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    std::vector<Collider*> found;
    // The query covers z from 3 to 5: the moved wall reaches 3.5 and the trigger begins at 4.5.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 1.0f, found), 2);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 1.0f, found, false), 1);
    EXPECT_EQ(found.back(), wall->GetComponent<BoxCollider>());
}
