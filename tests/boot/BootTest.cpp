/*
 * Runs the boot from the preloader scene to the main scene, one tick at a time, and checks what
 * each frame has reached. The fixture gives each test a temporary data folder and a two-scene
 * build list; Run loads scene 0, ticks the runtime and lets Sample record the state after each
 * tick. The tests then read that record for the order of the services, the held scene load and the
 * case where a service never becomes ready. The indicator is tested apart from the services, in a
 * smaller scene or with no dots at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/Loading.h"
#include "boot/PlayerSystemsBootCore.h"
#include "boot/Points.h"
#include "boot/Preloader.h"
#include "boot/PreloaderScene.h"
#include "boot/SDKBootCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/FileSystem.h"
#include "profile/PlayerProfile.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"
#include "services/SettingsManager.h"
#include "tests/support/TempDir.h"

using namespace Preloading;
using engine::Runtime;
using engine::SceneManager;

namespace {

// A preloader scene with the preloader and its indicator but no boot services.
void IndicatorOnly(engine::Scene&) {
    // The preloader waits here with no boot core in the scene, so the player systems' flag stays
    // false and the scene never changes. That gives the indicator tests a stable scene to tick.
    engine::GameObject::Create("Preloader")->AddComponent<Preloader>();
    engine::GameObject* loading = engine::GameObject::Create("Loading");
    loading->AddComponent<Loading>();
    engine::GameObject* points = engine::GameObject::Create("Points", loading->transform());
    for (const char* name : {"Dot1", "Dot2", "Dot3"})
        engine::GameObject::Create(name, points->transform())->SetActive(false);
    // The component goes on after its three dots exist and are switched off, so any dot seen lit
    // later was lit by Points.
    points->AddComponent<Points>();
}

// What each frame of the boot looked like.
struct Frame {
    // Holds -1 when no player systems core was found, which keeps that case apart from a core that
    // has done no steps.
    int Steps = 0;
    bool PlayerSystems = false;
    bool Sdk = false;
    bool AllReady = false;
    float Progress = 0.0f;
    std::string Scene;
};

class Boot : public testing::Test {
protected:
    void SetUp() override {
        // The path is global state, so it has to be set before a scene loads and the profile reads
        // from it. TearDown clears it again while the temporary folder still exists.
        engine::FileSystem::SetPersistentDataPath(_dir.Path());
        // The order matters: Run loads index 0, which must be the preloader. The main scene needs
        // just one object, since the tests look at its name and at what survived the change.
        SceneManager::SetBuildList(
            {{"Preloader", BuildPreloaderScene},
             {"Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); }}});
    }
    void TearDown() override { engine::FileSystem::SetPersistentDataPath({}); }

    // Loads the preloader and runs frames, recording each; stops once the main scene is active.
    std::vector<Frame> Run(int maxFrames, float dt = 1.0f / 60.0f) {
        SceneManager::LoadScene(0);
        std::vector<Frame> frames;
        // The first sample is taken before any tick, so frames[0] shows the state straight after
        // the load. A run therefore returns at most maxFrames + 1 samples.
        frames.push_back(Sample());
        for (int i = 0; i < maxFrames && frames.back().Scene != "Main"; ++i) {
            Runtime::Current().Tick(dt);
            frames.push_back(Sample());
        }
        return frames;
    }

    // Everything is looked up anew for each sample, because the scene change can destroy the
    // preloader and pointers kept from an earlier frame would dangle.
    Frame Sample() {
        Frame f;
        std::vector<PlayerSystemsBootCore*> cores;
        Runtime::Current().FindObjectsOfType(cores, true);
        f.Steps = cores.empty() ? -1 : cores.front()->StepsDone();
        f.PlayerSystems = PlayerSystemsBootCore::IsReady();
        f.Sdk = SDKBootCore::IsReady();
        std::vector<Preloader*> preloaders;
        Runtime::Current().FindObjectsOfType(preloaders, true);
        if (!preloaders.empty()) {
            f.AllReady = preloaders.front()->AllComponentsReady();
            // There may be no load operation yet. Progress then stays 0, which reads as a load
            // that has not begun.
            if (preloaders.front()->Load()) f.Progress = preloaders.front()->Load()->progress();
        }
        f.Scene = SceneManager::GetActiveScene()->name();
        return f;
    }

    testsupport::TempDir _dir{"pd-boot"};
};

}  // namespace

TEST_F(Boot, BringsTheServicesUpOneStepPerFrameAndActivatesTheMainScene) {
    std::vector<std::string> failures;
    auto s = Integration::NativeLogin::LoginFailed().Subscribe(
        [&](const std::string& r) { failures.push_back(r); });
    const std::vector<Frame> frames = Run(60);
    ASSERT_EQ(frames.back().Scene, "Main");
    // Loading the scene already performs the first step, so frame 0 shows 1 and frame 5 shows 6.
    // Two steps in one frame, or a frame without one, would break the row.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frames[static_cast<size_t>(i)].Steps, i + 1) << "frame " << i;
    // Comparing the whole list also checks the count: the login must fail exactly once, and that
    // failure must not hold up the change to Main.
    EXPECT_EQ(failures, std::vector<std::string>{"No internet"}) << "offline, the boot still completes";
    EXPECT_FALSE(Preloader::IsActive());

    // The services live on into the main scene; the indicator does not.
    EXPECT_NE(PlayerControl::PlayerProfile::Instance(), nullptr);
    EXPECT_TRUE(PlayerControl::PlayerProfile::IsReady());
    EXPECT_NE(Integration::SparkSync::GameSparksSync::Instance(), nullptr);
    EXPECT_NE(RuntimeSettings::SettingsManager::Instance(), nullptr);
    std::vector<Loading*> indicators;
    Runtime::Current().FindObjectsOfType(indicators, true);
    EXPECT_TRUE(indicators.empty());
    EXPECT_EQ(PlayerControl::PlayerProfile::GetStringValue("TeamName"), std::optional<std::string>("Player"));
}

TEST_F(Boot, TheSdkStartsOnlyOnceThePlayerSystemsAreReady) {
    const std::vector<Frame> frames = Run(60);
    for (const Frame& f : frames)
        EXPECT_TRUE(!f.Sdk || f.PlayerSystems);
    // Finds the first frame with the player systems ready. The ASSERT after the loop guards the
    // indexing if they never became ready.
    size_t firstSystems = 0;
    while (firstSystems < frames.size() && !frames[firstSystems].PlayerSystems)
        ++firstSystems;
    ASSERT_LT(firstSystems, frames.size());
    EXPECT_TRUE(frames[firstSystems].Sdk || frames[firstSystems + 1].Sdk);
}

TEST_F(Boot, TheMainSceneWaitsForTheLoadToReachItsHeldPoint) {
    // The load is stretched to 40 frames so that it takes far longer than the boot steps. Without
    // this both could finish together and the wait would not be seen.
    SceneManager::SetAsyncLoadFrames(40);
    const std::vector<Frame> frames = Run(120);
    ASSERT_EQ(frames.back().Scene, "Main");
    bool readyEarly = false;
    // The bound leaves out the last sample, which is the one already in Main; all those before it
    // must still be in the preloader.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& f = frames[i];
        EXPECT_EQ(f.Scene, "Preloader");
        // This is the state the test is after: each component is ready, yet the load is still
        // below its held point, so the preloader must not activate the scene.
        if (f.AllReady && f.Progress < engine::AsyncOperation::kHeldProgress) readyEarly = true;
    }
    EXPECT_TRUE(readyEarly) << "the flags were all set well before the load was";
    EXPECT_GE(frames.size(), 40u);
}

TEST_F(Boot, AFlagThatStaysFalseKeepsTheGameInThePreloaderWithoutAnError) {
    // No player systems: their flag never comes.
    SceneManager::SetBuildList({{"Preloader", IndicatorOnly}, {"Main", [](engine::Scene&) {}}});
    engine::CapturingLogSink log;
    // 300 ticks of 1/60 s make 5 seconds of game time, far more than a normal boot takes here, and
    // the preloader must still be waiting without logging an error.
    const std::vector<Frame> frames = Run(300);
    EXPECT_EQ(frames.back().Scene, "Preloader");
    EXPECT_TRUE(Preloader::IsActive());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(Boot, TheIndicatorLightsOneDotAtATimeInChildOrder) {
    SceneManager::SetBuildList({{"Preloader", IndicatorOnly}, {"Main", [](engine::Scene&) {}}});
    SceneManager::LoadScene(0);
    std::vector<Points*> points;
    Runtime::Current().FindObjectsOfType(points, true);
    ASSERT_EQ(points.size(), 1u);
    std::vector<int> lit;
    // A full round takes 0.3 s, or 6 ticks, so 14 ticks cover two rounds and the start of a third.
    // This shows the wrap from the last dot back to the first twice.
    for (int frame = 0; frame < 14; ++frame) {
        Runtime::Current().Tick(0.05f);
        // The count is needed beside the index: with two dots lit, the index alone would just hold
        // the later one and hide the mistake.
        int on = -1, count = 0;
        const auto& dots = points.front()->PointList();
        for (size_t i = 0; i < dots.size(); ++i)
            if (dots[i]->activeSelf()) {
                on = static_cast<int>(i);
                ++count;
            }
        EXPECT_EQ(count, 1) << "frame " << frame;
        lit.push_back(on);
    }
    // 0.1 s each at 0.05 s a frame, looping.
    EXPECT_EQ(lit, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0, 0}));
}

// Launch has nothing to light here and must leave the indicator stopped, so that the tick after it
// does not step through an empty list.
TEST(PointsTest, NoDotsIsNoCrash) {
    auto* p = engine::GameObject::Create("Points")->AddComponent<Points>();
    p->Launch();
    Runtime::Current().Tick(0.05f);
    EXPECT_FALSE(p->Running());
}
