/*
 * Exercises the object model by letting components record their callbacks and comparing the
 * recorded order after each step. Creating, activating and destroying objects calls some callbacks
 * at once, while Start, Update and the freeing of memory wait for Runtime's Tick, so the tests
 * alternate between changes and ticks. Scene loading, quitting, time, random sources and frame
 * hooks are checked in the same way. The recorder writes through a global pointer that is set only
 * while a fixture test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
std::vector<std::string>* g_calls = nullptr;

// Drops the note when no test is listening. The list is a member of the fixture, so a callback
// that comes after TearDown must not reach it.
void Note(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

struct Recorder : Component {
    // Read when a callback runs, not when the component is added, so the recorded name tells
    // whether Awake ran before or after the tag was set.
    std::string tag = "r";
    void Awake() override { Note(tag + ".Awake"); }
    void OnEnable() override { Note(tag + ".OnEnable"); }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void Start() override { Note(tag + ".Start"); }
    void Update() override { Note(tag + ".Update"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(tag + (p ? ".Pause" : ".Resume")); }
    void OnApplicationFocus(bool f) override { Note(tag + (f ? ".Focus" : ".Blur")); }
    void OnApplicationQuit() override { Note(tag + ".Quit"); }
};

struct Plain : Component {};

class ObjectTest : public testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(ObjectTest, LifecycleOrder) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // The first tick calls Start and then Update; the second calls Update only.
    Runtime::Current().Tick(0.016f);
    Runtime::Current().Tick(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
    calls.clear();
    // Switching the object off and on repeats OnDisable and OnEnable, but neither Awake nor Start.
    go->SetActive(false);
    go->SetActive(true);
    r->SetEnabled(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.OnDisable"}));
    calls.clear();
    Runtime::Current().Tick(0.016f);
    EXPECT_TRUE(calls.empty());  // disabled: no Update
}

TEST_F(ObjectTest, InactiveObjectsAwakeWhenFirstActivated) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    // Adding to an inactive object calls nothing yet; Awake and OnEnable are both held until
    // activation.
    go->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(ObjectTest, BuildAwakensEverythingBeforeAnyStart) {
    Template t("pair", [] {
        auto* root = GameObject::Create("root");
        root->AddComponent<Recorder>()->tag = "a";
        auto* child = GameObject::Create("child", root->transform());
        child->AddComponent<Recorder>()->tag = "b";
        return root;
    });
    // Tags are set after AddComponent, so Awake must not have run inside the builder.
    Instantiate(t);
    Runtime::Current().Tick(0.016f);
    // Each object gets Awake and OnEnable together, parent before child. The Starts follow once
    // both are awake, so a Start can rely on the other object's Awake.
    std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",
                                      "a.Start", "b.Start",    "a.Update", "b.Update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(ObjectTest, DestroyIsImmediateForCallbacksAndDeferredForMemory) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    // A Ref turns false as soon as its object is destroyed, although the memory remains until the
    // next tick.
    Ref<Recorder> ref = r;
    Ref<GameObject> parentRef = parent;
    Runtime::Current().Tick(0.016f);
    calls.clear();

    Destroy(parent);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(parentRef);
    // The memory is still there during this frame: raw pointers taken in it are safe.
    EXPECT_TRUE(r->IsDestroyed());
    EXPECT_EQ(r->tag, "r");
    // The child is not counted separately: destroying the parent leaves one pending entry for the
    // pair.
    EXPECT_EQ(Runtime::Current().pendingFreeCount(), 1u);
    Destroy(parent);  // twice is harmless
    calls.clear();
    Runtime::Current().Tick(0.016f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Runtime::Current().pendingFreeCount(), 0u);
    EXPECT_EQ(Runtime::Current().liveObjectCount(), 0u);
}

TEST_F(ObjectTest, DestroyingAComponentKeepsItsObject) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Runtime::Current().Tick(0.016f);
    EXPECT_EQ(go->components().size(), 1u);  // only the transform
}

TEST_F(ObjectTest, DisposablesGoWithTheComponent) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Plain>();
    int disposed = 0;
    // Runs when the component is destroyed, not when it is merely deactivated.
    p->AddDisposable([&] { ++disposed; });
    go->SetActive(false);
    EXPECT_EQ(disposed, 0);
    Destroy(go);
    EXPECT_EQ(disposed, 1);
}

TEST_F(ObjectTest, ComponentQueries) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    auto* b = GameObject::Create("b", a->transform());
    auto* pb = b->AddComponent<Plain>();
    a->SetActive(false);
    // b is active itself, but its parent a is not, so by default the search passes over it;
    // passing true includes inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<Plain>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Plain>(true), pb);
    // The search upwards begins with the object itself, so b finds its own transform, not a's.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    std::vector<Plain*> all;
    Runtime::Current().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    all.clear();
    Runtime::Current().FindObjectsOfType(all);
    EXPECT_TRUE(all.empty());
}

TEST_F(ObjectTest, SetParentInBothModes) {
    auto* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* child = GameObject::Create("c");
    child->transform()->SetPosition({0, 0, 5});

    // With true the world position is kept: the child stays at (0, 0, 5) although its parent is at
    // (10, 0, 0) and turned.
    child->transform()->SetParent(parent->transform(), true);
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);

    // Detached first, so that the local position set next is not yet relative to the parent.
    child->transform()->SetParent(nullptr, true);
    child->transform()->SetLocalPosition({0, 0, 1});
    // With false the local values are kept, so the world position changes instead.
    child->transform()->SetParent(parent->transform(), false);
    p = child->transform()->position();
    // Local (0,0,1) under a parent turned +90 about y lands at parent + right.
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // Moving the parent moves the child.
    parent->transform()->SetPosition({0, 0, 0});
    // The parent is now at the origin and still turned, so the child lands at 0 + 1 = 1 on x.
    EXPECT_NEAR(child->transform()->position().x, 1, 1e-4);
}

TEST_F(ObjectTest, ScenesAndObjectsThatSurviveALoad) {
    int built = 0;
    SceneManager::SetBuildList({{"boot", [&](Scene&) { GameObject::Create("boot-thing"); }},
                                {"main", [&](Scene&) {
                                     ++built;
                                     GameObject::Create("main-thing")->AddComponent<Recorder>()->tag = "m";
                                 }}});
    SceneManager::LoadScene(0);
    auto* keeper = GameObject::Create("keeper");
    keeper->DontDestroyOnLoad();
    Ref<GameObject> keep = keeper;
    auto op = SceneManager::LoadSceneAsync(1);
    // Holds the load just before activation: however many ticks pass, progress stays at
    // kHeldProgress and the scene's builder does not run.
    op->SetAllowSceneActivation(false);
    for (int i = 0; i < 10; ++i)
        Runtime::Current().Tick(0.016f);
    EXPECT_EQ(op->progress(), AsyncOperation::kHeldProgress);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(built, 0);
    op->SetAllowSceneActivation(true);
    Runtime::Current().Tick(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(keep);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "main");
    // Only main-thing is a root here; the surviving keeper is not counted in the new scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootObjects().size(), 1u);
    // The builder sets the tag after AddComponent, so "m.Awake" shows that Awake waits for the
    // scene builder to finish; otherwise it would be "r.Awake".
    EXPECT_EQ(calls.front(), "m.Awake");
}

TEST_F(ObjectTest, QuitRaisesPauseAndFocusLossFirst) {
    GameObject::Create("a")->AddComponent<Recorder>();
    calls.clear();
    std::vector<std::string> events;
    engine::ScopedConnection pauseChangedSub =
        Application::PauseChanged().Add([&](bool p) { events.push_back(p ? "pause" : "resume"); });
    engine::ScopedConnection focusChangedSub =
        Application::FocusChanged().Add([&](bool f) { events.push_back(f ? "focus" : "blur"); });
    engine::ScopedConnection quittingSub = Application::Quitting().Add([&] { events.push_back("quit"); });
    Application::Quit();
    // A second Quit raises nothing more, as the lists below hold each entry once.
    Application::Quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Pause", "r.Blur", "r.Quit"}));
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "blur", "quit"}));
    EXPECT_TRUE(Application::isQuitting());
}

TEST(TimeTest, ScaledUnscaledAndFixed) {
    Runtime& rt = Runtime::Current();
    int fixedSteps = 0;
    rt.AddHook(FramePhase::FixedEarly, 0, [&] { ++fixedSteps; });
    Time::SetFixedDeltaTime(0.25f);
    // Four frames of 0.125 make 0.5 of scaled time, enough for two fixed steps of 0.25.
    rt.Run(4, 0.125f);
    EXPECT_EQ(fixedSteps, 2);
    Time::SetTimeScale(0);
    rt.Tick(0.125f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.125f);
    rt.Run(8, 0.125f);
    EXPECT_EQ(fixedSteps, 2);  // no fixed steps while time stands still
    // Only the first four frames advanced scaled time: 4 * 0.125 = 0.5. The frame count still
    // covers them all, 4 + 1 + 8 = 13.
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_EQ(Time::frameCount(), 13);
}

TEST(RandomTest, SeededSourcesRepeat) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        // Single draws from different seeds may coincide, so only the run as a whole has to
        // differ.
        differs |= x != c.Range(0, 10);
    }
    EXPECT_TRUE(differs);
    // The upper bound is exclusive, yet an empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Guid().size(), 36u);
}

TEST(HookTest, HooksAddedOrRemovedDuringAPhaseWaitForTheNextFrame) {
    Runtime& rt = Runtime::Current();
    std::vector<std::string> order;
    int late = -1;
    rt.AddHook(FramePhase::Update, 10, [&] {
        order.push_back("b");
        // late stays negative until the hook has been added, so later frames don't add another.
        if (late < 0) late = rt.AddHook(FramePhase::Update, 0, [&] { order.push_back("new"); });
    });
    int removed = rt.AddHook(FramePhase::Update, 20, [&] { order.push_back("c"); });
    rt.AddHook(FramePhase::Update, 5, [&] {
        order.push_back("a");
        // Runs before the hook at 20 in the same frame, and "c" is missing from that very frame: a
        // removal counts at once, while an addition waits. In the next frame "new" comes first
        // because its order is 0.
        rt.RemoveHook(removed);
    });
    rt.Tick(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    order.clear();
    rt.Tick(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"new", "a", "b"}));
}

TEST_F(ObjectTest, AComponentDestroyedBeforeItsStartIsNeverStarted) {
    Runtime& rt = Runtime::Current();
    rt.AddHook(FramePhase::Update, 0, [&] {
        // The hook runs each frame, but the object is made in just one of them.
        if (rt.time.frameCount != 1) return;
        auto* go = GameObject::Create("late");
        go->AddComponent<Recorder>()->tag = "late";
        go->SetActive(false);
        go->SetActive(true);  // queued once, not twice
        // Destroyed while its Start is still queued; the remaining frames must pass over that
        // entry.
        Destroy(go);
    });
    rt.Run(3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late.Start"), 0);
}
