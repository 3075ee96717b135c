/*
 * Plays the goal notice as one tween sequence of growing, holding and fading, and raises a stop
 * flag shared with the match. Init has to leave the object inactive until Show wakes it.
 */
#include "ui/game/LevelGoalPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "match/MatchInterface.h"

namespace UI::Game {

// The flag is kept in GM::StopMoveFlag, so match code can read it without knowing this popup.
bool LevelGoalPopUp::flagForStopMove() {
    return GM::StopMoveFlag::IsSet();
}

void LevelGoalPopUp::SetFlagForStopMove(bool value) {
    GM::StopMoveFlag::Set(value);
}

void LevelGoalPopUp::SetCanvasGroup(engine::CanvasGroup* group) {
    _canvasGroup = group;
}

void LevelGoalPopUp::Init() {
    gameObject()->SetActive(false);
}

void LevelGoalPopUp::Show() {
    // Nothing in this class lowers the flag again; the end of the animation leaves it set.
    SetFlagForStopMove(true);
    gameObject()->SetActive(true);
    transform()->SetLocalScale(engine::Vector3::zero());
    engine::CanvasGroup* group = _canvasGroup.get();
    if (group) group->SetAlpha(1.0f);
    _popupSeq.Kill();
    engine::Ref<LevelGoalPopUp> self = this;
    engine::Ref<engine::CanvasGroup> g = group;
    auto seq = engine::Tweens::Sequence()
                   .Append(engine::Tweens::Scale(transform(), 1.0f, _appearDuration).SetEase(_appearEase))
                   .AppendInterval(_delayBeforeDissapear);
    // With the default durations the notice lasts 0.3 + 0.3 + 0.7 = 1.3 seconds. Without a canvas
    // group it has no fade and disappears after 0.6.
    if (group)
        seq.Append(engine::Tweens::To([g] { return g.get() ? g->alpha() : 0.0f; },
                                      [g](float a) {
                                          if (auto* c = g.get()) c->SetAlpha(a);
                                      },
                                      0.0f, _dissapearDuration)
                       .SetTarget(this));
    seq.OnComplete([self] {
        if (LevelGoalPopUp* p = self.get()) p->gameObject()->SetActive(false);
    });
    _popupSeq = seq;
}

}  // namespace UI::Game
