#pragma once
// The listeners of a UI event (a button's click, an event trigger's entry): the engine's Event under
// the toolkit's names. Listeners belong to the widget that holds the event and go with it; keep the
// returned connection (in a ScopedConnection) to remove one earlier.
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // An empty function is refused with a disconnected handle.
    Connection AddListener(Listener fn) { return _event.Add(std::move(fn)); }
    void RemoveAllListeners() { _event.Clear(); }
    void Invoke(Args... args) { _event.Invoke(args...); }
    size_t listenerCount() const { return _event.size(); }

private:
    Event<Args...> _event;
};

}  // namespace engine
