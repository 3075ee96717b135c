/*
 * Picks a pitch colour for a level, and builds the pooled object that stands for the pitch.
 * FindRequestedField writes the colour into three property sets kept in the current runtime's
 * state; Generate then takes an object from the pool and copies its colour out of the goal set it
 * is given. Because it is a copy, a later colour request leaves an already built field as it was.
 * Commission and Decommission switch the object on and hand it back to the pool.
 */
#include "match/standins/Field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "framework/PoolingExt.h"

namespace GameField {

namespace {
struct FieldState {
    FieldMaterials materials;
    engine::Color currentColor = Configs::FieldData::kDefaultColor;
    int calls = 0;
    const engine::Template* bareTemplate = nullptr;
};
FieldState& S() { return engine::Runtime::Current().State<FieldState>(); }

// The library is asked on each call, so a real template registered later takes over from the bare
// one. The bare one is registered once per runtime, and its pointer is kept in the state.
const engine::Template* FieldTemplate() {
    if (const engine::Template* t = engine::TemplateLibrary::Find(Field::kTemplatePath)) return t;
    FieldState& s = S();
    if (!s.bareTemplate) {
        s.bareTemplate = engine::TemplateLibrary::Register("StandIns/Field", [] {
            engine::GameObject* go = engine::GameObject::Create("Field");
            go->AddComponent<Field>();
            return go;
        });
    }
    return s.bareTemplate;
}
}  // namespace

FieldMaterials& FieldSystem::FindRequestedField(const Configs::FieldData& fieldData) {
    FieldState& s = S();
    ++s.calls;
    engine::Color color = fieldData.CustomColor;
    if (fieldData.RandomizedColor) {
        // No configured colour list here: vary the default's brightness a little.
        float k = engine::Random::Range(0.85f, 1.0f);
        const engine::Color d = Configs::FieldData::kDefaultColor;
        // One factor for all three channels darkens the colour without shifting its hue.
        color = engine::Color(d.r * k, d.g * k, d.b * k, 1.0f);
    }
    s.currentColor = color;
    s.materials.Goal.SetColor("_MainColor", color);
    s.materials.Center.SetColor("_MainColor", color);
    s.materials.Looping.SetColor("_MainColor", color);
    return s.materials;
}

engine::Color FieldSystem::CurrentFieldColor() { return S().currentColor; }
int FieldSystem::FindRequestedFieldCalls() { return S().calls; }

Field* Field::Generate(const FieldMaterials& data, float minimalLength, float scale) {
    Field* field = Pooling::PoolingExt::Pool<Field>(FieldTemplate());
    if (!field) return nullptr;
    field->transform()->SetLocalScale(engine::Vector3::one());
    // A goal tile and a centre tile, then looping tiles until the pitch is long enough.
    float length = 2.0f * kTileLength;
    int looping = 0;
    // For a minimalLength of 90 the length goes 40, 60, 80, 100, which gives 3 looping tiles. The
    // cap of 1000 tiles ends the loop for a huge or infinite length.
    while (length < minimalLength && looping < 1000) {
        length += kTileLength;
        ++looping;
    }
    field->_length = length;
    field->_loopingTiles = looping;
    field->_scale = scale;
    field->_color = data.Goal.GetColor(engine::Shader::PropertyToID("_MainColor"));
    return field;
}

void Field::Commission() {
    _commissioned = true;
    gameObject()->SetActive(true);
}

void Field::Decommission() {
    // Without this check a second call would return the same object to the pool twice.
    if (!_commissioned) return;
    _commissioned = false;
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void Field::OnDestroy() { Pooling::PoolingExt::RemoveFromPool(this); }

}  // namespace GameField
