#pragma once
// A level's pitch, assembled from tiles along its local -z: the goal tile at the goal, looping tiles
// back towards the players, the centre tile near the rearmost attacker, and looping tiles beyond it.
// Pooled, as are its tiles.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "framework/PooledComponent.h"
#include "pitch/FieldGenerationData.h"
#include "pitch/FieldTile.h"

namespace GameField {

class Field : public Pooling::PooledComponent {
public:
    // Most tiles one pitch may hold; a longer request is cut (and logged).
    static constexpr int kMaxTiles = 512;

    // Template set-up.
    void SetTileTemplates(const engine::Template* goalTile, const engine::Template* centerTile,
                          const engine::Template* loopingTile);
    void SetCenterTileDistanceFromBottomScreenEdge(float distance) {
        _centerTileDistanceFromBottomScreenEdge = distance;
    }
    void SetFieldEndDistanceFromCenterTile(float distance) { _fieldEndDistanceFromCenterTile = distance; }
    float CenterTileDistanceFromBottomScreenEdge() const { return _centerTileDistanceFromBottomScreenEdge; }
    float FieldEndDistanceFromCenterTile() const { return _fieldEndDistanceFromCenterTile; }

    // Builds a pitch from the pitch template's pool; null when the template or a tile is missing.
    static Field* Generate(const FieldGenerationData& data, float minimalLength, float scale);
    static Field* GenerateInGame(const FieldGenerationData& data, float minimalLength, float scale);

    void SetGoalTile(FieldTile* tile, const engine::MaterialPropertyBlock& block);
    void SetCenterTile(FieldTile* tile, const engine::MaterialPropertyBlock& block);
    void AddLoopingTile(FieldTile* tile, const engine::MaterialPropertyBlock& block);
    void SetName(const std::string& configName);

    FieldTile* GoalTile() const { return _goalTile.get(); }
    FieldTile* CenterTile() const { return _centerTile.get(); }
    const std::vector<engine::Ref<FieldTile>>& LoopingTiles() const { return _loopingTiles; }

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    // A tile from its template's pool, parented to this pitch; null (logged) if it cannot be had.
    FieldTile* TakeTile(const engine::Template* tileTemplate, const char* kind);
    // Looping tiles from `from` back while above `limit`; returns where the next tile would go.
    float FillLooping(float from, float limit, const FieldGenerationData& data, int& budget);

    const engine::Template* _goalTileTemplate = nullptr;
    const engine::Template* _centerTileTemplate = nullptr;
    const engine::Template* _loopingTileTemplate = nullptr;
    float _centerTileDistanceFromBottomScreenEdge = 120.0f;
    float _fieldEndDistanceFromCenterTile = 110.0f;
    engine::Ref<FieldTile> _goalTile;
    engine::Ref<FieldTile> _centerTile;
    std::vector<engine::Ref<FieldTile>> _loopingTiles;
    bool _commissioned = false;
};

}  // namespace GameField
