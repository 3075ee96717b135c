#pragma once
// The main menu's leaderboard button: pressing it asks for the leaderboard screen. It can slide
// aside to an offset and back (while something else takes the menu's edge).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace UI::Leaderboards {

class LeaderboardBtn : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _rt;
    float _offsetPosX = 0.0f;
    float _defaultPosX = 0.0f;
    float _moveSpeed = 10.0f;  // units per second
    engine::Ref<engine::Button> _openButton;

    void Init();
    void MakeOffset();
    void ReturnToDefault();
    // Seconds of the slide between the two places; 0 (a jump) for a speed that is not positive.
    float MoveDuration() const;

private:
    void MoveTo(float x);
    engine::TweenHandle _move;
};

}  // namespace UI::Leaderboards
