#pragma once
// Synchronous typed events on the engine's Event: Fire calls, before it returns and in subscription
// order, every receiver that was subscribed when it began: one subscribed during the delivery waits
// for the next firing, one disposed during it is still called if not yet reached. A handler may fire
// again, the same signal included; the inner delivery runs to its end first. An exception from a
// handler leaves Fire and skips the receivers after it for that value. Nothing is queued: a value
// fired to nobody is lost. Firing allocates nothing. A signal must outlive the deliveries running on
// it.
//
// Signal<> carries no value, Signal<T> one, Signal<T1, T2> a NonAllocTuple.
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "framework/NonAllocTuple.h"
#include "framework/Subscription.h"

namespace SignalsFramework {

namespace detail {

// Receivers get the payload by const reference; Fire is the only way to send.
template <class... Payload>
class SignalBase {
public:
    using Handler = std::function<void(const Payload&...)>;

    // An empty handler subscribes nothing and returns a disposed handle.
    [[nodiscard]] Subscription Subscribe(Handler handler) { return _event.Add(std::move(handler)); }
    // Receivers not yet disposed.
    size_t ReceiverCount() const { return _event.size(); }

protected:
    engine::Event<const Payload&...> _event;
};

}  // namespace detail

template <class... T>
class Signal;

template <>
class Signal<> : public detail::SignalBase<> {
public:
    void Fire() { _event.Invoke(); }
};

template <class T>
class Signal<T> : public detail::SignalBase<T> {
public:
    void Fire(const T& data) { this->_event.Invoke(data); }
};

template <class T1, class T2>
class Signal<T1, T2> : public detail::SignalBase<NonAllocTuple<T1, T2>> {
public:
    void Fire(const T1& data, const T2& data2) {
        const NonAllocTuple<T1, T2> pair{data, data2};
        this->_event.Invoke(pair);
    }
};

}  // namespace SignalsFramework
