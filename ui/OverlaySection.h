#pragma once
// A section that fades in over the main menu (the settings, the player's stats): a veil and a
// panel, each with its canvas group. Shown, it takes touches at once and the back key closes it;
// hidden, the back key quits again.
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UISection.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace UI {

class OverlaySection : public UISection {
public:
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _shadowBG;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::CanvasGroup> _shadowBGCanvasGroup;
    float _fadeDuration = 0.2f;
    engine::Ref<engine::Button> _closeBtn;

    void Show() override;
    void Hide() override;
    bool IsShowing() const { return _showing; }
    // The close button and the back key.
    virtual void OnCloseBtn();

    void Awake() override;
    void Start() override;

protected:
    virtual void OnShown() {}

private:
    void Fade(engine::CanvasGroup* group, float to, engine::TweenHandle& handle, bool show);
    engine::TweenHandle _fade, _shadowFade;
    bool _showing = false;
};

}  // namespace UI
