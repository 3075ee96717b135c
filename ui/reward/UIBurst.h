#pragma once
// A burst of sparkles on the interface (a star popping in, a reward unlocked): its child graphics
// fly out from the centre and fade. Pooled by whoever plays it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Graphic;
}

namespace UI {

class UIBurst : public engine::Component {
public:
    float _duration = 0.6f;
    float _distance = 160.0f;

    void SetSparks(std::vector<engine::Graphic*> sparks);
    void Play();
    void Stop();
    bool IsPlaying() const { return _seq.IsActive(); }

private:
    std::vector<engine::Ref<engine::Graphic>> _sparks;
    std::vector<engine::Vector2> _directions;
    engine::SequenceHandle _seq;
};

}  // namespace UI
