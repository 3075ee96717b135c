#pragma once
// Gives a renderer (the ground around the stands) the current pitch colour: when it is enabled and
// again whenever a level starts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace GameField {

class FieldColorAdjuster : public engine::Component {
public:
    void SetRenderer(engine::Renderer* renderer) { _renderer = renderer; }
    void SetColor();

    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Renderer> _renderer;
};

}  // namespace GameField
