/*
 * Fixes the delivery rules of Signal: receivers run in the order they subscribed, a fired value is
 * not kept for later subscribers, and a delivery works on the receivers present when it began.
 * Handlers dispose, subscribe, fire again or throw in the middle of a delivery, and the recorded
 * calls are compared with the exact expected sequence. Copies of a Subscription refer to the same
 * receiver; a handle may outlive its signal or be tied to a component whose destruction ends it.
 */
#include "framework/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

using SignalsFramework::NonAllocTuple;
using SignalsFramework::Signal;
using SignalsFramework::Subscription;

namespace {
// Most receivers here live as long as their signal, a local of the test: their handles are dropped.
// Handlers append "name:value" so one vector shows both order and payload.
struct Trace {
    std::vector<std::string> calls;
    // The handler keeps a pointer to this Trace, which must stay in place for as long as the
    // handler can be called. The name is copied.
    auto Receiver(std::string name) {
        return [this, name](int v) { calls.push_back(name + ":" + std::to_string(v)); };
    }
};
}  // namespace

TEST(SignalTest, AValueFiredToNobodyIsLost) {
    Signal<int> s;
    s.Fire(1);
    Trace t;
    (void)s.Subscribe(t.Receiver("A"));
    EXPECT_TRUE(t.calls.empty());
    s.Fire(2);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:2"}));
}

TEST(SignalTest, ReceiversAreCalledInSubscriptionOrderEveryTime) {
    Signal<int> s;
    Trace t;
    (void)s.Subscribe(t.Receiver("A"));
    (void)s.Subscribe(t.Receiver("B"));
    (void)s.Subscribe(t.Receiver("C"));
    s.Fire(1);
    s.Fire(2);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1", "B:1", "C:1", "A:2", "B:2", "C:2"}));
}

