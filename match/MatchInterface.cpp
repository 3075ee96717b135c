/*
 * Keeps the registered interface and the stop-move flag in the current runtime's state, which the
 * static functions here read and write.
 */
#include "match/MatchInterface.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace GM {

namespace {
struct InterfaceState {
    engine::Ref<engine::Component> owner;
    IMatchInterface* ui = nullptr;
    bool stopMove = false;
};
InterfaceState& S() {
    return engine::Runtime::Current().State<InterfaceState>();
}
}  // namespace

IMatchInterface* IMatchInterface::Current() {
    InterfaceState& s = S();
    // The owner's handle reads null once it is destroyed, and the pointer goes with it.
    if (!s.owner.get()) s.ui = nullptr;
    return s.ui;
}

void IMatchInterface::Register(engine::Component* owner, IMatchInterface* ui) {
    InterfaceState& s = S();
    s.owner = owner;
    // A null owner registers nothing, since the interface's life is judged by the owner's handle.
    s.ui = owner ? ui : nullptr;
}

void IMatchInterface::Unregister(const IMatchInterface* ui) {
    InterfaceState& s = S();
    // An interface that was already replaced must not clear its successor's registration.
    if (s.ui != ui) return;
    s.owner = nullptr;
    s.ui = nullptr;
}

bool StopMoveFlag::IsSet() {
    return S().stopMove;
}

void StopMoveFlag::Set(bool value) {
    S().stopMove = value;
}

}  // namespace GM
