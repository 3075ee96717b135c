#include "ui/SceneChangeFader.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace UI {

void SceneChangeFader::Awake() {
    if (!_image.get()) _image = gameObject()->GetComponent<engine::Image>();
    Apply(FadeValue());
}

void SceneChangeFader::SetImage(engine::Image* image) {
    _image = image;
    Apply(FadeValue());
}

engine::Image* SceneChangeFader::Image() const {
    return _image.get();
}

float SceneChangeFader::FadeValue() const {
    engine::Image* image = _image.get();
    return image ? image->color().a : 0.0f;
}

bool SceneChangeFader::IsFading() const {
    return _tweener.IsActive();
}

void SceneChangeFader::Apply(float alpha) {
    engine::Image* image = _image.get();
    if (!image) return;
    engine::Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
    // Transparent, it must let touches through; showing at all, it takes them.
    image->SetRaycastTarget(alpha > 0.0f);
    image->SetEnabled(alpha > 0.0f);
}

void SceneChangeFader::SetFadeValue(float value) {
    Apply(value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value));
}

void SceneChangeFader::LaunchFadeOutSimple(std::function<void()> onCompletion) {
    FadeTo(1.0f, _fadeOutDuration, std::move(onCompletion));
}

void SceneChangeFader::LaunchFadeInSimple(std::function<void()> onCompletion) {
    FadeTo(0.0f, _fadeInDuration, std::move(onCompletion));
}

void SceneChangeFader::FadeTo(float alpha, float duration, std::function<void()> onCompletion) {
    // A killed fade's completion never runs; the new one starts from the alpha it left.
    _tweener.Kill();
    _tweener = {};
    if (!(duration > 0.0f)) {
        // No duration is a step, not a division by zero.
        SetFadeValue(alpha);
        if (onCompletion) onCompletion();
        return;
    }
    engine::Ref<SceneChangeFader> self = this;
    _tweener = engine::Tweens::To([self] { return self.get() ? self->FadeValue() : 0.0f; },
                                  [self](float a) {
                                      if (SceneChangeFader* f = self.get()) f->SetFadeValue(a);
                                  },
                                  alpha, duration)
                   .SetEase(engine::Ease::Linear)
                   .SetUpdate(true)
                   .SetTarget(this)
                   .OnComplete(std::move(onCompletion));
    // Touches are taken from the very start of a fade towards opaque.
    if (alpha > 0.0f) {
        if (engine::Image* image = _image.get()) {
            image->SetEnabled(true);
            image->SetRaycastTarget(true);
        }
    }
}

}  // namespace UI
