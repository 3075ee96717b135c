#pragma once
// Synchronous typed events. Fire calls, before it returns and in subscription order, every receiver
// that was subscribed when it began: one subscribed during the delivery waits for the next firing, one
// disposed during it is still called if not yet reached. A handler may fire again, the same signal
// included; the inner delivery runs to its end first. An exception from a handler leaves Fire and
// skips the receivers after it for that value. Nothing is queued: a value fired to nobody is lost.
//
// Firing allocates nothing: receivers sit in an array that only grows during deliveries and is
// compacted when the outermost one ends. A signal must outlive the deliveries running on it.
//
// Signal<> carries no value, Signal<T> one, Signal<T1, T2> a NonAllocTuple.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/NonAllocTuple.h"
#include "framework/Subscription.h"

namespace SignalsFramework {

namespace detail {

class SignalCore {
public:
    SignalCore() = default;
    ~SignalCore();
    SignalCore(const SignalCore&) = delete;
    SignalCore& operator=(const SignalCore&) = delete;

    // Receivers not yet disposed.
    size_t ReceiverCount() const;

protected:
    Subscription Add(std::shared_ptr<ReceiverNode> node);

    struct Delivery {
        explicit Delivery(SignalCore& core)
            : core(core), seq(++core._fireSeq), count(core._receivers.size()) {
            ++core._depth;
        }
        ~Delivery() {
            if (--core._depth == 0 && core._dirty) core.Compact();
        }
        ReceiverNode* At(size_t i) const {
            ReceiverNode* n = core._receivers[i].get();
            return (!n->disposed || seq <= n->disposedAfter) ? n : nullptr;
        }
        SignalCore& core;
        uint64_t seq;
        size_t count;
    };

    std::vector<std::shared_ptr<ReceiverNode>> _receivers;

private:
    friend class SignalsFramework::Subscription;
    void Dispose(ReceiverNode* node);
    void Compact();

    uint64_t _fireSeq = 0;
    int _depth = 0;
    bool _dirty = false;
};

template <class... Args>
class TypedSignal : public SignalCore {
public:
    using Handler = std::function<void(const Args&...)>;

    Subscription Subscribe(Handler handler) {
        if (!handler) return {};
        auto node = std::make_shared<Node>();
        node->handler = std::move(handler);
        return Add(std::move(node));
    }

protected:
    void Deliver(const Args&... args) {
        if (_receivers.empty()) return;
        Delivery d(*this);
        for (size_t i = 0; i < d.count; ++i) {
            if (ReceiverNode* n = d.At(i)) static_cast<Node*>(n)->handler(args...);
        }
    }

private:
    struct Node final : ReceiverNode {
        void ReleaseHandler() override { Handler().swap(handler); }
        Handler handler;
    };
};

}  // namespace detail

template <class... T>
class Signal;

template <>
class Signal<> : public detail::TypedSignal<> {
public:
    void Fire() { Deliver(); }
};

template <class T>
class Signal<T> : public detail::TypedSignal<T> {
public:
    void Fire(const T& data) { this->Deliver(data); }
};

template <class T1, class T2>
class Signal<T1, T2> : public detail::TypedSignal<NonAllocTuple<T1, T2>> {
public:
    void Fire(const T1& data, const T2& data2) {
        const NonAllocTuple<T1, T2> pair{data, data2};
        this->Deliver(pair);
    }
};

}  // namespace SignalsFramework
