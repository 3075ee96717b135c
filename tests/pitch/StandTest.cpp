/*
 * Checks a stand of jumping, camera-flashing fans: its place behind the goal, the shirt colours it
 * hands out and each fan's own cycle. The fixture builds a small stand in code, and Frames then
 * steps the fans through the update dispatcher with a chosen delta, without a full Runtime tick.
 * Jump and flash times are partly random, so the tests check ranges or work out frame counts from
 * the value drawn.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "framework/UpdateManager.h"
#include "pitch/CameraFlash.h"
#include "pitch/Fan.h"
#include "pitch/Stand.h"

namespace {

using Effects::Fan;
using engine::Vector3;

// The pointers are borrowed from the scene. The fans are kept in the order they were added, so fan
// i sits at x = i.
struct StandFixture {
    engine::GameObject* root;
    GameField::Stand* stand;
    std::vector<Fan*> fans;

    explicit StandFixture(std::vector<engine::Color> colors, int fanCount = 4) {
        // The colours, renderers and flashes are all attached between BeginBuild and EndBuild, so
        // the stand is complete when the build closes.
        engine::Runtime::Current().BeginBuild();
        root = engine::GameObject::Create("Stand");
        stand = root->AddComponent<GameField::Stand>();
        stand->SetFanColors(std::move(colors));
        for (int i = 0; i < fanCount; ++i) {
            engine::GameObject* f = engine::GameObject::Create("Fan", root->transform());
            f->transform()->SetLocalPosition({static_cast<float>(i), 1, 0});
            Fan* fan = f->AddComponent<Fan>();
            auto* r = f->AddComponent<engine::MeshRenderer>();
            r->SetMesh(engine::MeshBuilder::Primitive(engine::PrimitiveType::Cube));
            fan->SetRenderer(r);
            engine::GameObject* flash = engine::GameObject::Create("Flash", f->transform());
            fan->SetCameraFlash(flash->AddComponent<Effects::CameraFlash>());
            stand->AddFan(fan);
            fans.push_back(fan);
        }
        engine::Runtime::Current().EndBuild();
    }
    // Reads the colour from the renderer's property block. A fan that was never given a shirt has
    // no block and reads as clear.
    static engine::Color Shirt(Fan* fan) {
        const auto* b = fan->Renderer()->rendererBlock();
        return b ? b->GetColor(engine::ShaderIds::Color) : engine::Color::clear();
    }
};

// The dispatcher's pass with a fixed delta: each registered fan takes one step.
void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        engine::Runtime::Current().time.deltaTime = dt;
        UpdateSystem::UpdateManager::RunUpdatePass();
    }
}

TEST(Stand, StandsAtTheGoalPlusItsShift) {
    StandFixture s({engine::Color::red()});
    s.stand->SetShiftFromGoal({0, 0, 12});
    // The shift is added to the goal's position: 64 + 12 = 76 in z.
    s.stand->SetPositionBasedOnGoal({2, 0, 64});
    EXPECT_EQ(s.root->transform()->position(), (Vector3{2, 0, 76}));
}

TEST(Stand, EveryEnableGivesNewShirtsButKeepsEachFansJumpAndFlashTimer) {
    StandFixture s(
        {engine::Color::red(), engine::Color::blue(), engine::Color::yellow(), engine::Color::white()}, 12);
    std::vector<Vector3> tops;
    std::vector<float> timers;
    std::vector<engine::Color> shirts;
    for (Fan* f : s.fans) {
        tops.push_back(f->TargetPos());
        timers.push_back(f->CameraFlashTimer());
        shirts.push_back(StandFixture::Shirt(f));
    }
    // 7 steps of 0.05 s make 0.35 s: short of the half second a jump takes to the top, and well
    // under the shortest flash pause of 2 s, so no timer is drawn anew.
    Frames(7, 0.05f);  // mid-jump, timers running
    std::vector<float> running;
    for (Fan* f : s.fans)
        running.push_back(f->CameraFlashTimer());
    s.root->SetActive(false);
    s.root->SetActive(true);
    // One changed shirt is enough, since a new draw may give a fan the colour it already had.
    bool someShirtChanged = false;
    for (size_t i = 0; i < s.fans.size(); ++i) {
        Fan* f = s.fans[i];
        EXPECT_EQ(f->TargetPos(), tops[i]);
        EXPECT_FLOAT_EQ(f->CameraFlashTimer(), running[i]);
        EXPECT_LT(f->CameraFlashTimer(), timers[i]);
        // Back on the seat, going up again.
        EXPECT_EQ(f->transform()->localPosition(), f->InitialPos());
        EXPECT_TRUE(f->MovingTowardsTarget());
        someShirtChanged = someShirtChanged || !(StandFixture::Shirt(f) == shirts[i]);
    }
    EXPECT_TRUE(someShirtChanged);
    // Blocks are shared by colour: four for the four colours, not twelve for the fans.
    EXPECT_EQ(s.stand->FanBlocks().size(), 4u);
}

TEST(Stand, WithTheDefaultsAFanJumpsStraightUpFiveUnitsAndBack) {
    StandFixture s({engine::Color::red()}, 1);
    Fan* f = s.fans[0];
    const Vector3 seat = f->InitialPos();
    EXPECT_EQ(f->TargetPos(), seat + Vector3(0, 5, 0));
    // 10 units a second: half a second up.
    Frames(49, 0.01f);
    EXPECT_TRUE(f->MovingTowardsTarget());
    Frames(1, 0.01f);
    EXPECT_EQ(f->transform()->localPosition(), seat + Vector3(0, 5, 0));
    // The frame that arrives only turns round.
    Frames(1, 0.01f);
    EXPECT_FALSE(f->MovingTowardsTarget());
    EXPECT_EQ(f->transform()->localPosition(), seat + Vector3(0, 5, 0));
    // 50 steps down to the seat and one more that only turns the fan round and leaves a pause of 0
    // to 0.5 s before the next jump.
    Frames(51, 0.01f);
    EXPECT_EQ(f->transform()->localPosition(), seat);
    EXPECT_TRUE(f->MovingTowardsTarget());
    EXPECT_GE(f->JumpTimer(), 0.0f);
    EXPECT_LE(f->JumpTimer(), 0.5f);
    EXPECT_EQ(f->transform()->localPosition().x, seat.x);
}

TEST(Stand, AFanFlashesWhenItsTimerRunsOutAndDrawsTheNextPause) {
    StandFixture s({engine::Color::red()}, 1);
    Fan* f = s.fans[0];
    // The flash object is the fan's only child in this fixture, hence index 0.
    auto* flash = f->transform()->GetChild(0)->gameObject()->GetComponent<Effects::CameraFlash>();
    const float first = f->CameraFlashTimer();
    EXPECT_GE(first, 2.0f);
    EXPECT_LE(first, 10.0f);
    // Enough frames to use up the timer: 3.02 s gives 60 + 1 = 61 frames, or 3.05 s. The flash
    // starts one frame later, when the fan finds its timer spent.
    const int frames = static_cast<int>(first / 0.05f) + 1;
    Frames(frames, 0.05f);
    EXPECT_FALSE(flash->Playing());
    Frames(1, 0.05f);
    EXPECT_TRUE(flash->Playing());
    EXPECT_GE(f->CameraFlashTimer(), 2.0f);
    EXPECT_LE(f->CameraFlashTimer(), 10.0f);
}

TEST(Stand, ADisabledFanStandsStill) {
    StandFixture s({engine::Color::red()}, 2);
    // One step first, so both fans are off their seats and the disabled one must stop in mid-air
    // rather than go back.
    Frames(1, 0.01f);
    s.fans[0]->gameObject()->SetActive(false);
    const Vector3 stopped = s.fans[0]->transform()->localPosition();
    const Vector3 moving = s.fans[1]->transform()->localPosition();
    Frames(5, 0.01f);
    EXPECT_EQ(s.fans[0]->transform()->localPosition(), stopped);
    EXPECT_NE(s.fans[1]->transform()->localPosition(), moving);
}

TEST(Stand, AStandWithoutShirtColoursSaysSoAndLeavesTheFansAsTheyAre) {
    // The sink has to exist before the fixture, because the message is logged while the stand is
    // being built.
    engine::CapturingLogSink log;
    StandFixture s({}, 2);
    EXPECT_TRUE(log.Contains("No shirt colours"));
    EXPECT_EQ(s.fans[0]->Renderer()->rendererBlock(), nullptr);
    s.root->SetActive(false);
    s.root->SetActive(true);
    // Still one error after switching the stand off and on, so enabling it again does not repeat
    // the message.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
