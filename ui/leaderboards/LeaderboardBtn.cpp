/*
 * Fires the signal that opens the leaderboard and slides the button between two x positions at a
 * set speed.
 */
#include "ui/leaderboards/LeaderboardBtn.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "ui/leaderboards/LeaderboardUI.h"

namespace UI::Leaderboards {

void LeaderboardBtn::Init() {
    if (engine::Button* b = _openButton.get()) b->onClick.AddListener([] { LeaderboardUI::ShowUI().Fire(); });
}

float LeaderboardBtn::MoveDuration() const {
    // The negated test also catches NaN. Otherwise a distance of 50 at speed 10 takes 5 seconds,
    // in either direction.
    if (!(_moveSpeed > 0.0f) || !std::isfinite(_moveSpeed)) return 0.0f;
    const float d = std::fabs(_offsetPosX - _defaultPosX) / _moveSpeed;
    return std::isfinite(d) ? d : 0.0f;
}

void LeaderboardBtn::MoveTo(float x) {
    engine::RectTransform* rt = _rt.get();
    if (!rt) return;
    // Two live tweens would fight over the same x.
    _move.Kill();
    _move = engine::UITweens::AnchorPosX(rt, x, MoveDuration());
}

void LeaderboardBtn::MakeOffset() {
    MoveTo(_offsetPosX);
}

void LeaderboardBtn::ReturnToDefault() {
    MoveTo(_defaultPosX);
}

}  // namespace UI::Leaderboards
