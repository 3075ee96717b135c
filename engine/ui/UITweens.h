#pragma once
// Tweens of UI values: canvas-group and graphic fades, anchored positions. Each returns the handle
// of a tween that dies with its target, so the caller adds start and end callbacks, an ease or
// unscaled time (a paused game's menus still fade) as for any tween. A duration of 0 is a step to
// the end value on the next tween pass.
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

class UITweens {
public:
    static TweenHandle Fade(CanvasGroup* group, float endAlpha, float duration);
    // To alpha 1: from its first step the group takes touches and input again.
    static TweenHandle FadeIn(CanvasGroup* group, float duration);
    // To alpha 0: at its end the group lets touches through and takes no input.
    static TweenHandle FadeOut(CanvasGroup* group, float duration);
    // The alpha of a graphic's colour.
    static TweenHandle FadeAlpha(Graphic* graphic, float endAlpha, float duration);
    static TweenHandle Color(Graphic* graphic, engine::Color end, float duration);
    static TweenHandle AnchorPos(RectTransform* rt, Vector2 end, float duration);
    static TweenHandle AnchorPosX(RectTransform* rt, float end, float duration);
    static TweenHandle AnchorPosY(RectTransform* rt, float end, float duration);
};

}  // namespace engine
