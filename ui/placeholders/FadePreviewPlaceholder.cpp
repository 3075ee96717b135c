/*
 * Drives the fader from 0 to 1 with a linear tween, hands each value to onStep and calls
 * onComplete at the end.
 */
#include "ui/placeholders/FadePreviewPlaceholder.h"

#include "engine/tween/Tweens.h"
#include "ui/SceneChangeFader.h"

namespace UI {

void FadePreviewPlaceholder::MainMenuToGameTransition(SceneChangeFader* fader,
                                                      std::function<void()> onComplete,
                                                      std::function<void(float)> onStep) {
    // The negated test also catches a NaN duration. Without a fader or a positive time, onStep is
    // skipped and onComplete runs before this returns.
    if (!fader || !(_duration > 0.0f)) {
        if (fader) fader->SetFadeValue(1.0f);
        if (onComplete) onComplete();
        return;
    }
    engine::Ref<SceneChangeFader> f = fader;
    engine::Tweens::Value(0.0f, 1.0f, _duration,
                          [f, onStep](float v) {
                              if (SceneChangeFader* x = f.get()) x->SetFadeValue(v);
                              if (onStep) onStep(v);
                          })
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete(std::move(onComplete));
}

}  // namespace UI
