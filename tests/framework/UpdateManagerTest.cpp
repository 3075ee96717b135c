/*
 * Drives the update, fixed and late passes through real engine ticks and checks who gets called,
 * how often and with what step. Tests queue starts and stops on the static UpdateManager, tick the
 * current runtime, then read the counters of the registered objects. Registrations are made by
 * pointer and spies live on the stack, so the table loops stop their spies and run one more frame
 * before the next round. The later tests reach the same dispatcher through components, whose
 * enabling, disabling and destruction must do the registering.
 */
#include "framework/UpdateManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/FrameworkStartup.h"
#include "framework/UpdatableComponent.h"

using UpdateSystem::IFixedUpdatable;
using UpdateSystem::ILateUpdatable;
using UpdateSystem::IUpdatable;
using UpdateSystem::UpdateManager;

namespace {

// Counts calls of every pass and can run a hook inside any of them.
struct Spy : IUpdatable, IFixedUpdatable, ILateUpdatable {
    int updates = 0, fixeds = 0, lates = 0;
    std::vector<float> steps;
    std::function<void()> during;
    void OnSystemUpdate(float dt) override { Call(updates, dt); }
    void OnSystemFixedUpdate(float dt) override { Call(fixeds, dt); }
    void OnSystemLateUpdate(float dt) override { Call(lates, dt); }
    // Counting and recording come before the hook, so a call whose hook throws still counts, and a
    // hook can recognise its first call by a count of 1.
    void Call(int& counter, float dt) {
        ++counter;
        steps.push_back(dt);
        if (during) during();
    }
};

// One pass seen through the same three operations, so the tables run over all of them.
struct Pass {
    const char* name;
    void (*start)(Spy*);
    void (*stop)(Spy*);
    // Pointer to the counter that belongs to this pass; `spy.*pass.calls` reads it, so one test
    // body serves all three passes.
    int Spy::*calls;
};

// The failure test picks these rows by index to pair each with its log line, so the order matters.
const Pass kPasses[] = {
    {"update", [](Spy* s) { UpdateManager::StartUpdate(s); }, [](Spy* s) { UpdateManager::StopUpdate(s); },
     &Spy::updates},
    {"fixed", [](Spy* s) { UpdateManager::StartFixedUpdate(s); },
     [](Spy* s) { UpdateManager::StopFixedUpdate(s); }, &Spy::fixeds},
    {"late", [](Spy* s) { UpdateManager::StartLateUpdate(s); },
     [](Spy* s) { UpdateManager::StopLateUpdate(s); }, &Spy::lates},
};

// A frame of 0.02 s runs exactly one fixed step of the default 0.02 s.
void Frame() {
    engine::Runtime::Current().Tick(0.02f);
}

class UpdateManagerTest : public testing::Test {
protected:
    void SetUp() override { UpdateManager::Init(); }
    engine::CapturingLogSink log;
};

}  // namespace

TEST_F(UpdateManagerTest, LastCallBetweenTwoPassesWins) {
    struct Case {
        const char* calls;  // s = start, t = stop, applied in one frame
        bool activeBefore;
        bool activeAfter;
    };
    // The last letter decides: "ts" ends registered from either starting state, and "sst" ends
    // unregistered because one stop cancels both starts.
    const Case cases[] = {
        {"s", false, true},   {"st", false, false}, {"ts", false, true}, {"ts", true, true},
        {"t", true, false},   {"st", true, false},  {"ss", false, true}, {"sst", false, false},
        {"tt", false, false}, {"", true, true},
    };
    for (const Pass& pass : kPasses) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pass.name) + " '" + c.calls + "' from " +
                         (c.activeBefore ? "on" : "off"));
            Spy spy;
            if (c.activeBefore) {
                pass.start(&spy);
                // Lets the start take effect first, so the calls under test meet a spy that is
                // really registered and not just queued.
                Frame();
            }
            for (const char* p = c.calls; *p; ++p)
                (*p == 's' ? pass.start : pass.stop)(&spy);
            // This frame applies the queued calls and only the next one is measured. For "ts" from
            // on, the count is 1 after the setup frame, 2 here and 3 after the next, a difference
            // of 1.
            Frame();
            int before = spy.*pass.calls;
            Frame();
            EXPECT_EQ(spy.*pass.calls - before, c.activeAfter ? 1 : 0);
            pass.stop(&spy);
            // Applies the stop while the spy still exists; it goes out of scope at the end of this
            // round.
            Frame();
        }
    }
}

TEST_F(UpdateManagerTest, StartedTwiceIsCalledOncePerPassAndOneStopRemovesIt) {
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        Spy spy;
        pass.start(&spy);
        Frame();
        pass.start(&spy);
        Frame();
        // One call for each of the two frames; a duplicate registration would have made it 3.
        EXPECT_EQ(spy.*pass.calls, 2);
        pass.stop(&spy);
        Frame();
        Frame();
        // Still 2 after two more frames, so the single stop undid both starts.
        EXPECT_EQ(spy.*pass.calls, 2);
    }
}

