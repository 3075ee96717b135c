#pragma once
// The finish celebration as content: a floor, three sets of models that wait without gravity until
// the goal switches on the celebration's pull (a row of dominoes, two leaning crate towers, a
// pyramid of balls), and a burst of coins.
#include <vector>

#include "engine/core/GameObject.h"
#include "pitch/FinishGenerator.h"
#include "pitch/FinishItems.h"

namespace Models {

struct FinishModel {
    engine::GameObject* root = nullptr;
    GameField::FinishGenerator* generator = nullptr;
    std::vector<GameField::FinishItems*> sets;  // dominoes, towers, balls
    engine::GameObject* coins = nullptr;
};

// Builds the celebration with its root under `parent` (or at the scene root). Place the root where
// the goal camera looks, for instance a few units behind the goal line.
FinishModel BuildFinishCelebration(engine::Transform* parent = nullptr);

}  // namespace Models
