/*
 * Copies the colour last chosen by FieldSystem onto a renderer through a property block shared by
 * the adjusters. A level's field has to be requested before the level start is announced, or the
 * renderer gets the earlier colour.
 */
#include "pitch/FieldColorAdjuster.h"

#include "engine/core/Runtime.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "framework/Hub.h"
#include "pitch/FieldSystem.h"

namespace GameField {

namespace {
// One set shared by every adjuster, as the colour is the same for all.
struct AdjusterState {
    engine::MaterialPropertyBlock block;
};
engine::MaterialPropertyBlock& Block() {
    return engine::Runtime::Current().State<AdjusterState>().block;
}
}  // namespace

void FieldColorAdjuster::Awake() {
    // A renderer assigned beforehand is kept; otherwise the one on the same object is used.
    if (!_renderer) _renderer = GetComponent<engine::Renderer>();
    Data::Hub::LevelStarted().Subscribe([this] { SetColor(); }).AddTo(this);
}

void FieldColorAdjuster::OnEnable() {
    // Catches up with a colour chosen before this component was enabled.
    SetColor();
}

void FieldColorAdjuster::SetColor() {
    engine::MaterialPropertyBlock& block = Block();
    block.SetColor(engine::ShaderIds::Color, FieldSystem::CurrentFieldColor());
    if (engine::Renderer* r = _renderer.get()) r->SetPropertyBlock(block);
}

}  // namespace GameField
