#pragma once
// The one callback family of the engine and the game: an Event holds receivers, Add returns a
// Connection for one of them, and a ScopedConnection disconnects it when it goes.
//
// Invoke calls, before it returns and in the order they were added, every receiver connected when it
// began: one added during the delivery waits for the next one, one disconnected during it is still
// called if not yet reached. A handler may invoke again, the same event included; the inner delivery
// runs to its end first. An exception from a handler leaves Invoke and skips the receivers after it.
// Nothing is queued: a value sent to nobody is lost.
//
// Invoking allocates nothing: receivers sit in an array that only grows during deliveries and is
// compacted when the outermost one ends. An event must outlive the deliveries running on it (the
// events of a component do: a destroyed component is freed at the end of the frame).
//
// Every receiver is owned: by a ScopedConnection, by a component (Add(owner, ...) or AddTo), or by
// the object that holds the event. A connection outliving its event is harmless.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class EventCore;

namespace detail {
struct EventSlot {
    virtual ~EventSlot() = default;
    // Drops the handler and what it captured.
    virtual void Release() = 0;
    EventCore* owner = nullptr;
    bool disconnected = false;
    // Deliveries that began up to this one still reach a receiver disconnected in their middle.
    uint64_t disconnectedAfter = 0;
};
}  // namespace detail

// The handle of one receiver. Copies share it; disconnecting any of them removes the receiver, and
// disconnecting again, or after the event is gone, does nothing. Dropping it disconnects nothing.
class Connection final : public IDisposable {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<detail::EventSlot> slot) : _slot(std::move(slot)) {}

    void Disconnect();
    void Dispose() override { Disconnect(); }
    bool connected() const { return _slot && !_slot->disconnected; }
    bool IsDisposed() const { return !connected(); }
    explicit operator bool() const { return connected(); }

    // Disconnected when `owner` is destroyed (at once if it already is).
    Connection& AddTo(Component* owner);

private:
    std::shared_ptr<detail::EventSlot> _slot;
};

// Owns one connection: disconnects it when destroyed or given another one.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : _c(std::move(c)) {}  // NOLINT: taking a connection is its job
    ScopedConnection(ScopedConnection&& o) noexcept : _c(std::move(o._c)) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            _c.Disconnect();
            _c = std::move(o._c);
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        _c.Disconnect();
        _c = std::move(c);
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { _c.Disconnect(); }

    void Disconnect() { _c.Disconnect(); }
    bool connected() const { return _c.connected(); }
    explicit operator bool() const { return connected(); }
    // Gives up ownership: the receiver stays connected.
    Connection Release() { return std::exchange(_c, Connection()); }

private:
    Connection _c;
};

// What every Event shares: the receivers and the delivery bookkeeping.
class EventCore {
public:
    EventCore() = default;
    ~EventCore();
    EventCore(const EventCore&) = delete;
    EventCore& operator=(const EventCore&) = delete;

    // Receivers still connected.
    size_t size() const;
    bool empty() const { return size() == 0; }
    // Disconnects every receiver.
    void Clear();

protected:
    Connection Connect(std::shared_ptr<detail::EventSlot> slot);

    struct Delivery {
        explicit Delivery(EventCore& core) : core(core), seq(++core._fireSeq), count(core._slots.size()) {
            ++core._depth;
        }
        ~Delivery() {
            if (--core._depth == 0 && core._dirty) core.Compact();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        detail::EventSlot* At(size_t i) const {
            detail::EventSlot* s = core._slots[i].get();
            return (!s->disconnected || seq <= s->disconnectedAfter) ? s : nullptr;
        }
        EventCore& core;
        uint64_t seq;
        size_t count;
    };

    std::vector<std::shared_ptr<detail::EventSlot>> _slots;

private:
    friend class Connection;
    void Disconnect(detail::EventSlot* slot);
    void Compact();

    uint64_t _fireSeq = 0;
    int _depth = 0;
    bool _dirty = false;
};

template <class... Args>
class Event : public EventCore {
public:
    using Handler = std::function<void(Args...)>;

    // An empty handler connects nothing and returns a disconnected handle.
    [[nodiscard]] Connection Add(Handler handler) {
        if (!handler) return {};
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        return Connect(std::move(slot));
    }
    // Added now, disconnected when `owner` is destroyed.
    Connection Add(Component* owner, Handler handler) { return Add(std::move(handler)).AddTo(owner); }

    void Invoke(Args... args) {
        if (_slots.empty()) return;
        Delivery d(*this);
        for (size_t i = 0; i < d.count; ++i) {
            if (detail::EventSlot* s = d.At(i)) static_cast<Slot*>(s)->handler(args...);
        }
    }

private:
    struct Slot final : detail::EventSlot {
        void Release() override { Handler().swap(handler); }
        Handler handler;
    };
};

}  // namespace engine
