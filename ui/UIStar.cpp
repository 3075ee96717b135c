/*
 * Switches a star between two graphics by activating one object and deactivating the other. No
 * separate flag is kept: the active graphic's object is the record that IsActive reads. A missing
 * graphic is skipped.
 */
#include "ui/UIStar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace UI {

void UIStar::Activate() {
    if (auto* a = _activeImg.get()) a->gameObject()->SetActive(true);
    if (auto* i = _inactiveImg.get()) i->gameObject()->SetActive(false);
}

void UIStar::Deactivate() {
    if (auto* a = _activeImg.get()) a->gameObject()->SetActive(false);
    // With _useInactiveImg off, an unlit star shows neither graphic.
    if (auto* i = _inactiveImg.get()) i->gameObject()->SetActive(_useInactiveImg);
}

bool UIStar::IsActive() const {
    auto* a = _activeImg.get();
    return a && a->gameObject()->activeSelf();
}

engine::TweenHandle UIStar::LaunchActivatingEffect(float duration, engine::Ease ease) {
    Activate();
    auto* a = _activeImg.get();
    // Without an active graphic there is nothing to scale, and the caller gets an empty handle.
    if (!a) return {};
    engine::Transform* t = a->transform();
    t->SetLocalScale(engine::Vector3::zero());
    return engine::Tweens::Scale(t, engine::Vector3::one(), duration).SetEase(ease);
}

}  // namespace UI
