#pragma once
// A second label under a label, one step behind it, that always says the same.
#include "engine/core/Object.h"
#include "framework/ILateUpdatable.h"
#include "framework/UpdatableComponent.h"

namespace engine {
class Text;
}

namespace UI {

class ShadowText : public UpdateSystem::UpdatableComponent, public UpdateSystem::ILateUpdatable {
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Text> _tmpText;

    void SetText();
    void OnSystemLateUpdate(float deltaTime) override { SetText(); }
};

}  // namespace UI
