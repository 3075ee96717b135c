#pragma once
// Stand-in for the generated pitch: one pooled object that remembers the length and look it was
// built with. Its template is the built-in "Fields/Field" when one is registered, else a bare one.
#include "engine/core/GameObject.h"
#include "framework/PooledComponent.h"
#include "match/standins/FieldSystem.h"

namespace GameField {

class Field : public Pooling::PooledComponent {
public:
    static constexpr const char* kTemplatePath = "Fields/Field";
    // Length of one tile along the pitch.
    static constexpr float kTileLength = 20.0f;

    static Field* Generate(const FieldMaterials& data, float minimalLength, float scale);

    float Length() const { return _length; }
    float Scale() const { return _scale; }
    int LoopingTiles() const { return _loopingTiles; }
    engine::Color Color() const { return _color; }

    bool IsAvailable() const override { return !gameObject()->activeSelf(); }
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    float _length = 0.0f;
    float _scale = 1.0f;
    int _loopingTiles = 0;
    engine::Color _color;
    bool _commissioned = false;
};

}  // namespace GameField
