/*
 * Shows the menu's preview and plays the camera flight that leads into the game. Transition moves
 * the camera along the authored points; each path update turns it towards _attacker, reports
 * progress and sets the fade. When the path is done, the fade goes to 1 and onComplete is called.
 * Hide and a new transition both stop the running routine and its path.
 */
#include "meta/previews/MainMenuPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "meta/previews/GenderSwitchRotator.h"
#include "meta/previews/MainMenuPreviewCamera.h"
#include "ui/SceneChangeFader.h"

namespace Previews {

using engine::Quaternion;
using engine::Vector3;

// Rises from 0 to 1 over fadeDuration: a start of 2 and a duration of 1 give 0.5 at 2.5. Without a
// duration it jumps to 1 at fadeStart.
float FlyUpFadeValue(float elapsed, float fadeStart, float fadeDuration) {
    if (fadeDuration <= 0.0f) return elapsed >= fadeStart ? 1.0f : 0.0f;
    return engine::Mathf::InverseLerp(0.0f, fadeDuration, elapsed - fadeStart);
}

void MainMenuPreview::Show() {
    ResetToInitial();
    if (auto* g = _genderSwitchRotator.get()) g->Init();
    if (auto* root = _previewRoot.get()) root->SetActive(true);
}

void MainMenuPreview::Hide() {
    // The routine waits on the path, so it is stopped first: killing the path then cannot carry it
    // on to onComplete.
    if (_transition.IsRunning()) _transition.Stop();
    if (_path.IsActive()) _path.Kill();
    if (auto* root = _previewRoot.get()) root->SetActive(false);
    ResetToInitial();
}

void MainMenuPreview::ResetToInitial() {
    if (auto* c = _camera.get()) c->ResetToInitial();
}

void MainMenuPreview::MainMenuToGameTransition(UI::SceneChangeFader* fader, std::function<void()> onComplete,
                                               std::function<void(float)> onStep) {
    // Looked up again at each update, so the flight goes on without a fade if there is no fader.
    engine::Ref<UI::SceneChangeFader> f(fader);
    MainMenuToGameTransition(
        [f](float v) {
            if (auto* x = f.get()) x->SetFadeValue(v);
        },
        std::move(onComplete),
        [onStep = std::move(onStep)](const engine::TweenHandle& tw) {
            if (onStep) onStep(tw.ElapsedPercentage());
        });
}

void MainMenuPreview::MainMenuToGameTransition(FadeSetter setFade, std::function<void()> onComplete,
                                               std::function<void(const engine::TweenHandle&)> onUpdate) {
    if (_transition.IsRunning()) _transition.Stop();
    if (_path.IsActive()) _path.Kill();
    _transition = engine::Routines::Start(
        this, Transition(std::move(setFade), std::move(onComplete), std::move(onUpdate)));
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references to the caller's temporaries would dangle.
engine::Routine MainMenuPreview::Transition(FadeSetter setFade, std::function<void()> onComplete,
                                            std::function<void(const engine::TweenHandle&)> onUpdate) {
    auto* cam = _camera.get();
    engine::Transform* camTrm = _cameraTrm.get();
    if (!camTrm && cam) camTrm = cam->transform();
    if (!cam || !camTrm) {
        // With no camera there is no flight, but the caller still gets the full fade and
        // onComplete and can go on.
        if (setFade) setFade(1.0f);
        if (onComplete) onComplete();
        co_return;
    }
    _pathBuffer.clear();
    // Starting where the camera stands keeps it from jumping to the first authored point.
    _pathBuffer.push_back(camTrm->position());
    _pathBuffer.insert(_pathBuffer.end(), _moveUpPathPoints.begin(), _moveUpPathPoints.end());
    _path = cam->MoveByPath(_pathBuffer, _moveUpSpeed);
    _path.ForceInit();
    // Times the fade to end with the path: a flight of 3 and a fade of 1 start it at 2. A path
    // shorter than the fade makes this negative, so the fade begins part way.
    const float fadeStart = _path.Duration() - _fadeOutDuration;
    engine::Ref<engine::Transform> camRef(camTrm);
    _path.OnUpdate([this, camRef, setFade, onUpdate, fadeStart] {
        engine::Transform* t = camRef.get();
        if (!t) return;
        if (auto* a = _attacker.get()) {
            const Vector3 dir = a->position() - t->position();
            // A direction of almost no length cannot be looked along. Each update closes a share
            // of the remaining angle: 0.02 seconds at a speed of 5 closes a tenth.
            if (dir.sqrMagnitude() > 1e-6f)
                t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(dir),
                                                 engine::Time::deltaTime() * _lookAtSpeed));
        }
        if (onUpdate) onUpdate(_path);
        if (setFade) setFade(FlyUpFadeValue(_path.Elapsed(), fadeStart, _fadeOutDuration));
    });
    co_await _path;
    // Makes sure the fade is complete before onComplete runs, whatever value the last update left.
    if (setFade) setFade(1.0f);
    if (onComplete) onComplete();
}

}  // namespace Previews
