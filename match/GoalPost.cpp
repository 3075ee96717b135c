/*
 * Asks the ball for its bounce direction off the post's position and sends it that way.
 */
#include "match/GoalPost.h"

#include "engine/core/Transform.h"
#include "match/Ball.h"

namespace Goaling {

namespace {
constexpr float kReboundLength = 3.0f;
}

void GoalPost::OnTriggerEnter(engine::Collider* other) {
    BallControl::Ball* ball = BallControl::Ball::FromCollider(other);
    if (!ball) return;
    const engine::Vector3 post = transform()->position();
    const engine::Vector3 direction = ball->GetBounceReflectionDirection(post);
    const engine::Vector3 ballPos = ball->Position();
    // The height comes from the post, not the ball: a ball at (4, 3, 50), a post at height 1 and
    // direction (-1, 0, 0) give (1, 1, 50).
    const engine::Vector3 expected =
        engine::Vector3{ballPos.x, post.y, ballPos.z} + direction * kReboundLength;
    ball->MoveInDirection(direction, expected, false, true);
}

}  // namespace Goaling
