/*
 * Passes on colliders that belong to a ball, looking the goal up through the parents on each
 * entry.
 */
#include "match/GoalMouth.h"

#include "match/Ball.h"
#include "match/Goal.h"

namespace Goaling {

void GoalMouth::OnTriggerEnter(engine::Collider* other) {
    BallControl::Ball* ball = BallControl::Ball::FromCollider(other);
    if (!ball) return;
    if (Goal* goal = GetComponentInParent<Goal>()) goal->OnBallEntered(ball);
}

}  // namespace Goaling