TEST_F(UpdateManagerTest, ChangesMadeInsideACallbackWaitForTheNextPass) {
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        Spy self, victim, newcomer;
        // `self` stops itself and `victim`, and starts `newcomer`, on its first call.
        self.during = [&] {
            // The count is already raised when the hook runs, so it is 1 during the first call,
            // and the changes are made once.
            if (self.*pass.calls != 1) return;
            pass.stop(&self);
            pass.stop(&victim);
            pass.start(&newcomer);
        };
        pass.start(&victim);
        pass.start(&self);
        Frame();
        // Whatever the walking order, the victim gets this pass and the newcomer does not.
        EXPECT_EQ(self.*pass.calls, 1);
        EXPECT_EQ(victim.*pass.calls, 1);
        EXPECT_EQ(newcomer.*pass.calls, 0);
        // The queued changes take effect here: the newcomer gets its first call, while the other
        // two stay at 1.
        Frame();
        EXPECT_EQ(self.*pass.calls, 1);
        EXPECT_EQ(victim.*pass.calls, 1);
        EXPECT_EQ(newcomer.*pass.calls, 1);
        pass.stop(&newcomer);
        Frame();
    }
}

TEST_F(UpdateManagerTest, AFailingCallbackCostsTheOthersNothing) {
    struct Case {
        const Pass* pass;
        const char* logLine;  // null: the failure is dropped silently
    };
    const Case cases[] = {
        {&kPasses[0], nullptr},
        {&kPasses[1], "[FixedUpdate] Unhandled ex:: boom Stack: "},
        {&kPasses[2], "[LateUpdate] Unhandled ex:: boom Stack: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass->name);
        // The three passes share the fixture's log, so lines from the previous round would spoil
        // the counts below.
        log.Clear();
        Spy first, failing, last;
        failing.during = [] { throw std::runtime_error("boom"); };
        c.pass->start(&first);
        // Registered between the other two, so there is a neighbour on each side whichever way the
        // list is walked.
        c.pass->start(&failing);
        c.pass->start(&last);
        Frame();
        // The second frame shows that a callback that throws stays registered and is called again.
        Frame();
        EXPECT_EQ(first.*c.pass->calls, 2);
        EXPECT_EQ(failing.*c.pass->calls, 2);
        EXPECT_EQ(last.*c.pass->calls, 2);
        if (c.logLine) {
            // One error line for each of the two frames.
            ASSERT_EQ(log.Count(engine::LogLevel::Error), 2u);
            EXPECT_EQ(log.Lines()[0].Text, c.logLine);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
        for (Spy* s : {&first, &failing, &last})
            c.pass->stop(s);
        Frame();
    }
}

TEST_F(UpdateManagerTest, AnExceptionOfNoStandardTypeIsReportedToo) {
    Spy failing;
    // An int has no `what()`, so the log line must carry a fixed text in place of a message.
    failing.during = [] { throw 42; };
    UpdateManager::StartLateUpdate(&failing);
    Frame();
    EXPECT_TRUE(log.Contains("[LateUpdate] Unhandled ex:: unknown error Stack: "));
    UpdateManager::StopLateUpdate(&failing);
}

TEST_F(UpdateManagerTest, PassesHandOverTheFrameStepsAndRunInFrameOrder) {
    std::string order;
    Spy spy;
    struct Marker : IUpdatable, IFixedUpdatable, ILateUpdatable {
        std::string* out;
        void OnSystemUpdate(float) override { *out += 'U'; }
        void OnSystemFixedUpdate(float) override { *out += 'F'; }
        void OnSystemLateUpdate(float) override { *out += 'L'; }
    } marker;
    marker.out = &order;
    UpdateManager::StartUpdate(&marker);
    UpdateManager::StartFixedUpdate(&marker);
    UpdateManager::StartLateUpdate(&marker);
    UpdateManager::StartUpdate(&spy);
    UpdateManager::StartFixedUpdate(&spy);
    engine::Time::SetTimeScale(0.5f);
    engine::Runtime::Current().Tick(0.04f);  // 0.02 s of game time: one fixed step
    EXPECT_EQ(order, "FUL");
    // The spy is not registered for the late pass, so it records two steps, the fixed one first.
    ASSERT_EQ(spy.steps.size(), 2u);
    EXPECT_FLOAT_EQ(spy.steps[0], 0.02f);  // fixed step
    // The unscaled frame time would be 0.04.
    EXPECT_FLOAT_EQ(spy.steps[1], 0.02f);  // scaled frame time
}

TEST_F(UpdateManagerTest, AtTimeScaleZeroUpdateAndLateRunEveryFrameWithAZeroStep) {
    Spy spy;
    UpdateManager::StartUpdate(&spy);
    UpdateManager::StartLateUpdate(&spy);
    UpdateManager::StartFixedUpdate(&spy);
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(spy.updates, 3);
    EXPECT_EQ(spy.lates, 3);
    EXPECT_EQ(spy.fixeds, 0);  // no game time passes, so no fixed step either
    // Three updates and three late updates leave six recorded steps.
    for (float dt : spy.steps)
        EXPECT_EQ(dt, 0.0f);
}

TEST_F(UpdateManagerTest, InitTwiceInstallsThePassesOnce) {
    Spy spy;
    // SetUp has already called Init, so this is the second call; passes installed twice would
    // count 2 updates in the single frame below.
    UpdateManager::Init();
    UpdateManager::StartUpdate(&spy);
    Frame();
    EXPECT_EQ(spy.updates, 1);
    UpdateManager::StopUpdate(&spy);
}

TEST(UpdateManagerStartup, FirstUseOrTheStartupHookInstallsThePasses) {
    // Fresh runtimes of their own, so neither path has run before.
    {
        engine::Runtime rt;
        Spy spy;
        // No Init call comes before this, so StartUpdate itself has to install the passes in the
        // new runtime.
        UpdateManager::StartUpdate(&spy);  // first use
        rt.Tick(0.02f);
        EXPECT_EQ(spy.updates, 1);
        UpdateManager::StopUpdate(&spy);
    }
    {
        engine::Runtime rt;
        Utility::AddFrameworkStartupHooks(rt);
        // Ticks once with nothing registered, so the startup path comes ahead of the first
        // StartUpdate.
        rt.Tick(0.02f);
        Spy spy;
        UpdateManager::StartUpdate(&spy);
        rt.Tick(0.02f);
        EXPECT_EQ(spy.updates, 1);
        UpdateManager::StopUpdate(&spy);
    }
}

namespace {

// A component that takes its frames from the dispatcher while enabled.
struct Ticker : UpdateSystem::UpdatableComponent, IUpdatable, ILateUpdatable {
    // The tests never start a Ticker themselves; its registration comes from the
    // UpdatableComponent base.
    int updates = 0, lates = 0;
    std::function<void()> during;
    void OnSystemUpdate(float) override {
        ++updates;
        if (during) during();
    }
    void OnSystemLateUpdate(float) override { ++lates; }
};

}  // namespace

TEST_F(UpdateManagerTest, ComponentsAreDispatchedWhileActiveAndEnabled) {
    auto* go = engine::GameObject::Create("ticker");
    auto* t = go->AddComponent<Ticker>();
    struct Step {
        std::function<void()> change;
        bool dispatched;
    };
    const Step steps[] = {
        {[] {}, true},
        {[&] { t->SetEnabled(false); }, false},
        {[&] { t->SetEnabled(true); }, true},
        {[&] { go->SetActive(false); }, false},
        {[&] { go->SetActive(true); }, true},
    };
    int expected = 0;
    for (const Step& s : steps) {
        s.change();
        Frame();
        // The running total over the five steps is 1, 1, 2, 2, 3: a step that turns dispatch off
        // must leave the counters where they were.
        expected += s.dispatched ? 1 : 0;
        EXPECT_EQ(t->updates, expected);
        EXPECT_EQ(t->lates, expected);
    }
    int calls = 0;
    // Counts into a local variable, because the component's own counters cannot be read once it is
    // destroyed.
    t->during = [&calls] { ++calls; };
    engine::Destroy(go);
    Frame();
    Frame();
    EXPECT_EQ(calls, 0);
    // Nothing here called a stop, so zero counts show that destroying the object removed its
    // registrations.
    EXPECT_EQ(UpdateManager::UpdateCount(), 0u);
    EXPECT_EQ(UpdateManager::LateUpdateCount(), 0u);
}

TEST_F(UpdateManagerTest, ARegistrantDestroyedDuringThePassIsNeverReachedAfterItIsFreed) {
    // `killer` destroys the victim's object in its callback: the victim may still be called in this
    // pass (its memory is kept to the end of the frame), and never again after that.
    auto* a = engine::GameObject::Create("killer")->AddComponent<Ticker>();
    auto* victimObject = engine::GameObject::Create("victim");
    auto* victim = victimObject->AddComponent<Ticker>();
    // Turns false once the victim is destroyed, which lets the hook and the checks test for it
    // without touching freed memory.
    engine::Ref<Ticker> victimRef = victim;
    int victimCalls = 0;
    victim->during = [&victimCalls] { ++victimCalls; };
    a->during = [&] {
        // The guard limits this to a living victim, since the killer's hook runs again in every
        // later frame.
        if (victimRef) engine::Destroy(victimRef->gameObject());
    };
    Frame();
    EXPECT_FALSE(victimRef);
    // Zero or one, depending on whether the killer or the victim is walked first.
    EXPECT_LE(victimCalls, 1);
    int afterDestroy = victimCalls;
    for (int i = 0; i < 3; ++i)
        Frame();  // under ASan a call into the freed victim would fail here
    EXPECT_EQ(victimCalls, afterDestroy);
    // One frame with the destruction and three after it: the killer itself misses none.
    EXPECT_EQ(a->updates, 4);
    EXPECT_EQ(UpdateManager::UpdateCount(), 1u);
}
