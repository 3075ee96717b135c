#include "engine/core/Event.h"

#include <algorithm>

namespace engine {

void Connection::Disconnect() {
    if (!_slot || _slot->disconnected) return;
    if (_slot->owner)
        _slot->owner->Disconnect(_slot.get());
    else
        _slot->disconnected = true;
}

Connection& Connection::AddTo(Component* owner) {
    if (owner && connected()) owner->AddDisposable(std::make_unique<Connection>(*this));
    return *this;
}

EventCore::~EventCore() {
    // Marked first, so that a handler's captures released below find every receiver gone.
    for (auto& s : _slots) {
        s->owner = nullptr;
        s->disconnected = true;
    }
    for (auto& s : _slots)
        s->Release();
}

size_t EventCore::size() const {
    return static_cast<size_t>(
        std::count_if(_slots.begin(), _slots.end(), [](const auto& s) { return !s->disconnected; }));
}

void EventCore::Clear() {
    for (auto& s : _slots) {
        if (s->disconnected) continue;
        s->disconnected = true;
        s->disconnectedAfter = _fireSeq;
    }
    _dirty = true;
    if (_depth == 0) Compact();
}

Connection EventCore::Connect(std::shared_ptr<detail::EventSlot> slot) {
    slot->owner = this;
    _slots.push_back(slot);
    return Connection(std::move(slot));
}

void EventCore::Disconnect(detail::EventSlot* slot) {
    slot->disconnected = true;
    slot->disconnectedAfter = _fireSeq;
    if (_depth > 0) {
        // Deliveries in progress index the array: it shrinks when the outermost one ends.
        _dirty = true;
        return;
    }
    slot->owner = nullptr;
    auto it = std::find_if(_slots.begin(), _slots.end(), [slot](const auto& s) { return s.get() == slot; });
    if (it == _slots.end()) return;
    std::shared_ptr<detail::EventSlot> keep = std::move(*it);
    _slots.erase(it);
    // Last: the handler's captures may run code that touches this event.
    keep->Release();
}

void EventCore::Compact() {
    // Kept receivers move to the front in order, the disconnected ones behind them. Their handlers
    // are released in place, counted as a delivery so that what the captures do meanwhile (add or
    // disconnect receivers) leaves the array's order alone; then the range goes. Nothing allocates.
    while (_dirty) {
        _dirty = false;
        size_t kept = 0;
        for (size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i]->disconnected) continue;
            if (kept != i) std::swap(_slots[kept], _slots[i]);
            ++kept;
        }
        const size_t end = _slots.size();
        ++_depth;
        for (size_t i = kept; i < end; ++i) {
            _slots[i]->owner = nullptr;
            _slots[i]->Release();
        }
        --_depth;
        _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(kept),
                     _slots.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

}  // namespace engine