TEST(SignalTest, ChangesDuringADeliveryFollowTheSnapshotTakenWhenItBegan) {
    struct Case {
        const char* name;
        // What receiver A does on its first call; `b` is B's handle, `late` subscribes a newcomer.
        std::function<void(Subscription& self, Subscription& b, const std::function<void()>& late)> act;
        std::vector<std::string> expected;
    };
    // A delivery already under way is not altered, so B still gets 1 after its disposal and N
    // misses it. Each change shows from value 2 on.
    const Case cases[] = {
        {"A disposes itself",
         [](Subscription& self, Subscription&, auto&) { self.Dispose(); },
         {"A:1", "B:1", "B:2"}},
        {"A disposes B, not yet reached",
         [](Subscription&, Subscription& b, auto&) { b.Dispose(); },
         {"A:1", "B:1", "A:2"}},
        {"A subscribes N",
         [](Subscription&, Subscription&, auto& late) { late(); },
         {"A:1", "B:1", "A:2", "B:2", "N:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<int> s;
        Trace t;
        // Declared before the handlers because A's handler refers to both; they are assigned
        // before the first Fire.
        Subscription a, b;
        bool first = true;
        auto late = [&] { (void)s.Subscribe(t.Receiver("N")); };
        a = s.Subscribe([&](int v) {
            t.Receiver("A")(v);
            // The action runs once only; otherwise the second value would, for example, subscribe
            // another N.
            if (first) {
                first = false;
                c.act(a, b, late);
            }
        });
        b = s.Subscribe(t.Receiver("B"));
        s.Fire(1);
        s.Fire(2);
        EXPECT_EQ(t.calls, c.expected);
    }
}

TEST(SignalTest, AReceiverDisposedDuringADeliveryMissesDeliveriesThatBeginAfterward) {
    // A disposes B and then fires again: the inner delivery began after the disposal, so it skips B,
    // while the outer one, which began before, still reaches B.
    Signal<int> s;
    Trace t;
    // A must subscribe before B, so that it disposes B while the outer delivery has yet to reach
    // it.
    Subscription b;
    (void)s.Subscribe([&](int v) {
        t.Receiver("A")(v);
        if (v == 1) {
            b.Dispose();
            s.Fire(2);
        }
    });
    b = s.Subscribe(t.Receiver("B"));
    s.Fire(1);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1", "A:2", "B:1"}));
    EXPECT_EQ(s.ReceiverCount(), 1u);
}

TEST(SignalTest, ARefiringHandlerCompletesTheInnerDeliveryFirst) {
    Signal<int> s;
    Trace t;
    (void)s.Subscribe([&](int v) {
        t.Receiver("A")(v);
        // The condition ends the recursion: value 2 does not fire again.
        if (v == 1) s.Fire(2);
    });
    (void)s.Subscribe(t.Receiver("B"));
    s.Fire(1);
    // B sees 2 before 1, because the inner Fire returns only after it has called every receiver.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1", "A:2", "B:2", "B:1"}));
}

TEST(SignalTest, AThrowingHandlerStopsThatValueAndReachesTheFirer) {
    Signal<int> s;
    Trace t;
    (void)s.Subscribe(t.Receiver("A"));
    (void)s.Subscribe([&](int v) {
        t.Receiver("X")(v);
        if (v == 1) throw std::runtime_error("bad");
    });
    (void)s.Subscribe(t.Receiver("C"));
    EXPECT_THROW(s.Fire(1), std::runtime_error);
    s.Fire(2);
    // C misses value 1, as the exception left the delivery before its turn. Value 2 reaches all
    // three, since throwing does not unsubscribe a handler.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1", "X:1", "A:2", "X:2", "C:2"}));
    EXPECT_EQ(s.ReceiverCount(), 3u);
}

TEST(SignalTest, ADisposalInsideAThrowingDeliveryStillTakesEffect) {
    Signal<int> s;
    Trace t;
    Subscription a;
    a = s.Subscribe([&](int v) {
        t.Receiver("A")(v);
        // The exception follows at once, so the disposal must hold even though this delivery never
        // finishes normally.
        a.Dispose();
        throw std::runtime_error("bad");
    });
    (void)s.Subscribe(t.Receiver("B"));
    EXPECT_THROW(s.Fire(1), std::runtime_error);
    s.Fire(2);
    // B misses value 1 because of the exception, and A is no longer there for value 2.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1", "B:2"}));
}

TEST(SignalTest, DisposingIsIdempotentAndSafeAfterTheSignalIsGone) {
    Trace t;
    // Declared outside the block so that the handle outlives the signal.
    Subscription kept;
    {
        Signal<int> s;
        Subscription h = s.Subscribe(t.Receiver("A"));
        kept = h;
        h.Dispose();
        h.Dispose();
        kept.Dispose();  // a copy of an already disposed handle
        EXPECT_TRUE(kept.IsDisposed());
        s.Fire(1);
        kept = s.Subscribe(t.Receiver("B"));
    }
    kept.Dispose();  // the signal is gone
    EXPECT_TRUE(kept.IsDisposed());
    EXPECT_TRUE(t.calls.empty());
    Subscription empty;
    // A handle that was never given a subscription can be disposed too, with no effect.
    empty.Dispose();
}

TEST(SignalTest, ASubscriptionTiedToAComponentEndsWithIt) {
    Signal<int> s;
    Trace t;
    auto* go = engine::GameObject::Create("listener");
    auto* owner = go->AddComponent<engine::Component>();
    Subscription h = s.Subscribe(t.Receiver("A")).AddTo(owner);
    s.Fire(1);
    engine::Destroy(go);
    // No tick has run since Destroy, so the subscription ends with that call and not at the end of
    // the frame.
    EXPECT_TRUE(h.IsDisposed());
    s.Fire(2);
    h.Dispose();  // after its owner went: nothing happens
    // Tied to an owner destroyed earlier in this frame: disposed at once.
    Subscription late = s.Subscribe(t.Receiver("B")).AddTo(owner);
    EXPECT_TRUE(late.IsDisposed());
    engine::Runtime::Current().Tick(0.02f);
    s.Fire(3);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1"}));
}

TEST(SignalTest, TheUnitAndPairSignalsDeliverWhatWasFired) {
    Signal<> unit;
    int units = 0;
    (void)unit.Subscribe([&] { ++units; });
    unit.Fire();
    unit.Fire();
    EXPECT_EQ(units, 2);

    Signal<std::string, int> named;
    // Starts empty, so the check below can tell a missing delivery from a delivered pair. The
    // handler copies the pair and so keeps no reference into the signal.
    std::optional<NonAllocTuple<std::string, int>> got;
    (void)named.Subscribe([&](const NonAllocTuple<std::string, int>& p) { got = p; });
    // The two arguments reach the handler as one object, in order as X1 and X2.
    named.Fire("keeper", 7);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->X1, "keeper");
    EXPECT_EQ(got->X2, 7);

    Signal<engine::Vector3, engine::GameObject*> placed;
    auto* go = engine::GameObject::Create("cap");
    const engine::GameObject* gotObject = nullptr;
    engine::Vector3 gotPos;
    (void)placed.Subscribe([&](const auto& p) {
        gotPos = p.X1;
        gotObject = p.X2;
    });
    placed.Fire({1, 2, 3}, go);
    EXPECT_EQ(gotPos, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(gotObject, go);
}

TEST(SignalTest, AnEmptyHandlerSubscribesNothing) {
    Signal<int> s;
    // The handle comes back already disposed and no receiver is added, so the later Fire has no
    // empty function to call.
    Subscription h = s.Subscribe(nullptr);
    EXPECT_TRUE(h.IsDisposed());
    EXPECT_EQ(s.ReceiverCount(), 0u);
    s.Fire(1);
}
