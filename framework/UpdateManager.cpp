/*
 * Runs the update, fixed and late passes over sets of registered objects that belong to the
 * current runtime. Start and stop calls edit a pair of buffers per pass; the pass merges them into
 * its active set and then walks that set. Every public entry point makes sure the frame hooks are
 * installed. The active sets change only in that merge, which is what lets a walk hold a raw
 * pointer into them.
 */
#include "framework/UpdateManager.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/IdentitySet.h"

namespace UpdateSystem {

struct UpdateManager::State {
    Utility::IdentitySet<IUpdatable*> Updatables;
    Utility::IdentitySet<IUpdatable*> UpdateInsertBuffer;
    Utility::IdentitySet<IUpdatable*> UpdateRemoveBuffer;
    Utility::IdentitySet<IFixedUpdatable*> FixedUpdatables;
    Utility::IdentitySet<IFixedUpdatable*> FixedUpdateInsertBuffer;
    Utility::IdentitySet<IFixedUpdatable*> FixedUpdateRemoveBuffer;
    Utility::IdentitySet<ILateUpdatable*> LateUpdatables;
    Utility::IdentitySet<ILateUpdatable*> LateUpdateInsertBuffer;
    Utility::IdentitySet<ILateUpdatable*> LateUpdateRemoveBuffer;

