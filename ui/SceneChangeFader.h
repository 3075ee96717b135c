#pragma once
// The full-screen fade image. Fading out makes it opaque, fading in transparent; fades run on
// unscaled time so a paused game still fades. While it shows at all it swallows every touch, so
// nothing can be pressed through a transition.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
}

namespace UI {

class SceneChangeFader : public engine::Component {
public:
    float _fadeOutDuration = 0.15f;
    float _fadeInDuration = 0.15f;

    void SetImage(engine::Image* image);
    engine::Image* Image() const;

    void LaunchFadeOutSimple(std::function<void()> onCompletion);
    void LaunchFadeInSimple(std::function<void()> onCompletion);
    void SetFadeValue(float value);
    float FadeValue() const;
    bool IsFading() const;

    void Awake() override;

private:
    void FadeTo(float alpha, float duration, std::function<void()> onCompletion);
    void Apply(float alpha);

    engine::Ref<engine::Image> _image;
    engine::TweenHandle _tweener;
};

}  // namespace UI
