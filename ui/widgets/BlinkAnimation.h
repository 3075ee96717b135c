#pragma once
// Blinks a graphic's colour a few times (a field that wants attention).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Graphic;
}

namespace UI {

class BlinkAnimation : public engine::Component {
public:
    engine::Ref<engine::Graphic> _image;
    float _blinkDuration = 0.3f;
    engine::Color _blinkColor = engine::Color(1.0f, 0.3f, 0.3f, 1.0f);
    int _blinkAmount = 2;
    engine::Color _defaultColor = engine::Color::white();

    void Launch();
    engine::Routine LaunchCor();
};

}  // namespace UI
