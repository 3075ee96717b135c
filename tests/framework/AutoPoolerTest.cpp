/*
 * Checks when a timed sweep hands finished pooled effects back to their pool. Each test borrows
 * effects through PoolingExt::AutoPool, sets `done` on those that should go, and advances the
 * runtime in fixed steps past the points where sweeps fall due. What the pool still counts as in
 * use shows the result.
 */
#include "framework/AutoPooler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/PoolingExt.h"
#include "tests/framework/PoolTestSupport.h"

using Pooling::AutoPooler;
using Pooling::PoolingExt;
using pooltest::Pooled;

namespace {

// A quarter second is exact in floats, so 5 s of fixed time is exactly 20 steps; one frame, one step.
class AutoPoolerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Time::SetFixedDeltaTime(0.25f);
        pooler = engine::GameObject::Create("AutoPools")->AddComponent<AutoPooler>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Current().Tick(0.25f);
    }
    // The result of FindPool is used unchecked, so call this only once an effect has been borrowed
    // from the template.
    bool InUse(Pooled* e) { return pooler->FindPool(&effect)->InUseElements.Contains(e); }

    AutoPooler* pooler = nullptr;
    engine::Template effect = pooltest::MakeTemplate("Effect", true);
};

}  // namespace

TEST_F(AutoPoolerTest, TheSweepRunsOncePerIntervalOfFixedTime) {
    EXPECT_EQ(pooler->MoveBackToPoolEachX, 5.0f);
    Pooled* e = PoolingExt::AutoPool<Pooled>(&effect);
    e->done = true;
    // 19 steps make 4.75 s, one short of the 5 s interval; the twentieth brings the sweep.
    Steps(19);
    EXPECT_TRUE(InUse(e));
    Steps(1);
    EXPECT_FALSE(InUse(e));
    EXPECT_EQ(e->decommissions, 1);
    EXPECT_FALSE(e->gameObject()->activeSelf());

    // Obtained again right after a sweep: the next sweep is a whole interval away.
    Pooled* again = PoolingExt::AutoPool<Pooled>(&effect);
    // The same element comes back, so the checks through `e` below also speak for `again`.
    ASSERT_EQ(again, e);
    again->done = true;
    Steps(19);
    EXPECT_TRUE(InUse(e));
    Steps(1);
    EXPECT_FALSE(InUse(e));
}

TEST_F(AutoPoolerTest, AnEffectStillAliveStaysUntilTheFirstSweepAfterItDies) {
    Pooled* e = PoolingExt::AutoPool<Pooled>(&effect);
    Pooled* idle = PoolingExt::AutoPool<Pooled>(&effect);
    Steps(20);
    EXPECT_TRUE(InUse(e));
    Steps(5);
    // Marked at step 25, between sweeps: 14 more steps reach 39, and the second sweep comes at 40.
    // `idle` is never marked, so it stays out.
    e->done = true;
    Steps(14);
    EXPECT_TRUE(InUse(e));
    Steps(1);
    EXPECT_FALSE(InUse(e));
    EXPECT_TRUE(InUse(idle));
}

TEST_F(AutoPoolerTest, AnotherIntervalSetInTheSceneIsHonoured) {
    pooler->MoveBackToPoolEachX = 1.0f;
    Pooled* e = PoolingExt::AutoPool<Pooled>(&effect);
    e->done = true;
    Steps(3);
    EXPECT_TRUE(InUse(e));
    Steps(1);
    EXPECT_FALSE(InUse(e));
}

TEST_F(AutoPoolerTest, DisablingThePoolerEndsTheSweepingForGood) {
    Pooled* e = PoolingExt::AutoPool<Pooled>(&effect);
    e->done = true;
    Steps(10);
    // Halfway to the first sweep; the 60 steps after re-enabling would hold three whole intervals
    // if sweeping resumed.
    pooler->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(pooler->IsSweeping());
    pooler->SetEnabled(true);
    Steps(60);
    EXPECT_TRUE(InUse(e));
    // Taking back by hand still works.
    e->Decommission();
    EXPECT_FALSE(InUse(e));
}

TEST_F(AutoPoolerTest, AFailingSweepIsLoggedAndTriedAgainAtTheNextInterval) {
    engine::CapturingLogSink log;
    Pooled* e = PoolingExt::AutoPool<Pooled>(&effect);
    e->throwOnAvailable = true;
    // The element throws at each sweep while the flag is set, giving one error at step 20 and
    // another at 40; the sweep at 60 returns it.
    Steps(20);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines()[0].Text, "AutoPooler:: (AutoPools)  Internal object error thrown: boom");
    Steps(20);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    e->throwOnAvailable = false;
    e->done = true;
    Steps(20);
    EXPECT_FALSE(InUse(e));
}

TEST_F(AutoPoolerTest, AnElementDestroyedByAnotherOnesReturnIsSkipped) {
    Pooled* a = PoolingExt::AutoPool<Pooled>(&effect);
    Pooled* b = PoolingExt::AutoPool<Pooled>(&effect);
    a->done = b->done = true;
    // Whichever goes first destroys the other: the sweep must not decommission a destroyed element.
    a->onDecommission = [b] {
        if (!b->IsDestroyed()) engine::Destroy(b->gameObject());
    };
    b->onDecommission = [a] {
        if (!a->IsDestroyed()) engine::Destroy(a->gameObject());
    };
    Steps(20);
    // If `a` goes first it destroys `b`, and the other way round, so one element is left whatever
    // the order.
    EXPECT_EQ(pooler->FindPool(&effect)->AvailableElementsCount(), 1);
    EXPECT_FALSE(pooler->FindPool(&effect)->HasInUseElements());
}

TEST_F(AutoPoolerTest, ADestroyedPoolerStopsItsSweep) {
    Pooled* e = PoolingExt::AutoPool<Pooled>(&effect);
    e->done = true;
    Steps(2);
    engine::Destroy(pooler->gameObject());
    Steps(40);  // under ASan a sweep of the freed pooler would fail here
    EXPECT_EQ(PoolingExt::AutoPooler(), nullptr);
    // The element was finished and two intervals have passed, so a count of zero shows that no
    // sweep ran.
    EXPECT_EQ(e->decommissions, 0);
}
