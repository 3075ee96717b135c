/*
 * Builds each tween from a getter and a setter that capture the UI object as a plain pointer and
 * do not check it. SetTarget ties the tween to that object's life, so a chain without it could
 * call into a destroyed object. The setters write through the object's own Set methods on each
 * step.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Changes the alpha alone; whether the group is interactable or blocks raycasts stays as it was,
// even at 0.
TweenHandle UITweens::Fade(CanvasGroup* g, float endAlpha, float duration) {
    return Tweens::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration)
        .SetTarget(g);
}

// The touch switches happen in the setter, so the caller's own start and complete callbacks stay free.
TweenHandle UITweens::FadeIn(CanvasGroup* g, float duration) {
    return Tweens::To([g] { return g->alpha(); },
                      [g](float a) {
                          g->SetAlpha(a);
                          // Both switches are set on each step, so code that turns them off during
                          // the fade is overruled by the next one.
                          g->SetInteractable(true);
                          g->SetBlocksRaycasts(true);
                      },
                      1.0f, duration)
        .SetTarget(g);
}

TweenHandle UITweens::FadeOut(CanvasGroup* g, float duration) {
    return Tweens::To([g] { return g->alpha(); },
                      [g](float a) {
                          g->SetAlpha(a);
                          // At alpha 0.01 the group still takes touches; the switches go off once
                          // a step delivers 0 or less.
                          if (a > 0.0f) return;
                          g->SetInteractable(false);
                          g->SetBlocksRaycasts(false);
                      },
                      0.0f, duration)
        .SetTarget(g);
}

TweenHandle UITweens::FadeAlpha(Graphic* g, float endAlpha, float duration) {
    return Tweens::To([g] { return g->color().a; },
                      [g](float a) {
                          // Reads the colour afresh on each step, so a change made to red, green
                          // or blue during the fade survives.
                          engine::Color c = g->color();
                          c.a = a;
                          g->SetColor(c);
                      },
                      endAlpha, duration)
        .SetTarget(g);
}

// Writes all four channels, so it competes with a FadeAlpha running on the same graphic.
TweenHandle UITweens::Color(Graphic* g, engine::Color end, float duration) {
    return Tweens::To([g] { return g->color(); }, [g](engine::Color c) { g->SetColor(c); }, end, duration)
        .SetTarget(g);
}

TweenHandle UITweens::AnchorPos(RectTransform* rt, Vector2 end, float duration) {
    return Tweens::To([rt] { return rt->anchoredPosition(); },
                      [rt](Vector2 p) { rt->SetAnchoredPosition(p); }, end, duration)
        .SetTarget(rt);
}

TweenHandle UITweens::AnchorPosX(RectTransform* rt, float end, float duration) {
    return Tweens::To([rt] { return rt->anchoredPosition().x; },
                      [rt](float x) {
                          // Takes the current y on each step, which lets AnchorPosX and AnchorPosY
                          // run together on one object; AnchorPos writes both axes and would not
                          // mix with them.
                          rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
                      },
                      end, duration)
        .SetTarget(rt);
}

TweenHandle UITweens::AnchorPosY(RectTransform* rt, float end, float duration) {
    return Tweens::To([rt] { return rt->anchoredPosition().y; },
                      [rt](float y) {
                          rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
                      },
                      end, duration)
        .SetTarget(rt);
}

}  // namespace engine
