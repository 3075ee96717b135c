/*
 * Checks when routines, coroutines stepped by the engine, resume and what ends them. A test hands
 * a coroutine to Routines::Start with an Owner, or to one of the MainThreadDispatcher lists, moves
 * time on with Tick and reads the counters or logs the coroutine writes. These are mostly locals
 * held by reference in the coroutine frame, so a frame that still writes to them must end before
 * they go out of scope. Expected frame numbers count from 0, the value before the first Tick.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "engine/routine/Routines.h"
#include "tests/support/alloc/AllocationCounter.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

struct Owner : Component {};

// Counts destructions of the frame that holds it.
struct FrameGuard {
    // Borrowed: the counter must outlive the frame, whose destruction writes to it.
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

Owner* MakeOwner(const char* name = "owner") {
    return GameObject::Create(name)->AddComponent<Owner>();
}

// Goes through Runtime::Current(), so it also drives a Runtime that a test has made for itself.
void Tick(int frames = 1, float dt = kDt) {
    Runtime::Current().Run(frames, dt);
}

int Frame() {
    return static_cast<int>(Time::frameCount());
}

Routine Steps(std::vector<int>& log) {
    log.push_back(0);
    co_await NextFrame{};
    log.push_back(1);
    co_await NextFrame{};
    log.push_back(2);
}

// Does not end by itself. steps is 1 after the start and grows by one a frame, so it is 3 after
// two Ticks; destroyed rises when the frame is torn down, however that comes about.
Routine Ticker(int& steps, int& destroyed) {
    FrameGuard guard{&destroyed};
    while (true) {
        ++steps;
        co_await NextFrame{};
    }
}

Routine Empty() {
    co_return;
}

}  // namespace

TEST(RoutineTest, BodyRunsAtOnceUpToItsFirstWait) {
    std::vector<int> log;
    RoutineHandle h = Routines::Start(MakeOwner(), Steps(log));
    EXPECT_EQ(log, (std::vector<int>{0}));
    EXPECT_TRUE(h.IsRunning());
    Tick();
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Tick();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

namespace {
// This loop and those below count before they wait, so n is one more than the number of waits that
// have ended.
Routine LoopNextFrame(int& n) {
    while (true) {
        ++n;
        co_await NextFrame{};
    }
}
Routine LoopZeroSeconds(int& n) {
    while (true) {
        ++n;
        co_await WaitForSeconds(0.0f);
    }
}
Routine LoopZeroRealtime(int& n) {
    while (true) {
        ++n;
        co_await WaitForSecondsRealtime(0.0f);
    }
}
Routine LoopUntilTrue(int& n) {
    while (true) {
        ++n;
        co_await WaitUntil([] { return true; });
    }
}
Routine LoopWhileFalse(int& n) {
    while (true) {
        ++n;
        co_await WaitWhile([] { return false; });
    }
}
Routine LoopNestedEmpty(int& n) {
    while (true) {
        ++n;
        co_await Empty();
    }
}
// An empty handle counts as a routine that is already over, so there is nothing to wait for.
Routine LoopEndedHandle(int& n) {
    RoutineHandle none;
    while (true) {
        ++n;
        co_await none;
    }
}
Routine LoopEndOfFrame(int& n) {
    while (true) {
        ++n;
        co_await WaitForEndOfFrame{};
    }
}
}  // namespace

// Waits whose condition already holds still take a frame, so none of these loops can hang a frame,
// and each advances exactly once per frame.
TEST(RoutineTest, EveryWaitLastsAtLeastOneFrame) {
    struct Case {
        const char* name;
        std::function<Routine(int&)> make;
    };
    const Case cases[] = {
        {"NextFrame", LoopNextFrame},
        {"WaitForSeconds(0)", LoopZeroSeconds},
        {"WaitForSecondsRealtime(0)", LoopZeroRealtime},
        {"WaitUntil(true)", LoopUntilTrue},
        {"WaitWhile(false)", LoopWhileFalse},
        {"nested routine that ends at once", LoopNestedEmpty},
        {"an ended routine's handle", LoopEndedHandle},
        {"WaitForEndOfFrame", LoopEndOfFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = 0;
        RoutineHandle h = Routines::Start(MakeOwner(), c.make(n));
        EXPECT_EQ(n, 1);
        Tick(5);
        // 1 from the start and 1 for each of 5 frames. A wait that ended at once would loop
        // without end, and one that took two frames would fall short.
        EXPECT_EQ(n, 6);
        // The frame refers to n, which goes out of scope with this pass of the loop.
        h.Stop();
    }
}

namespace {
Routine ResumeAfter(float seconds, bool realtime, int& resumedAt) {
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    resumedAt = Frame();
}
}  // namespace

// A wait ends in the first frame whose summed time reaches it: 0.25 s at 0.1 a frame is short at
// 0.2 and done at 0.3, in frame 3. Scaled waits add dt * timeScale, so 0.5 s at half speed takes
// 0.5 / 0.05 = 10 frames and at scale 0 never ends; realtime waits ignore the scale.
TEST(RoutineTest, TimedWaitsEndInTheFirstFrameThatReachesThem) {
    struct Case {
        float seconds, dt, timeScale;
        bool realtime;
        int expectedFrame;  // -1: never
    };
    const Case cases[] = {
        {0.5f, 0.1f, 1.0f, false, 5},       {0.25f, 0.1f, 1.0f, false, 3},      {0.1f, 0.1f, 1.0f, false, 1},
        {1.0f, 1.0f / 60, 1.0f, false, 60}, {0.7f, 1.0f / 60, 1.0f, false, 42}, {0.5f, 0.1f, 0.5f, false, 10},
        {0.5f, 0.1f, 0.5f, true, 5},        {0.5f, 0.1f, 0.0f, false, -1},      {0.5f, 0.1f, 0.0f, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << "s dt " << c.dt << " scale " << c.timeScale
                                        << (c.realtime ? " realtime" : " scaled"));
        // With a Runtime of its own each case starts at frame 0, so resumedAt can be compared with
        // the expected frame directly.
        Runtime rt;
        Time::SetTimeScale(c.timeScale);
        int resumedAt = -1;
        Routines::Start(MakeOwner(), ResumeAfter(c.seconds, c.realtime, resumedAt));
        for (int i = 0; i < 200 && resumedAt < 0; ++i)
            rt.Tick(c.dt);
        EXPECT_EQ(resumedAt, c.expectedFrame);
    }
}

TEST(RoutineTest, LosingTheOwnerStopsTheRoutineForGood) {
    struct Case {
        const char* name;
        std::function<void(Owner*)> lose;
        std::function<void(Owner*)> restore;  // null: nothing to restore
    };
    const Case cases[] = {
        {"object deactivated", [](Owner* o) { o->gameObject()->SetActive(false); },
         [](Owner* o) { o->gameObject()->SetActive(true); }},
        {"component disabled", [](Owner* o) { o->SetEnabled(false); }, [](Owner* o) { o->SetEnabled(true); }},
        {"parent deactivated", [](Owner* o) { o->transform()->parent()->gameObject()->SetActive(false); },
         [](Owner* o) { o->transform()->parent()->gameObject()->SetActive(true); }},
        {"deactivated and reactivated before the next pass",
         [](Owner* o) {
             // Both calls fall between two passes, so the deactivation itself has to stop the
             // routine; a check made in the next pass would find the owner active again.
             o->gameObject()->SetActive(false);
             o->gameObject()->SetActive(true);
         },
         nullptr},
        {"object destroyed", [](Owner* o) { Destroy(o->gameObject()); }, nullptr},
        {"component destroyed", [](Owner* o) { Destroy(o); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        Owner* owner = GameObject::Create("child", parent->transform())->AddComponent<Owner>();
        int steps = 0, destroyed = 0;
        RoutineHandle h = Routines::Start(owner, Ticker(steps, destroyed));
        Tick();
        ASSERT_EQ(steps, 2);
        c.lose(owner);
        // Checked before any Tick: the handle must report the end at once, even when the owner is
        // lost through Destroy.
        EXPECT_FALSE(h.IsRunning());
        Tick(2);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(destroyed, 1);  // the frame is gone, not merely parked
        if (c.restore) {
            c.restore(owner);
            Tick(2);
            EXPECT_EQ(steps, 2);
            EXPECT_FALSE(h.IsRunning());
        }
        Destroy(parent);
    }
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

namespace {
Routine Nested(int& destroyed) {
    FrameGuard guard{&destroyed};
    while (true)
        co_await NextFrame{};
}
// Two guards, here and in Nested, write to one counter, so tearing down both frames gives 2.
Routine Outer(int& destroyed) {
    FrameGuard guard{&destroyed};
    co_await Nested(destroyed);
}
// Takes the handle by reference because Start returns it only after the first step has run. By
// value, the frame would keep a copy of the empty handle and Stop would do nothing.
Routine StopsItself(RoutineHandle& self, std::vector<int>& log) {
    log.push_back(0);
    co_await NextFrame{};
    self.Stop();
    log.push_back(1);  // the body goes on up to its next wait
    co_await NextFrame{};
    log.push_back(2);
}
}  // namespace

TEST(RoutineTest, StopDestroysTheFrameAndIsSafeToRepeat) {
    Owner* owner = MakeOwner();
    int steps = 0, destroyed = 0;
    RoutineHandle h = Routines::Start(owner, Ticker(steps, destroyed));
    h.Stop();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(h.IsRunning());
    h.Stop();
    StopCoroutine(h);
    Tick(2);
    EXPECT_EQ(steps, 1);

    // Nested routines go with the one that awaits them.
    int nestedDestroyed = 0;
    RoutineHandle outer = Routines::Start(owner, Outer(nestedDestroyed));
    Tick();
    outer.Stop();
    EXPECT_EQ(nestedDestroyed, 2);

    // Stopping itself takes effect at its next wait.
    std::vector<int> log;
    RoutineHandle self;
    // The first Tick calls Stop and still logs 1; the wait after that is not resumed, so 2 stays
    // missing.
    self = Routines::Start(owner, StopsItself(self, log));
    Tick(3);
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    EXPECT_FALSE(self.IsRunning());

    // Handles of ended routines, of destroyed owners and empty ones stop nothing.
    std::vector<int> ended;
    RoutineHandle finished = Routines::Start(owner, Steps(ended));
    Tick(2);
    int otherSteps = 0, otherDestroyed = 0;
    // Started after finished has ended, so it may take over that routine's place; the old handle
    // must not reach it.
    RoutineHandle reused = Routines::Start(owner, Ticker(otherSteps, otherDestroyed));
    finished.Stop();
    RoutineHandle().Stop();
    EXPECT_TRUE(reused.IsRunning());
    Destroy(owner->gameObject());
    // The owner has already been destroyed here, and the frame must still be torn down just once.
    reused.Stop();
    Tick();
    EXPECT_EQ(otherDestroyed, 1);
}

TEST(RoutineTest, StopAllStopsOnlyThatOwnersRoutines) {
    Owner* a = MakeOwner("a");
    Owner* b = MakeOwner("b");
    int stepsA = 0, stepsB = 0, destroyed = 0;
    RoutineHandle ha = Routines::Start(a, Ticker(stepsA, destroyed));
    // Given an owner, a micro routine belongs to it as well, so StopAll(a) ends it along with ha.
    RoutineHandle hm = MainThreadDispatcher::StartUpdateMicroCoroutine(Ticker(stepsA, destroyed), a);
    RoutineHandle hb = Routines::Start(b, Ticker(stepsB, destroyed));
    Routines::StopAll(a);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hm.IsRunning());
    EXPECT_TRUE(hb.IsRunning());
    EXPECT_EQ(destroyed, 2);
    hb.Stop();  // its frame counts into this test's locals
}

namespace {
Routine Child(std::vector<std::string>& log, int frames) {
    log.push_back("child starts @" + std::to_string(Frame()));
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    log.push_back("child ends @" + std::to_string(Frame()));
}
Routine Parent(std::vector<std::string>& log, int childFrames) {
    log.push_back("parent starts @" + std::to_string(Frame()));
    co_await Child(log, childFrames);
    log.push_back("parent resumes @" + std::to_string(Frame()));
}
Routine Grandparent(std::vector<std::string>& log) {
    co_await Parent(log, 1);
    log.push_back("grandparent resumes @" + std::to_string(Frame()));
    co_await NextFrame{};
    log.push_back("grandparent ends @" + std::to_string(Frame()));
}
}  // namespace

TEST(RoutineTest, AwaitingANestedRoutineResumesWhenItEnds) {
    struct Case {
        int childFrames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The parent goes on in the pass in which its child ends...
        {2, {"parent starts @0", "child starts @0", "child ends @2", "parent resumes @2"}},
        // ...but a child that ends at once still costs the parent a frame.
        {0, {"parent starts @0", "child starts @0", "child ends @0", "parent resumes @1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.childFrames);
        Runtime rt;
        std::vector<std::string> log;
        RoutineHandle h = Routines::Start(MakeOwner(), Parent(log, c.childFrames));
        Tick(4);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(h.IsRunning());
    }

    std::vector<std::string> log;
    // Three levels deep: when the child ends in frame 1, both levels above it resume in that same
    // pass. The loop ticked only its own Runtimes, so this part still begins at frame 0.
    Routines::Start(MakeOwner(), Grandparent(log));
    Tick(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent starts @0", "child starts @0", "child ends @1",
                                             "parent resumes @1", "grandparent resumes @1",
                                             "grandparent ends @2"}));
}

namespace {
Routine WaitForOther(RoutineHandle other, int& resumedAt) {
    co_await other;
    resumedAt = Frame();
}
}  // namespace

TEST(RoutineTest, AwaitingAHandleResumesOnceTheOtherEndsOrStops) {
    Owner* owner = MakeOwner();
    std::vector<int> log;
    int resumedAt = -1;
    // Started before its waiter, other steps before it in the pass, which lets the waiter resume
    // in frame 2 and not a frame later.
    RoutineHandle other = Routines::Start(owner, Steps(log));
    Routines::Start(owner, WaitForOther(other, resumedAt));
    Tick(3);
    EXPECT_EQ(resumedAt, 2);  // the other ends earlier in the same pass

    int steps = 0, destroyed = 0;
    RoutineHandle endless = Routines::Start(owner, Ticker(steps, destroyed));
    int stoppedAt = -1;
    Routines::Start(owner, WaitForOther(endless, stoppedAt));
    Tick();
    endless.Stop();
    // Stop does not resume the waiter itself; that is left to the next pass.
    EXPECT_EQ(stoppedAt, -1);
    Tick();
    EXPECT_EQ(stoppedAt, Frame());
}

namespace {
Routine ThrowsLater(int& steps) {
    ++steps;
    co_await NextFrame{};
    throw std::runtime_error("boom");
}
Routine ThrowsAtOnce() {
    throw std::runtime_error("early");
    // Not reached, but it makes this function a coroutine. Without it the exception would leave
    // the call itself, before Routines::Start had anything to run.
    co_return;
}
// after stays false only if the exception passes through the co_await and ends this routine too.
Routine AwaitsThrowing(int& steps, bool& after) {
    co_await ThrowsLater(steps);
    after = true;
}
Routine ThrowingPredicate() {
    // The return type is spelt out because a body that only throws would make the lambda return
    // void, which cannot serve as a condition.
    co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
}
}  // namespace

// The exception may arise inside Start or in a later Tick. Either way it is logged once, even when
// it passes through two frames, and the other routine misses no step: 1 at the start and 3 Ticks
// make 4.
TEST(RoutineTest, AnExceptionStopsOnlyItsRoutineWithOneErrorLine) {
    struct Case {
        const char* name;
        std::function<Routine(int&, bool&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"after a wait", [](int& s, bool&) { return ThrowsLater(s); }, "boom"},
        {"before the first wait", [](int&, bool&) { return ThrowsAtOnce(); }, "early"},
        {"in a nested routine", [](int& s, bool& a) { return AwaitsThrowing(s, a); }, "boom"},
        {"in a wait's predicate", [](int&, bool&) { return ThrowingPredicate(); }, "bad predicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int bystanderSteps = 0, destroyed = 0, steps = 0;
        bool after = false;
        Runtime rt;  // goes first, with the frames that count into the locals above
        CapturingLogSink sink;
        Owner* owner = MakeOwner("thrower");
        Routines::Start(MakeOwner(), Ticker(bystanderSteps, destroyed));
        RoutineHandle h = Routines::Start(owner, c.make(steps, after));
        EXPECT_NO_THROW(Tick(3));
        EXPECT_FALSE(h.IsRunning());
        EXPECT_FALSE(after);
        EXPECT_EQ(bystanderSteps, 4);
        ASSERT_EQ(sink.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(sink.Contains(c.message));
        EXPECT_TRUE(sink.Contains("Routine stopped by an exception"));
    }
}

TEST(RoutineTest, TheErrorLineNamesTheOwner) {
    CapturingLogSink sink;
    int steps = 0;
    Routines::Start(MakeOwner("Striker"), ThrowsLater(steps));
    Tick();
    EXPECT_TRUE(sink.Contains("Owner:: (Striker) Routine stopped by an exception: boom"));
}

// The frame is already destroyed when Start returns, before any Tick, and activating the object
// later does not revive the routine.
TEST(RoutineTest, StartingOnAnInactiveOwnerRunsTheFirstStepOnlyAndWarns) {
    CapturingLogSink sink;
    Owner* owner = MakeOwner();
    owner->gameObject()->SetActive(false);
    int steps = 0, destroyed = 0;
    RoutineHandle h = Routines::Start(owner, Ticker(steps, destroyed));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(sink.Count(LogLevel::Warning), 1u);
    owner->gameObject()->SetActive(true);
    Tick(2);
    EXPECT_EQ(steps, 1);
}

namespace {
// Borrowed from the running RoutineOrderTest and null otherwise. Recorder and the logging
// coroutines write through it unchecked, so they may run only between SetUp and TearDown.
std::vector<std::string>* g_order = nullptr;

struct Recorder : Component {
    void Update() override { g_order->push_back("Update"); }
    void FixedUpdate() override { g_order->push_back("FixedUpdate"); }
};

// Logs before it waits, so it also writes on starting. tag is kept as a pointer across waits and
// must outlive the routine, as a string literal does.
Routine Logs(const char* tag) {
    while (true) {
        g_order->push_back(tag);
        co_await NextFrame{};
    }
}
// Waits first, unlike Logs, so its entry comes from the phase it waits for and not from the start.
Routine LogsAtEndOfFrame(const char* tag) {
    while (true) {
        co_await WaitForEndOfFrame{};
        g_order->push_back(tag);
    }
}
Routine LogsAfterFixedStep(const char* tag) {
    while (true) {
        co_await WaitForFixedUpdate{};
        g_order->push_back(tag);
    }
}

class RoutineOrderTest : public testing::Test {
protected:
    void SetUp() override { g_order = &order; }
    void TearDown() override { g_order = nullptr; }
    std::vector<std::string> order;
};
}  // namespace

TEST_F(RoutineOrderTest, EachListResumesInItsPhase) {
    Runtime& rt = Runtime::Current();
    // Equal to the Tick below, so that frame holds exactly one fixed step.
    Time::SetFixedDeltaTime(0.02f);
    GameObject::Create("recorder")->AddComponent<Recorder>();
    Owner* owner = MakeOwner();
    rt.AddHook(FramePhase::Render, 0, [this] { order.push_back("Render"); });
    MainThreadDispatcher::StartUpdateMicroCoroutine(Logs("micro update"));
    MainThreadDispatcher::StartFixedUpdateMicroCoroutine(Logs("micro fixed"));
    MainThreadDispatcher::StartEndOfFrameMicroCoroutine(Logs("micro end of frame"));
    Routines::Start(owner, Logs("routine"));
    Routines::Start(owner, LogsAtEndOfFrame("routine end of frame"));
    Routines::Start(owner, LogsAfterFixedStep("routine fixed"));
    // Drops what the Logs routines wrote on starting, which is not part of the frame.
    order.clear();
    rt.Tick(0.02f);
    // In the fixed step, the update and the end of the frame alike, the micro list comes first and
    // what Routines started comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"micro fixed", "FixedUpdate", "routine fixed", "micro update",
                                               "Update", "routine", "Render", "micro end of frame",
                                               "routine end of frame"}));
}

namespace {
Routine CountsFixed(int& n, bool& allInFixedStep) {
    while (true) {
        co_await WaitForFixedUpdate{};
        ++n;
        // Once false it stays false, so a single resume outside a fixed step fails the test.
        allInFixedStep = allInFixedStep && Time::inFixedTimeStep();
    }
}
// Run from the fixed list, NextFrame means the next fixed step.
Routine CountsMicroFixed(int& n) {
    while (true) {
        co_await NextFrame{};
        ++n;
    }
}
// step is read on resuming and counts the physics hooks run so far. In the fixed list 0.1 s takes
// five steps of 0.02.
Routine MicroFixedTimed(int& resumedAtStep, const int& step) {
    co_await WaitForSeconds(0.1f);
    resumedAtStep = step;
}
}  // namespace

TEST(RoutineTest, FixedWaitsFollowFixedStepsNotFrames) {
    Runtime& rt = Runtime::Current();
    Time::SetFixedDeltaTime(0.02f);
    int fixedWaits = 0, microSteps = 0, fixedSteps = 0, timedAtStep = -1;
    bool allInFixedStep = true;
    rt.AddHook(FramePhase::FixedPhysics, 0, [&] { ++fixedSteps; });
    Routines::Start(MakeOwner(), CountsFixed(fixedWaits, allInFixedStep));
    MainThreadDispatcher::StartFixedUpdateMicroCoroutine(CountsMicroFixed(microSteps));
    MainThreadDispatcher::StartFixedUpdateMicroCoroutine(MicroFixedTimed(timedAtStep, fixedSteps));
    // The remainder carries over: 0.05 holds 2 steps and leaves 0.01, then 0.06 holds 3 and leaves
    // nothing, so four frames give 10.
    for (int i = 0; i < 4; ++i)
        rt.Tick(0.05f);  // 2, 3, 2 and 3 fixed steps
    EXPECT_EQ(fixedSteps, 10);
    EXPECT_EQ(fixedWaits, 10);
    EXPECT_EQ(microSteps, 10);
    EXPECT_TRUE(allInFixedStep);
    EXPECT_EQ(timedAtStep, 4);  // resumed in the 5th step, before its physics ran

    Time::SetTimeScale(0.0f);
    rt.Run(5, 0.05f);
    EXPECT_EQ(fixedWaits, 10);
    EXPECT_EQ(microSteps, 10);
}

// bound ends at 1 + 1, as its owner is deactivated after one Tick; free has no owner and reaches 1
// + 4.
TEST(RoutineTest, MicroRoutinesBoundToAnOwnerEndWithIt) {
    Owner* owner = MakeOwner();
    int bound = 0, free = 0, destroyed = 0;
    RoutineHandle hb = MainThreadDispatcher::StartUpdateMicroCoroutine(Ticker(bound, destroyed), owner);
    RoutineHandle hf = MainThreadDispatcher::StartUpdateMicroCoroutine(Ticker(free, destroyed));
    Tick();
    owner->gameObject()->SetActive(false);
    Tick(3);
    EXPECT_EQ(bound, 2);
    EXPECT_EQ(free, 5);
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_TRUE(hf.IsRunning());
    // No owner ends this one, and its frame refers to the locals here.
    hf.Stop();
}

namespace {
Routine Timed(int& n) {
    while (true) {
        ++n;
        co_await WaitForSeconds(0.25f);
    }
}
Routine Polls(int& n, const int& limit) {
    while (true) {
        co_await WaitUntil([&] { return n < limit; });
        ++n;
    }
}
}  // namespace

TEST(RoutineTest, RunningFramesAllocateNothing) {
    Owner* owner = MakeOwner();
    int steps = 0, destroyed = 0, timed = 0, polled = 0;
    // Far above the 8 * 31 = 248 steps the polling routines take together, so their condition
    // holds throughout.
    const int limit = 1000;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 8; ++i) {
        handles.push_back(Routines::Start(owner, Ticker(steps, destroyed)));
        handles.push_back(Routines::Start(owner, Timed(timed)));
        handles.push_back(Routines::Start(owner, Polls(polled, limit)));
        handles.push_back(MainThreadDispatcher::StartUpdateMicroCoroutine(Ticker(steps, destroyed), owner));
        handles.push_back(MainThreadDispatcher::StartEndOfFrameMicroCoroutine(Ticker(steps, destroyed)));
    }
    std::vector<int> log;
    // Room for all three entries, since push_back could otherwise allocate while measured.
    log.reserve(3);
    Routines::Start(owner, Steps(log));  // ends while measured
    // Keeps whatever the first frame sets up out of the count. It also brings Steps to its second
    // entry, so that routine ends in the first measured frame.
    Tick();
    const AllocationCounter::Scope counted;
    Tick(30);
    // Read before the checks, so that nothing they allocate is counted.
    const size_t allocations = counted.Made();
    EXPECT_EQ(allocations, 0u);
    // Shows that the routines really ran, since idle ones would allocate nothing either.
    EXPECT_GT(polled, 30);
    // The frames refer to this test's locals, and the end-of-frame routines have no owner to end
    // them.
    for (auto& h : handles)
        h.Stop();
}
