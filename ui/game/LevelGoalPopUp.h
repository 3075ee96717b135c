#pragma once
// The goal notice: springs in when the ball goes in, then fades away. While it has been shown the
// players' side-to-side walks stop, until the next shot stage starts.
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class CanvasGroup;
}

namespace UI::Game {

class LevelGoalPopUp : public engine::Component {
public:
    float _appearDuration = 0.3f;
    engine::Ease _appearEase = engine::Ease::OutBack;
    float _delayBeforeDissapear = 0.3f;
    float _dissapearDuration = 0.7f;

    static bool flagForStopMove();
    static void SetFlagForStopMove(bool value);

    void SetCanvasGroup(engine::CanvasGroup* group);
    void Init();
    void Show();

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::TweenHandle _popupSeq;
};

}  // namespace UI::Game
