// The level camera: smooth and forced follow, the z limit, the state's offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/CameraConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "framework/UpdateManager.h"
#include "match/GameCamera.h"

using CameraControl::GameCamera;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Checks the camera's movement and turning against positions worked out from target, offset and
// speed. A Rig builds a camera and a target and hands the camera a shared config; tests change
// that same object after SetConfig and expect the next step to use the change. The last test lets
// the runtime's frames drive the camera, which shows that Follow and Stop switch those updates on
// and off; the others call Step directly with a chosen time step.
constexpr float kDt = 1.0f / 60.0f;

struct Rig {
    GameCamera* camera = nullptr;
    engine::Transform* target = nullptr;
    std::shared_ptr<Configs::CameraConfig> config = std::make_shared<Configs::CameraConfig>();

    explicit Rig(Vector3 cameraAt = {0, 20, -10}, Vector3 targetAt = {0, 0, 0}) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        // Placed before the component is added; this is the position the reset test expects back.
        go->transform()->SetPosition(cameraAt);
        camera = go->AddComponent<GameCamera>();
        camera->SetConfig(config);
        target = engine::GameObject::Create("Target")->transform();
        target->SetPosition(targetAt);
    }
    Vector3 Position() const { return camera->Position(); }
    Vector3 Forward() const { return camera->transform()->forward(); }
};

}  // namespace

TEST(GameCamera, FollowMovesAtFollowSpeedTimesTheCurveAtTheZDistanceWithoutOvershoot) {
    Rig rig({0, 20, -60}, {0, 0, 0});
    rig.config->FollowSpeedCurveFromDistance = engine::AnimationCurve::Linear(0, 1, 60, 3);
    rig.camera->Follow(rig.target, false);
    const Vector3 before = rig.Position();
    rig.camera->Step(0.1f);
    // Distance 60 in z: factor 3, so 20 * 3 * 0.1 = 6 units towards (0, 20, 0).
    EXPECT_NEAR((rig.Position() - before).magnitude(), 6.0f, 1e-3f);
    // Near the goal the factor falls to about 1, so a step could cover 20 * 0.1 = 2 units and pass
    // it. The last step has to be cut to the distance left for the camera to end on the goal.
    for (int i = 0; i < 200; ++i)
        rig.camera->Step(0.1f);
    EXPECT_NEAR(rig.Position().z, 0.0f, 1e-4f) << "arrives exactly";
    EXPECT_NEAR(rig.Position().y, 20.0f, 1e-4f);
}

TEST(GameCamera, ASidewaysTargetTurnsTheCameraButNeverMovesItsX) {
    Rig rig({2, 20, -10}, {0, 0, 0});
    rig.camera->Follow(rig.target, false);
    const Vector3 forward = rig.Forward();
    rig.target->SetPosition({15, 0, 0});
    for (int i = 0; i < 30; ++i)
        rig.camera->Step(kDt);
    EXPECT_FLOAT_EQ(rig.Position().x, 2.0f);
    EXPECT_GT((rig.Forward() - forward).magnitude(), 1e-3f) << "it turns towards the look point";
}

TEST(GameCamera, WithTheLimitOnTheCameraStopsTheOffsetBeforeTheGoal) {
    Rig rig({0, 20, 0}, {0, 0, 300});
    rig.camera->ActivateMaxLimitByZ(250.0f);
    rig.camera->Follow(rig.target, true);
    rig.camera->Step(kDt);
    // The limit of 250 holds the camera at 150, 100 short of it, although the target is at 300.
    // The follow is forced, so one step gets there.
    EXPECT_FLOAT_EQ(rig.Position().z, 150.0f);
    rig.camera->DeactivateMaxLimitByZ();
    rig.camera->Step(kDt);
    EXPECT_FLOAT_EQ(rig.Position().z, 300.0f);
}

TEST(GameCamera, AForcedFollowSnapsHeightAndDepthAndLooksAtTheAbsolutePointAtOnce) {
    Rig rig({4, 20, -10}, {7, 1, 40});
    rig.config->Offset = {0, 12, -6};
    rig.config->LookOffset = {1, 2, 30};
    rig.camera->Follow(rig.target, true);
    rig.camera->Step(kDt);
    // Target plus Offset gives (7, 13, 34), but x stays at the camera's own 4.
    EXPECT_NEAR((rig.Position() - Vector3{4, 13, 34}).magnitude(), 0.0f, 1e-4f);
    // The look point takes x and y straight from LookOffset, not from the target's 7 and 1; z is
    // the camera's 34 plus 30.
    const Vector3 look = Vector3{1, 2, 34 + 30} - rig.Position();
    EXPECT_NEAR((rig.Forward() - look.normalized()).magnitude(), 0.0f, 1e-4f);
}

TEST(GameCamera, OffsetsComeFromTheStateAndAnUnknownStateGivesNone) {
    Rig rig;
    const Configs::CameraConfig& c = *rig.config;
    EXPECT_EQ(rig.camera->Offset(), c.Offset);
    EXPECT_FLOAT_EQ(rig.camera->RotationSpeed(), c.RotationSpeed);
    rig.camera->SetGoalScoredState();
    EXPECT_EQ(rig.camera->Offset(), c.Offset_GoalScored);
    EXPECT_EQ(rig.camera->LookOffset(), c.LookOffset_GoalScored);
    EXPECT_FLOAT_EQ(rig.camera->RotationSpeed(), c.RotationSpeed_GoalScored);
    rig.camera->SetState(static_cast<GameCamera::State>(7));
    EXPECT_EQ(rig.camera->Offset(), Vector3::zero());
    EXPECT_EQ(rig.camera->LookOffset(), Vector3::zero());
    EXPECT_FLOAT_EQ(rig.camera->RotationSpeed(), 0.0f);
    // Taken before Follow: with a rotation speed of 0 the step must leave it exactly as it was.
    const Quaternion rotation = rig.camera->transform()->rotation();
    rig.camera->Follow(rig.target, false);
    rig.camera->Step(kDt);
    EXPECT_EQ(rig.camera->transform()->rotation(), rotation) << "no turning";
}

TEST(GameCamera, StopEndsTheLateUpdatesAndResetPutsTheCameraBack) {
    Rig rig({0, 20, -10}, {0, 0, 50});
    const Vector3 start = rig.Position();
    const Quaternion startRotation = rig.camera->transform()->rotation();
    rig.camera->Follow(rig.target, false);
    engine::Runtime::Current().Run(3, kDt);
    EXPECT_TRUE(rig.camera->IsFollowing());
    const Vector3 moved = rig.Position();
    // Gives the checks below their meaning: a camera that had not moved would pass both the stop
    // and the reset comparison.
    EXPECT_NE(moved, start);
    rig.camera->Stop();
    engine::Runtime::Current().Run(3, kDt);
    EXPECT_EQ(rig.Position(), moved);
    EXPECT_FALSE(rig.camera->IsFollowing());
    rig.camera->ResetToInitial();
    EXPECT_EQ(rig.Position(), start);
    EXPECT_EQ(rig.camera->transform()->rotation(), startRotation);
}
