#pragma once
// A small multicast callback list for engine-level notifications (focus, pause, back key).
// Handlers added during a call are first called at the next one; removed ones are skipped.
#include <deque>
#include <functional>
#include <utility>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        int id = ++_nextId;
        _handlers.push_back({id, std::move(h)});
        return id;
    }
    void Remove(int id) {
        for (auto& e : _handlers)
            if (e.id == id) e.id = 0;
        if (_depth == 0) Compact();
    }
    void Invoke(Args... args) {
        ++_depth;
        size_t n = _handlers.size();
        for (size_t i = 0; i < n; ++i) {
            if (_handlers[i].id == 0) continue;
            // Called in place: a removed handler is only marked until the outermost call ends, and
            // the deque keeps it where it is while handlers are added.
            _handlers[i].fn(args...);
        }
        if (--_depth == 0) Compact();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : _handlers)
            n += e.id != 0;
        return n;
    }
    void Clear() {
        for (auto& e : _handlers)
            e.id = 0;
        if (_depth == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
    }
    std::deque<Entry> _handlers;
    int _nextId = 0;
    int _depth = 0;
};

}  // namespace engine
