#pragma once
// Base for components whose per-frame work comes from UpdateManager for as long as they are active and
// enabled: on enable it starts every pass the concrete type implements (IUpdatable, IFixedUpdatable,
// ILateUpdatable), on disable and on destroy it stops them, so the dispatcher never keeps a pointer to
// a freed component. A subclass that overrides OnEnable, OnDisable or OnDestroy calls the base.
//
// Components that register only at times of their own choosing call UpdateManager directly and follow
// the same rule: stop in OnDisable and in OnDestroy (a component that was never enabled gets only the
// latter).
#include "engine/core/Component.h"

namespace UpdateSystem {

class UpdatableComponent : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopAll();
};

}  // namespace UpdateSystem
