#pragma once
// The stadium stand behind the goal: tiers of seats with a crowd of fans that jump and fire camera
// flashes, side wings with a seated crowd, a roof, floodlights, advertising boards, and the ground
// around it in the pitch's colour. The root carries GameField::Stand; place it from the goal.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Models {

struct StandModel {
    engine::GameObject* root = nullptr;
    // The boards in front of the stand and the big screen on the roof: cross-promotion banners
    // may replace their textures ("_MainTex").
    std::vector<engine::MeshRenderer*> boards;
    engine::MeshRenderer* screen = nullptr;
};

struct StandOptions {
    // Animated fans across the middle section (rows x columns, some seats stay empty).
    int rows = 5;
    int columns = 44;
    float emptySeats = 0.12f;
};

// A new stand object at the scene root (a template's builder calls this).
StandModel BuildStand(const StandOptions& options = {});

}  // namespace Models
