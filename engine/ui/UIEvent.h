#pragma once
// A list of listeners for a UI event (a button's click, an event trigger's entry). Listeners added
// during a call first run at the next one; removed ones are skipped at once.
#include <functional>

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; an empty function is refused with 0.
    int AddListener(Listener fn) {
        if (!fn) return 0;
        return _event.Add(std::move(fn));
    }
    void RemoveListener(int id) {
        if (id != 0) _event.Remove(id);
    }
    void RemoveAllListeners() { _event.Clear(); }
    void Invoke(Args... args) { _event.Invoke(args...); }
    size_t listenerCount() const { return _event.size(); }

private:
    Event<Args...> _event;
};

}  // namespace engine
