/*
 * Collects a set's models and resolves the object that shows it.
 */
#include "pitch/FinishItems.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace GameField {

void FinishItems::AddModel(engine::GameObject* model, engine::Rigidbody* body) {
    if (!model) return;
    // Models and positions grow together, so one index fits both; bodies may be fewer.
    _listModels.emplace_back(model);
    _listModelsPosition.push_back(model->transform()->localPosition());
    if (body) _listRigidbodies.emplace_back(body);
}

engine::GameObject* FinishItems::Root() const {
    if (engine::GameObject* r = _root.get()) return r;
    return gameObject();
}

}  // namespace GameField
