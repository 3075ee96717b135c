#pragma once
// One star of a star row: an active and an inactive graphic (icon labels or images), and the pop-in
// used by the reward popup.
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace UI {

class UIStar : public engine::Component {
public:
    void Setup(engine::Graphic* activeImg, engine::Graphic* inactiveImg, bool useInactiveImg = true) {
        _activeImg = activeImg;
        _inactiveImg = inactiveImg;
        _useInactiveImg = useInactiveImg;
    }

    void Activate();
    void Deactivate();
    // Activates, then grows the active graphic from nothing.
    engine::TweenHandle LaunchActivatingEffect(float duration, engine::Ease ease);

    bool IsActive() const;
    engine::Graphic* ActiveImg() const { return _activeImg.get(); }
    engine::Graphic* InactiveImg() const { return _inactiveImg.get(); }

private:
    bool _useInactiveImg = true;
    engine::Ref<engine::Graphic> _activeImg;
    engine::Ref<engine::Graphic> _inactiveImg;
};

}  // namespace UI
