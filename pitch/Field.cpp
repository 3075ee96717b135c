/*
 * Assembles a pooled pitch along its local -z out of pooled tiles. GenerateInGame takes a pitch
 * from the pool, then places the goal tile, a run of looping tiles, the centre tile and a second
 * run, carrying one position p from step to step so that each tile starts where the last one
 * ended. The tile kinds differ only in template and property block. Decommission undoes the build
 * by releasing the tiles first and then the pitch itself.
 */
#include "pitch/Field.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/PoolingExt.h"
#include "pitch/FieldBootstrap.h"

namespace GameField {

void Field::SetTileTemplates(const engine::Template* goalTile, const engine::Template* centerTile,
                             const engine::Template* loopingTile) {
    _goalTileTemplate = goalTile;
    _centerTileTemplate = centerTile;
    _loopingTileTemplate = loopingTile;
}

Field* Field::Generate(const FieldGenerationData& data, float minimalLength, float scale) {
    return GenerateInGame(data, minimalLength, scale);
}

FieldTile* Field::TakeTile(const engine::Template* tileTemplate, const char* kind) {
    FieldTile* tile = Pooling::PoolingExt::Pool<FieldTile>(tileTemplate);
    if (!tile) {
        engine::Log::Error(std::string("Field: no ") + kind + " tile to build the pitch with");
        return nullptr;
    }
    tile->ParentTo(transform());
    return tile;
}

// Both runs of a pitch draw on the same budget, so kMaxTiles limits their sum. The limit is tested
// against a tile's start, so the last tile may reach past it: from -30 with limit -200 and tiles
// 50 long, tiles go to -30, -80, -130 and -180, and -230 is returned. If from is already at or
// below the limit, nothing is placed and from comes back unchanged.
float Field::FillLooping(float from, float limit, const FieldGenerationData& data, int& budget) {
    float p = from;
    while (p > limit) {
        if (budget <= 0) {
            engine::Log::Error("Field: the pitch needs more than " + std::to_string(kMaxTiles) +
                               " tiles; cut short");
            break;
        }
        FieldTile* tile = TakeTile(_loopingTileTemplate, "looping");
        if (!tile) break;
        // Recorded before the length check, so a tile that ends the run is still released by
        // Decommission.
        AddLoopingTile(tile, data.LoopingFieldBlock);
        tile->SetLocalPos({0, 0, p});
        --budget;
        // A tile without length would never get the pitch any longer.
        if (!(tile->Length() > 0.0f)) {
            engine::Log::Error("Field: a looping tile has no length; the pitch ends here");
            break;
        }
        p -= tile->Length();
    }
    return p;
}

Field* Field::GenerateInGame(const FieldGenerationData& data, float minimalLength, float scale) {
    // A minimised window reports no size: keep the pitch at its authored scale rather than divide by 0.
    if (!std::isfinite(scale) || scale <= 0.0f) {
        engine::Log::Warning("Field: pitch scale " + std::to_string(scale) + " is unusable; using 1");
        scale = 1.0f;
    }
    if (!std::isfinite(minimalLength)) minimalLength = 0.0f;

    Field* field = Pooling::PoolingExt::Pool<Field>(FieldBootstrap::FieldTemplate());
    if (!field) {
        engine::Log::Error("Field: no pitch template to build from");
        return nullptr;
    }
    // The final step of a build leaves its scale on the pitch, so a reused one is set back to 1
    // before tiles are attached.
    field->transform()->SetLocalScale(engine::Vector3::one());

    FieldTile* goal = field->TakeTile(field->_goalTileTemplate, "goal");
    FieldTile* center = field->TakeTile(field->_centerTileTemplate, "centre");
    if (!goal || !center) {
        field->Decommission();
        return nullptr;
    }
    field->SetGoalTile(goal, data.GoalFieldBlock);
    goal->SetLocalPos({0, 0, 0});
    const float g = goal->Length();
    field->SetCenterTile(center, data.CenterFieldBlock);
    const float h = center->Length();

    int budget = kMaxTiles;
    // Tiles are laid in local units that the root's scale multiplies later, hence the division.
    // With minimalLength 300, h 20, distance 120 and scale 1 the limit is -200; with scale 2 it is
    // -100.
    const float limitA = (-minimalLength - h + field->_centerTileDistanceFromBottomScreenEdge) / scale;
    float p = field->FillLooping(-g, limitA, data, budget);
    center->SetLocalPos({0, 0, p});
    p -= h;
    // Measured from the far end of the centre tile, as p has already moved past it.
    const float limitB = p - field->_fieldEndDistanceFromCenterTile / scale;
    field->FillLooping(p, limitB, data, budget);

    field->transform()->SetLocalScale({scale, scale, scale});
    return field;
}

void Field::SetGoalTile(FieldTile* tile, const engine::MaterialPropertyBlock& block) {
    _goalTile = tile;
    if (tile) tile->SetupBlocks(block);
}

void Field::SetCenterTile(FieldTile* tile, const engine::MaterialPropertyBlock& block) {
    _centerTile = tile;
    if (tile) tile->SetupBlocks(block);
}

void Field::AddLoopingTile(FieldTile* tile, const engine::MaterialPropertyBlock& block) {
    if (!tile) return;
    _loopingTiles.emplace_back(tile);
    tile->SetupBlocks(block);
}

void Field::SetName(const std::string& configName) {
    gameObject()->SetName("Field - [" + configName + "]");
}

bool Field::IsAvailable() const {
    return !gameObject()->activeSelf();
}

void Field::Commission() {
    _commissioned = true;
    gameObject()->SetActive(true);
}

// Tiles are released even if the pitch is not commissioned, while the flag keeps a repeated call
// from returning the pitch to its pool twice. Clearing the references stops the next use from
// releasing tiles that may by then belong to another pitch.
void Field::Decommission() {
    if (FieldTile* t = _centerTile.get()) t->Decommission();
    if (FieldTile* t = _goalTile.get()) t->Decommission();
    for (auto& ref : _loopingTiles)
        if (FieldTile* t = ref.get()) t->Decommission();
    _loopingTiles.clear();
    _centerTile = nullptr;
    _goalTile = nullptr;
    if (!_commissioned) return;
    _commissioned = false;
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void Field::OnDestroy() {
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace GameField