    bool initialized = false;
    // A pass that somehow runs itself again must not touch the set it is walking.
    bool inUpdate = false, inFixed = false, inLate = false;
};

namespace {
using State = UpdateManager::State;

State& S() {
    State& s = engine::Runtime::Current().State<State>();
    // Whichever entry point is used first installs the hooks, so callers need not run Init
    // themselves.
    if (!s.initialized) UpdateManager::Init();
    return s;
}

template <class T>
void Start(T* element, Utility::IdentitySet<T*>& insert, Utility::IdentitySet<T*>& remove) {
    if (!element) return;
    // Start and Stop each take the element out of the opposite buffer, so it waits in at most one
    // of them and the last call before the pass wins: stop then start leaves only the addition.
    remove.Remove(element);
    insert.Add(element);
}

template <class T>
void Stop(T* element, Utility::IdentitySet<T*>& insert, Utility::IdentitySet<T*>& remove) {
    if (!element) return;
    insert.Remove(element);
    remove.Add(element);
}

template <class T>
void ApplyBuffers(Utility::IdentitySet<T*>& active, Utility::IdentitySet<T*>& insert,
                  Utility::IdentitySet<T*>& remove) {
    // Both buffers must be empty afterwards, or the next pass would repeat old requests and undo
    // newer ones.
    for (T* e : remove)
        active.Remove(e);
    remove.Clear();
    for (T* e : insert)
        active.Add(e);
    insert.Clear();
}

std::string Message(std::exception_ptr ex) {
    try {
        // Rethrowing is the way to get back from the exception_ptr to a typed exception; anything
        // not derived from std::exception gets the fixed text.
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// C++ exceptions carry no trace of where they were thrown, so the stack text stays empty.
void LogFailure(const char* prefix, std::exception_ptr ex) {
    engine::Log::Error(std::string(prefix) + Message(ex) + " Stack: ");
}

// Registrants are scattered over the heap: fetch the objects a few calls ahead of the walk.
template <class T>
inline void Prefetch(T* const* items, size_t i, size_t n) {
    constexpr size_t kAhead = 16;
    // With n = 20, steps 0 to 3 fetch items 16 to 19, and later steps fetch nothing because the
    // index would pass the end.
    if (i + kAhead < n) __builtin_prefetch(items[i + kAhead]);
}

// Clears the flag on every way out of the pass, including an exception while the buffers are
// applied; a flag left set would turn all later runs of that pass into no-ops.
struct PassGuard {
    explicit PassGuard(bool& flag) : _flag(flag) { _flag = true; }
    ~PassGuard() { _flag = false; }
    bool& _flag;
};

void UpdatePass(State& s) {
    // A nested call returns before the buffers are applied, so the walk outside it keeps a valid
    // array.
    if (s.inUpdate) return;
    PassGuard guard(s.inUpdate);
    ApplyBuffers(s.Updatables, s.UpdateInsertBuffer, s.UpdateRemoveBuffer);
    const float dt = engine::Time::deltaTime();
    // Pointer and count are taken once, after the merge: an object started by a callback gets its
    // first call in the next pass, not in this one.
    IUpdatable* const* items = s.Updatables.data();
    const size_t n = s.Updatables.size();
    for (size_t i = 0; i < n; ++i) {
        Prefetch(items, i, n);
        try {
            items[i]->OnSystemUpdate(dt);
        } catch (...) {
            // Dropped: a failing update must not cost the others their frame.
        }
    }
}

void FixedPass(State& s) {
    if (s.inFixed) return;
    PassGuard guard(s.inFixed);
    // Applied per fixed step, so starts and stops for this pass stay buffered until the next step
    // runs.
    ApplyBuffers(s.FixedUpdatables, s.FixedUpdateInsertBuffer, s.FixedUpdateRemoveBuffer);
    const float dt = engine::Time::fixedDeltaTime();
    IFixedUpdatable* const* items = s.FixedUpdatables.data();
    const size_t n = s.FixedUpdatables.size();
    for (size_t i = 0; i < n; ++i) {
        Prefetch(items, i, n);
        try {
            items[i]->OnSystemFixedUpdate(dt);
        } catch (...) {
            // Unlike the update pass, this one reports the failure and then goes on with the next
            // object. The exception must be captured inside the catch block, where it is still
            // current.
            LogFailure("[FixedUpdate] Unhandled ex:: ", std::current_exception());
        }
    }
}

void LatePass(State& s) {
    // Each pass has its own flag, so only a nested late pass is refused here.
    if (s.inLate) return;
    PassGuard guard(s.inLate);
    ApplyBuffers(s.LateUpdatables, s.LateUpdateInsertBuffer, s.LateUpdateRemoveBuffer);
    const float dt = engine::Time::deltaTime();
    ILateUpdatable* const* items = s.LateUpdatables.data();
    const size_t n = s.LateUpdatables.size();
    for (size_t i = 0; i < n; ++i) {
        Prefetch(items, i, n);
        try {
            items[i]->OnSystemLateUpdate(dt);
        } catch (...) {
            LogFailure("[LateUpdate] Unhandled ex:: ", std::current_exception());
        }
    }
}
}  // namespace

void UpdateManager::Init() {
    engine::Runtime& rt = engine::Runtime::Current();
    // Fetched directly and not through S(), which would call Init again while the flag is still
    // false and never end.
    State& s = rt.State<State>();
    if (s.initialized) return;
    s.initialized = true;
    // The hooks keep this address, so the state must stay in place for as long as the runtime may
    // call them.
    State* p = &s;
    // Captures stay one pointer wide so the hooks never allocate when the runtime calls them.
    rt.AddHook(engine::FramePhase::UpdateEarly, kHookOrder, [p] { UpdatePass(*p); });
    rt.AddHook(engine::FramePhase::FixedEarly, kHookOrder, [p] { FixedPass(*p); });
    rt.AddHook(engine::FramePhase::LateEarly, kHookOrder, [p] { LatePass(*p); });
}

void UpdateManager::StartUpdate(IUpdatable* element) {
    State& s = S();
    Start(element, s.UpdateInsertBuffer, s.UpdateRemoveBuffer);
}
void UpdateManager::StopUpdate(IUpdatable* element) {
    State& s = S();
    Stop(element, s.UpdateInsertBuffer, s.UpdateRemoveBuffer);
}
void UpdateManager::StartFixedUpdate(IFixedUpdatable* element) {
    State& s = S();
    Start(element, s.FixedUpdateInsertBuffer, s.FixedUpdateRemoveBuffer);
}
void UpdateManager::StopFixedUpdate(IFixedUpdatable* element) {
    State& s = S();
    Stop(element, s.FixedUpdateInsertBuffer, s.FixedUpdateRemoveBuffer);
}
void UpdateManager::StartLateUpdate(ILateUpdatable* element) {
    State& s = S();
    Start(element, s.LateUpdateInsertBuffer, s.LateUpdateRemoveBuffer);
}
void UpdateManager::StopLateUpdate(ILateUpdatable* element) {
    State& s = S();
    Stop(element, s.LateUpdateInsertBuffer, s.LateUpdateRemoveBuffer);
}

void UpdateManager::RunUpdatePass() {
    UpdatePass(S());
}
void UpdateManager::RunFixedUpdatePass() {
    FixedPass(S());
}
void UpdateManager::RunLateUpdatePass() {
    LatePass(S());
}

size_t UpdateManager::UpdateCount() {
    // Buffered changes do not count yet: after a first StartUpdate this is still 0 until an update
    // pass has run.
    return S().Updatables.size();
}
size_t UpdateManager::FixedUpdateCount() {
    return S().FixedUpdatables.size();
}
size_t UpdateManager::LateUpdateCount() {
    return S().LateUpdatables.size();
}

}  // namespace UpdateSystem
