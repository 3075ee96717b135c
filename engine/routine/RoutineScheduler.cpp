/*
 * Keeps started routines in reusable entries and resumes each from the frame pass its current wait
 * is assigned to. Start takes ownership of the suspended frame; RunSlot walks the entries in start
 * order, checks owner and wait, and lets Resume continue the innermost frame. A kept routine ends
 * through Kill, which destroys its frame, or only flags it while its body or predicate is running.
 * Such user code can start and stop routines, so entries are looked up again by index after it
 * runs, and the order list is compacted only outside walks.
 */
#include "engine/routine/RoutineScheduler.h"

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

using routine_detail::Slot;
using routine_detail::WaitPhase;
using routine_detail::WaitState;

RoutineScheduler& RoutineScheduler::Get() {
    Runtime& rt = Runtime::Current();
    RoutineScheduler& s = rt.State<RoutineScheduler>();
    if (!s._installed) s.Install(rt);
    return s;
}

// The hooks capture this object's address. In the end-of-frame phase the micro pass must come
// first, since it advances the counter that both passes compare against.
void RoutineScheduler::Install(Runtime& rt) {
    _installed = true;
    _runtime = rt.Generation();
    rt.AddHook(FramePhase::FixedEarly, kMicroOrder, [this] { RunSlot(Slot::MicroFixed); });
    rt.AddHook(FramePhase::FixedLate, kRoutineOrder, [this] { RunSlot(Slot::Fixed); });
    rt.AddHook(FramePhase::UpdateEarly, kMicroOrder, [this] { RunSlot(Slot::MicroUpdate); });
    rt.AddHook(FramePhase::UpdateLate, kRoutineOrder, [this] { RunSlot(Slot::Frame); });
    rt.AddHook(FramePhase::EndOfFrame, kMicroOrder, [this] { RunSlot(Slot::MicroEndOfFrame); });
    rt.AddHook(FramePhase::EndOfFrame, kRoutineOrder, [this] { RunSlot(Slot::EndOfFrame); });
}

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed after the bookkeeping is cleared, so that their locals may still call
    // Stop on handles without reaching a half-torn scheduler.
    _destroying = true;
    std::vector<std::coroutine_handle<RoutinePromise>> frames;
    for (Entry& e : _entries)
        if (e.live && e.handle) frames.push_back(e.handle);
    _entries.clear();
    _order.clear();
    _free.clear();
    _running = 0;
    for (auto h : frames)
        h.destroy();
}

RoutineScheduler::WalkGuard::~WalkGuard() {
    // Walks nest, for example when a routine resumed by RunSlot calls StopAll; only the outermost
    // one may compact.
    if (--s._walkDepth == 0 && s._orderDirty) s.Compact();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, RoutineList list) {
    auto h = routine.Release();
    if (!h || _destroying) {
        if (h) h.destroy();
        return {};
    }
    RoutinePromise& p = h.promise();
    if (h.done()) {
        if (p.error && !p.errorReported) {
            p.errorReported = true;
            routine_detail::LogRoutineError(p.error, owner);
        }
        h.destroy();
        return {};
    }
    if (owner && !owner->isActiveAndEnabled()) {
        std::string name = IsAlive(owner) && owner->gameObject() ? owner->gameObject()->name() : "";
        Log::Warning(owner->TypeName() + ":: (" + name +
                     ") Routine not started: its owner is not active and enabled");
        h.destroy();
        return {};
    }
    p.list = list;
    // The first wait began when the body ran; measure it in the list that now owns it.
    routine_detail::StampWait(p.wait, list);

    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
        // Freeing an entry during a pass must not allocate.
        _free.reserve(_entries.capacity());
    }
    Entry& e = _entries[index];
    e.handle = h;
    e.owner = owner;
    e.hasOwner = owner != nullptr;
    e.epoch = owner ? owner->EnableEpoch() : 0;
    e.serial = _nextSerial++;
    // Serial 0 marks an empty handle, so the counter skips it when it wraps.
    if (_nextSerial == 0) _nextSerial = 1;
    e.live = true;
    e.executing = false;
    e.stopRequested = false;
    _order.push_back(index);
    ++_running;
    return RoutineHandle(_runtime, index, e.serial);
}

bool RoutineScheduler::OwnerOk(const Entry& e) const {
    if (!e.hasOwner) return true;
    Component* c = e.owner.get();
    // A changed epoch counts as a lost owner even if the component is active again. The separate
    // hasOwner flag tells a runtime routine from one whose owner is gone.
    return c && c->EnableEpoch() == e.epoch && c->isActiveAndEnabled();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& h) const {
    if (h._index >= _entries.size()) return false;
    const Entry& e = _entries[h._index];
    // The serial guards against reused entries: a handle with index 3 and serial 5 no longer
    // matches once entry 3 holds serial 9.
    return e.live && e.serial == h._serial && !e.stopRequested && OwnerOk(e);
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
    if (h._index >= _entries.size()) return;
    const Entry& e = _entries[h._index];
    if (!e.live || e.serial != h._serial) return;
    Kill(h._index);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner) return;
    WalkGuard guard(*this);
    // The size is read anew on each turn, so routines that a destroyed frame's destructors start
    // for this owner are stopped too.
    for (size_t i = 0; i < _order.size(); ++i) {
        uint32_t index = _order[i];
        const Entry& e = _entries[index];
        if (e.live && e.hasOwner && e.owner.get() == owner) Kill(index);
    }
}

