#pragma once
// The ball, the goal frame with its net, the star, and a blob-shadow disc.
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Models {

struct BallModel {
    engine::GameObject* root = nullptr;  // "Ball Model", under the parent given
    engine::MeshRenderer* renderer = nullptr;
};
// A classic ball of 12 dark pentagons and 20 white hexagons, smooth shaded, of the given radius.
BallModel BuildBall(engine::Transform* parent, float radius = 0.7f);

struct GoalModel {
    engine::GameObject* root = nullptr;     // "Goal Model"
    engine::MeshRenderer* frame = nullptr;  // posts, bar and the supports behind
    engine::MeshRenderer* net = nullptr;    // one see-through mesh: back, roof and sides
};
// The goal line runs along x through the parent's origin; the net reaches `depth` along +z.
GoalModel BuildGoal(engine::Transform* parent, float halfWidth = 7.0f, float height = 5.0f,
                    float depth = 4.0f, float postRadius = 0.3f);

struct StarModel {
    engine::GameObject* root = nullptr;  // "Star Model"
    engine::MeshRenderer* renderer = nullptr;
};
// A puffy five-pointed star facing -z (the camera), `size` across, white: tint it through "_Color".
StarModel BuildStar(engine::Transform* parent, float size = 1.6f);

// A soft dark disc on the ground for Effects::Shadow (one unit across at scale 1).
engine::MeshRenderer* BuildShadowDisc(engine::Transform* parent);

}  // namespace Models
