#pragma once
// The gender switch of the preview: a tap or a drag across the preview turns the other model to
// the front and stores the choice, which every level afterwards plays with.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Subscription.h"

namespace Previews {

class CircleRotator;

class GenderSwitchRotator : public engine::Component {
public:
    bool _clockwizeByClick = true;
    engine::Ref<CircleRotator> _circleRotator;

    void Init();
    void SetGender(bool gender);
    void ForceRotateToGender(bool gender);
    void RotateToNext(bool clockwize);
    // True: the male players.
    bool CurrentGender() const { return _currentGender; }

    void Awake() override;

private:
    bool _currentGender = true;
    SignalsFramework::Subscription _clickSub, _dragSub;
};

}  // namespace Previews
