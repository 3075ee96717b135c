#pragma once
// The main menu's 3D scene: the two player models on the turntable, the camera that films them into
// the menu's picture, and the fly-up of that camera when a level starts, during whose last part the
// screen fades to opaque.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"
#include "ui/MainMenuPreviewSlot.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace CameraControl {
class MainMenuPreviewCamera;
}

namespace Previews {

class GenderSwitchRotator;

class MainMenuPreview : public UI::MainMenuPreviewSlot {
public:
    using FadeSetter = std::function<void(float)>;

    std::vector<engine::Vector3> _moveUpPathPoints;
    float _moveUpSpeed = 12.0f;
    float _lookAtSpeed = 4.0f;
    float _fadeOutDuration = 0.3f;
    engine::Ref<CameraControl::MainMenuPreviewCamera> _camera;
    engine::Ref<engine::Transform> _cameraTrm;
    // What the camera keeps looking at on the way up.
    engine::Ref<engine::Transform> _attacker;
    engine::Ref<GenderSwitchRotator> _genderSwitchRotator;
    // The 3D scene shown and hidden with the menu.
    engine::Ref<engine::GameObject> _previewRoot;

    void Show() override;
    void Hide() override;
    // Through the interface's fader.
    void MainMenuToGameTransition(UI::SceneChangeFader* fader, std::function<void()> onComplete,
                                  std::function<void(float)> onStep) override;
    void ResetToInitial();
    // `setFade` takes the fader's alpha (0 until the fade starts, 1 at the end); `onComplete` runs
    // once at the end; `onUpdate` gets the path tween on each step.
    void MainMenuToGameTransition(FadeSetter setFade, std::function<void()> onComplete,
                                  std::function<void(const engine::TweenHandle&)> onUpdate);
    bool TransitionRunning() const { return _transition.IsRunning(); }

private:
    engine::Routine Transition(FadeSetter setFade, std::function<void()> onComplete,
                               std::function<void(const engine::TweenHandle&)> onUpdate);

    engine::RoutineHandle _transition;
    engine::TweenHandle _path;
    std::vector<engine::Vector3> _pathBuffer;
};

// The fader's value at `elapsed` seconds into a move whose fade starts at `fadeStart` and lasts
// `fadeDuration`; a fade of no length is a step.
float FlyUpFadeValue(float elapsed, float fadeStart, float fadeDuration);

}  // namespace Previews
