#pragma once
// One set of standing models for the finish celebration: the models, where each stands (local
// positions), and the bodies the celebration's extra gravity pulls.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace GameField {

class FinishItems : public engine::Component {
public:
    // Template set-up: the model stands where it is now (its local position is recorded).
    void AddModel(engine::GameObject* model, engine::Rigidbody* body);
    void SetRoot(engine::GameObject* root) { _root = root; }

    const std::vector<engine::Ref<engine::GameObject>>& listModels() const { return _listModels; }
    const std::vector<engine::Vector3>& listModelsPosition() const { return _listModelsPosition; }
    const std::vector<engine::Ref<engine::Rigidbody>>& ListRigidbodies() const { return _listRigidbodies; }
    // The object switched on when this set is chosen (its own object unless set).
    engine::GameObject* Root() const;

private:
    std::vector<engine::Ref<engine::GameObject>> _listModels;
    std::vector<engine::Vector3> _listModelsPosition;
    std::vector<engine::Ref<engine::Rigidbody>> _listRigidbodies;
    engine::Ref<engine::GameObject> _root;
};

}  // namespace GameField
