/*
 * Reflects the ball's last direction on the net's world normal and sends it off that way.
 */
#include "match/GoalNet.h"

#include "engine/core/Transform.h"
#include "match/Ball.h"

namespace Goaling {

engine::Vector3 GoalNet::WorldNormal() const {
    return transform()->TransformDirection(_normal).normalized();
}

void GoalNet::OnTriggerEnter(engine::Collider* other) {
    BallControl::Ball* ball = BallControl::Ball::FromCollider(other);
    if (!ball) return;
    const engine::Vector3 direction =
        engine::Vector3::Reflect(ball->LastDirection(), WorldNormal()).normalized();
    const engine::Vector3 ballPos = ball->Position();
    // With the ball at (1, 2, 50), the net at height 0 and direction (0, 0, -1), the target is (1,
    // 10, 49).
    const engine::Vector3 expected =
        engine::Vector3{ballPos.x, transform()->position().y + kReboundLift, ballPos.z} + direction;
    ball->MoveInDirection(direction, expected, false, true);
}

}  // namespace Goaling
