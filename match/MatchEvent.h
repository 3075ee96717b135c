#pragma once
// A multicast event of the match (GameManager, ScoreManager, ComboManager). Raising it calls, in
// order, every handler added before the call began; handlers added during a call wait for the next
// one, removed ones are skipped. Raising allocates nothing, so it is safe in every frame.
//
// Handlers tied to a component are removed when it is destroyed; the event may go first.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace GM {

template <class... Args>
class MatchEvent {
public:
    using Handler = std::function<void(Args...)>;

    MatchEvent() : _core(std::make_shared<Core>()) {}
    MatchEvent(const MatchEvent&) = delete;
    MatchEvent& operator=(const MatchEvent&) = delete;

    int Add(Handler handler) {
        if (!handler) return 0;
        int id = ++_core->nextId;
        _core->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
        return id;
    }

    // Added now, removed when `owner` is destroyed.
    int Add(engine::Component* owner, Handler handler) {
        int id = Add(std::move(handler));
        if (owner && id != 0) {
            std::weak_ptr<Core> weak = _core;
            owner->AddDisposable([weak, id] {
                if (auto core = weak.lock()) Core::Remove(*core, id);
            });
        }
        return id;
    }

    void Remove(int id) { Core::Remove(*_core, id); }
    void Clear() {
        for (auto& e : _core->entries)
            e->id = 0;
        if (_core->depth == 0) Core::Compact(*_core);
    }

    void Invoke(Args... args) const {
        Core& core = *_core;
        if (core.entries.empty()) return;
        // Keeps the list alive should a handler destroy the event's owner.
        std::shared_ptr<Core> keep = _core;
        ++core.depth;
        const size_t n = core.entries.size();
        for (size_t i = 0; i < n; ++i) {
            Entry* e = core.entries[i].get();
            if (e->id != 0) e->fn(args...);
        }
        if (--core.depth == 0 && core.dirty) Core::Compact(core);
    }

    size_t size() const {
        size_t n = 0;
        for (auto& e : _core->entries)
            n += e->id != 0;
        return n;
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    struct Core {
        std::vector<std::unique_ptr<Entry>> entries;
        int nextId = 0;
        int depth = 0;
        bool dirty = false;

        static void Remove(Core& core, int id) {
            if (id == 0) return;
            for (auto& e : core.entries)
                if (e->id == id) e->id = 0;
            core.dirty = true;
            if (core.depth == 0) Compact(core);
        }
        static void Compact(Core& core) {
            std::erase_if(core.entries, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
            core.dirty = false;
        }
    };
    std::shared_ptr<Core> _core;
};

}  // namespace GM
