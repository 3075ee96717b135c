/*
 * Checks the camera's projection maths and the choice of main camera against values worked out by
 * hand. Tests set the screen size before projecting, because a camera without a render texture
 * takes its aspect from the screen. Points are then carried between world, viewport and screen
 * space, where viewport x and y run from 0 at the bottom left to 1, and z stays the distance along
 * the camera's forward axis.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

namespace {
Camera* MakeCamera(Vector3 pos, Quaternion rot = Quaternion::identity(), bool main = true) {
    auto* go = GameObject::Create("cam");
    go->transform()->SetPositionAndRotation(pos, rot);
    auto* c = go->AddComponent<Camera>();
    c->SetTaggedMain(main);
    return c;
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(CameraTest, PerspectiveMatrixFollowsTheTargetAspect) {
    Application::SetScreenSize(1080, 1920);
    Camera* c = MakeCamera({});
    c->SetFieldOfView(60);
    Matrix4x4 p = c->projectionMatrix();
    // The vertical scale is the cotangent of half the field of view: 1 / tan 30 = 1.732. The
    // horizontal one divides it by the aspect 0.5625, giving about 3.079.
    float f = 1.0f / std::tan(30.0f * Mathf::Deg2Rad);
    EXPECT_NEAR(p.m[1][1], f, 1e-5f);
    EXPECT_NEAR(p.m[0][0], f / (1080.0f / 1920.0f), 1e-4f);
    // A render texture target gives its own aspect.
    c->SetTargetTexture(std::make_shared<RenderTexture>(400, 200));
    EXPECT_NEAR(c->aspect(), 2.0f, 1e-6f);
    EXPECT_EQ(c->pixelWidth(), 400);
}

// Camera at the origin looking along +z; 60 degree vertical fov, square screen.
struct ViewportCase {
    const char* name;
    Vector3 world;
    Vector3 viewport;
};

TEST(CameraTest, WorldToViewportPoint) {
    Application::SetScreenSize(1000, 1000);
    Camera* c = MakeCamera({});
    c->SetFieldOfView(60);
    // At depth 10 half the visible height is 10 * t, about 5.77, so a point that high lands on
    // viewport y = 1 and one at -5 * t lands on 0.25.
    float t = std::tan(30.0f * Mathf::Deg2Rad);
    const ViewportCase cases[] = {
        {"centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, 10 * t, 10}, {0.5f, 1.0f, 10}},
        {"right edge (x is right)", {10 * t, 0, 10}, {1.0f, 0.5f, 10}},
        {"bottom-left quarter", {-5 * t, -5 * t, 10}, {0.25f, 0.25f, 10}},
        {"behind: negative depth", {0, 0, -4}, {0.5f, 0.5f, -4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ExpectNear(c->WorldToViewportPoint(k.world), k.viewport);
    }
    ExpectNear(c->WorldToScreenPoint({10 * t, 10 * t, 10}), {1000, 1000, 10});
}

TEST(CameraTest, RotatedCameraAndRoundTrips) {
    Application::SetScreenSize(720, 1280);
    // Turned 90 degrees about y (clockwise from above): it now looks along +x.
    Camera* c = MakeCamera({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    ExpectNear(c->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
    // The screen is not square here, so a width and height mixed up in one direction would break
    // the round trip.
    for (Vector3 vp : {Vector3{0.5f, 0.5f, 5}, Vector3{0.1f, 0.9f, 20}, Vector3{1, 0, 2}}) {
        Vector3 w = c->ViewportToWorldPoint(vp);
        ExpectNear(c->WorldToViewportPoint(w), vp);
    }
    Vector3 target{14, 5, 1};
    Vector3 screen = c->WorldToScreenPoint(target);
    Ray ray = c->ScreenPointToRay(Vector2{screen.x, screen.y});
    // Measured from the ray's own origin, so the check does not depend on where along the line of
    // sight the ray starts.
    Vector3 toTarget = (target - ray.origin).normalized();
    EXPECT_GT(Vector3::Dot(toTarget, ray.direction), 0.99999f);
    ExpectNear(c->ScreenPointToRay(Vector2{360, 640}).direction, {1, 0, 0});
}

TEST(CameraTest, Orthographic) {
    Application::SetScreenSize(800, 400);
    Camera* c = MakeCamera({0, 0, -10});
    c->SetOrthographic(true);
    c->SetOrthographicSize(5);
    // The size is half the height, so 5 with an aspect of 2 shows x from -10 to 10. Depth changes
    // only z: world z = 50 is 60 ahead of the camera.
    ExpectNear(c->WorldToViewportPoint({10, 5, 0}), {1, 1, 10});
    ExpectNear(c->WorldToViewportPoint({-10, -5, 50}), {0, 0, 60});
    ExpectNear(c->ViewportToWorldPoint({0.5f, 1, 10}), {0, 5, 0});
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    // Needs cameras made by earlier tests to be gone already.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera({}, {}, false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({});
    Camera* b = MakeCamera({});
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    a->SetEnabled(true);  // enabled again: now after b
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    Destroy(a->gameObject());
    // b is still inactive and the one camera left is untagged, so nothing qualifies, and no frame
    // has to run first.
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}