void RoutineScheduler::Kill(uint32_t index) {
    Entry& e = _entries[index];
    if (!e.live) return;
    if (e.executing) {
        // Its body is on the stack: destroyed as soon as it suspends.
        e.stopRequested = true;
        return;
    }
    auto h = e.handle;
    e.handle = {};
    e.live = false;
    e.stopRequested = false;
    e.owner.Reset();
    --_running;
    _orderDirty = true;
    if (_walkDepth == 0) Compact();
    // Last: the frame's destructors may start or stop routines.
    if (h) h.destroy();
}

// Keeps the live entries in start order and frees the dead ones. Indices become reusable only
// here, once they have left the order list; otherwise a reused entry could stand in it twice and
// be resumed twice in one pass.
void RoutineScheduler::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < _order.size(); ++r) {
        uint32_t index = _order[r];
        if (_entries[index].live)
            _order[w++] = index;
        else
            _free.push_back(index);
    }
    _order.resize(w);
    _orderDirty = false;
}

bool RoutineScheduler::Ready(const WaitState& w) const {
    const TimeState& time = Runtime::Current().time;
    bool fixedSlot = w.slot == Slot::Fixed || w.slot == Slot::MicroFixed;
    // Must pick the same counter as StampWait did, or the stamp would be compared with an
    // unrelated number.
    int64_t now =
        fixedSlot ? _fixedSteps : (w.phase == WaitPhase::EndOfFrame ? _endOfFramePasses : time.frameCount);
    // A wait stamped in frame 10 is refused for the rest of frame 10 and can end from frame 11 on.
    if (now <= w.stamp) return false;
    if (w.timed) {
        double clock = w.realtime ? time.unscaledTime : (fixedSlot ? time.fixedTime : time.time);
        // A little slack so that frame steps summing to the wait's length end it on time.
        if (clock - w.start + 1e-6 < static_cast<double>(w.seconds)) return false;
    }
    if (w.poll && !w.poll(w.ctx)) return false;
    return true;
}

void RoutineScheduler::Resume(uint32_t index) {
    auto root = _entries[index].handle;
    _entries[index].executing = true;
    RoutinePromise& p = root.promise();
    auto leaf = p.leaf ? p.leaf : root;
    leaf.resume();
    // Fetched only after the resume, because the body may have started routines and made the entry
    // vector reallocate.
    Entry& e = _entries[index];
    e.executing = false;
    // A finished child hands control to its parent within the same resume, so the whole chain may
    // have ended here. The root frame stays allocated at its final suspension, which keeps its
    // error readable until Kill.
    if (root.done()) {
        if (p.error && !p.errorReported) {
            p.errorReported = true;
            routine_detail::LogRoutineError(p.error, e.owner.get());
        }
        Kill(index);
    } else if (e.stopRequested) {
        Kill(index);
    }
}

void RoutineScheduler::RunSlot(Slot slot) {
    // Counters advance even when no routine is running, so they keep counting passes.
    if (slot == Slot::MicroFixed) ++_fixedSteps;
    if (slot == Slot::MicroEndOfFrame) ++_endOfFramePasses;
    if (_order.empty()) return;
    WalkGuard guard(*this);
    // Entries appended during the pass lie beyond n and wait for a later one. Nothing is removed
    // meanwhile, so the positions below n stay valid.
    size_t n = _order.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = _order[i];
        if (!_entries[index].live || _entries[index].executing) continue;
        // This refers into the root frame, not the entry, so it survives a reallocation of the
        // entries; the executing flag set below keeps the frame alive while the predicate runs.
        const WaitState& w = _entries[index].handle.promise().wait;
        // The per-frame pass also sweeps routines of other passes whose owner went away, so that
        // their frames go promptly even when their own pass does not come (no fixed steps).
        if (w.slot != slot && slot != Slot::Frame) continue;
        if (!OwnerOk(_entries[index])) {
            Kill(index);
            continue;
        }
        if (w.slot != slot) continue;
        // The predicate is user code: it may stop this very routine.
        _entries[index].executing = true;
        bool ready = false;
        bool failed = false;
        try {
            ready = Ready(w);
        } catch (...) {
            routine_detail::LogRoutineError(std::current_exception(), _entries[index].owner.get());
            failed = true;
        }
        Entry& e = _entries[index];
        e.executing = false;
        if (failed || e.stopRequested) {
            Kill(index);
            continue;
        }
        if (ready) Resume(index);
    }
}

}  // namespace engine
