/*
 * Pins down what Event promises when its receivers change while it is being invoked, when
 * connections and owners end, and when a receiver throws. Most tests add receivers that write a
 * name and the delivered value into a Trace, invoke with rising numbers, and compare the whole
 * list, so both the order and the absence of calls are checked. A plain Connection has to be
 * disconnected by hand, while a ScopedConnection does it on destruction or replacement.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "tests/support/alloc/AllocationCounter.h"

using engine::Connection;
using engine::Event;
using engine::ScopedConnection;

namespace {
// Collects calls as "name:value". The receivers hold a pointer to the Trace, so it must stay in
// place and outlive each delivery that reaches them.
struct Trace {
    std::vector<std::string> calls;
    auto Receiver(std::string name) {
        return [this, name](int v) { calls.push_back(name + ":" + std::to_string(v)); };
    }
};
}  // namespace

TEST(EventTest, ChangesDuringADeliveryWaitForTheNextOneExceptThatADisconnectedReceiverIsStillReached) {
    struct Case {
        const char* name;
        // What A does on its first call, given B's connection and a way to add a newcomer N.
        void (*act)(Connection& self, Connection& b, Event<int>& e, Trace& t);
        std::vector<std::string> expected;
    };
    // Each expected list covers two deliveries, 1 and 2. When A disconnects B during the first,
    // B:1 still appears and only B:2 is lost; when A adds N, N misses 1 and first hears 2.
    const Case cases[] = {
        {"A disconnects itself",
         [](Connection& self, Connection&, Event<int>&, Trace&) { self.Disconnect(); },
         {"A:1", "B:1", "B:2"}},
        {"A disconnects B, not yet reached",
         [](Connection&, Connection& b, Event<int>&, Trace&) { b.Disconnect(); },
         {"A:1", "B:1", "A:2"}},
        {"A adds N",
         [](Connection&, Connection&, Event<int>& e, Trace& t) { (void)e.Add(t.Receiver("N")); },
         {"A:1", "B:1", "A:2", "B:2", "N:2"}},
        {"A clears the event",
         [](Connection&, Connection&, Event<int>& e, Trace&) { e.Clear(); },
         {"A:1", "B:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<int> e;
        Trace t;
        // Declared before A's handler, which captures both by reference; b is filled in after A is
        // added but before the first Invoke.
        Connection a, b;
        bool first = true;
        a = e.Add([&](int v) {
            t.Receiver("A")(v);
            // The exchange makes the action run in the first delivery only, so the second shows
            // its lasting effect.
            if (std::exchange(first, false)) c.act(a, b, e, t);
        });
        b = e.Add(t.Receiver("B"));
        e.Invoke(1);
        e.Invoke(2);
        EXPECT_EQ(t.calls, c.expected);
    }
}

TEST(EventTest, AScopedConnectionDisconnectsWhenItGoesOrIsReplaced) {
    Event<int> e;
    Trace t;
    {
        ScopedConnection a = e.Add(t.Receiver("A"));
        e.Invoke(1);
        ScopedConnection moved = std::move(a);
        EXPECT_FALSE(a.connected());
        EXPECT_TRUE(moved.connected());
        e.Invoke(2);
    }
    e.Invoke(3);
    ScopedConnection slot = e.Add(t.Receiver("B"));
    slot = e.Add(t.Receiver("C"));  // B goes
    e.Invoke(4);
    // Release hands the connection over without ending it, so emptying the slot on the next line
    // disconnects nothing.
    Connection released = slot.Release();
    slot = ScopedConnection();
    e.Invoke(5);  // released: C stays
    released.Disconnect();
    e.Invoke(6);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1", "A:2", "C:4", "C:5"}));
    EXPECT_EQ(e.size(), 0u);
}

TEST(EventTest, ConnectionsMayOutliveTheirEvent) {
    Trace t;
    Connection plain;
    ScopedConnection scoped;
    {
        Event<int> e;
        plain = e.Add(t.Receiver("A"));
        scoped = e.Add(t.Receiver("B"));
        e.Invoke(1);
    }
    EXPECT_FALSE(plain.connected());
    EXPECT_FALSE(scoped.connected());
    // Disconnecting after the event has gone, even through a copy, does nothing.
    plain.Disconnect();
    Connection copy = plain;
    copy.Disconnect();
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1", "B:1"}));
}

TEST(EventTest, AReceiverAddedForAComponentEndsWithIt) {
    Event<int> e;
    Trace t;
    auto* go = engine::GameObject::Create("listener");
    auto* owner = go->AddComponent<engine::Component>();
    Connection c = e.Add(owner, t.Receiver("A"));
    e.Invoke(1);
    engine::Destroy(go);
    EXPECT_FALSE(c.connected());
    e.Invoke(2);
    // Tied to an owner already destroyed: disconnected at once.
    EXPECT_FALSE(e.Add(owner, t.Receiver("B")).connected());
    // The tick frees the destroyed objects, so owner may not be used past this point. The invoke
    // after it shows that the event no longer needs the owner.
    engine::Runtime::Current().Tick(0.02f);
    e.Invoke(3);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1"}));
}

TEST(EventTest, ReleasingAHandlerMayChangeTheEvent) {
    // A handler's captures are destroyed when it is removed: what they do then (disconnect another
    // receiver, add one) must leave the others as they are, in a delivery or out of one.
    for (bool duringDelivery : {false, true}) {
        SCOPED_TRACE(duringDelivery ? "during a delivery" : "between deliveries");
        Event<int> e;
        Trace t;
        ScopedConnection b, late;
        // Runs fn when the last shared_ptr to it goes, which makes the moment a handler's captures
        // are destroyed visible to the test.
        struct OnRelease {
            std::function<void()> fn;
            ~OnRelease() {
                if (fn) fn();
            }
        };
        auto hook = std::make_shared<OnRelease>();
        Connection a = e.Add([hook, &t, &a, duringDelivery](int v) {
            t.Receiver("A")(v);
            if (duringDelivery) a.Disconnect();
        });
        b = e.Add(t.Receiver("B"));
        ScopedConnection c = e.Add(t.Receiver("C"));
        // Set only now, because it needs b to be connected already.
        hook->fn = [&] {
            b.Disconnect();
            late = e.Add(t.Receiver("N"));
        };
        // Leaves A's handler as the sole holder of the hook, so removing A is what runs fn.
        hook.reset();
        if (duringDelivery)
            e.Invoke(1);
        else
            a.Disconnect();
        e.Invoke(2);
        // During a delivery B still gets 1, and N, added in its place, first hears 2. Between
        // deliveries, A and B are gone before the only Invoke, the one with 2. Either way C and N
        // remain.
        const std::vector<std::string> expected =
            duringDelivery ? std::vector<std::string>{"A:1", "B:1", "C:1", "C:2", "N:2"}
                           : std::vector<std::string>{"C:2", "N:2"};
        EXPECT_EQ(t.calls, expected);
        EXPECT_EQ(e.size(), 2u);
    }
}

TEST(EventTest, InvokingAllocatesNothingEvenWhenReceiversLeaveDuringIt) {
    Event<int, const std::string&> e;
    int sum = 0;
    std::vector<ScopedConnection> connections;
    for (int i = 0; i < 8; ++i)
        connections.push_back(
            e.Add([&sum](int v, const std::string& s) { sum += v + static_cast<int>(s.size()); }));
    // Takes out one of the eight in the first Invoke, which leaves the seven counted at the end.
    Connection leaving = e.Add([&](int, const std::string&) { connections[3].Disconnect(); });
    // Copying a string this long would take heap memory, so a copy made for a receiver would show
    // in the allocation count.
    const std::string text = "a payload longer than the small-string buffer";
    e.Invoke(1, text);
    leaving.Disconnect();
    const AllocationCounter::Scope counted;
    for (int i = 0; i < 100; ++i)
        e.Invoke(1, text);
    Connection again = e.Add([&](int, const std::string&) {});
    const size_t afterAdd = counted.Made();
    again.Disconnect();
    // A receiver disconnected during a delivery is removed when it ends, without allocating.
    ScopedConnection self;
    self = e.Add([&](int, const std::string&) { self.Disconnect(); });
    // Read after the add, so the comparison covers just the delivery in which self leaves.
    const size_t beforeLeave = counted.Made();
    e.Invoke(1, text);
    EXPECT_EQ(counted.Made(), beforeLeave);
    EXPECT_GT(afterAdd, 0u);  // adding a receiver is where its storage is taken
    EXPECT_EQ(e.size(), 7u);
    EXPECT_GT(sum, 0);
}

TEST(EventTest, AnExceptionLeavesInvokeAndTheDeliveryStillEnds) {
    Event<int> e;
    Trace t;
    Connection a = e.Add([&](int v) {
        t.Receiver("A")(v);
        a.Disconnect();
        throw std::runtime_error("bad");
    });
    ScopedConnection b = e.Add(t.Receiver("B"));
    EXPECT_THROW(e.Invoke(1), std::runtime_error);
    e.Invoke(2);
    // The throw stops the first delivery before B, so there is no B:1. A was disconnected before
    // it threw and is still removed, which leaves one receiver.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"A:1", "B:2"}));
    EXPECT_EQ(e.size(), 1u);
}
