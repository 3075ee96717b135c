#pragma once
// The arrow under the passer or shooter: marks who is about to play and blinks when he is ready.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace UI {

class FootballerArrow : public engine::Component {
public:
    // Template set-up.
    void SetUseBlink(bool value) { _useBlink = value; }
    void SetTargetBlinkColor(engine::Color color) { _targetBlinkColor = color; }
    void SetBlinkDurations(float in, float out) {
        _blinkInDuration = in;
        _blinkOutDuration = out;
    }
    void SetRenderer(engine::Renderer* renderer);

    void Show();
    void Hide();
    void Blink();
    // Writes the material's colour only when it changes.
    void SetMaterialBlinkColor(engine::Color color);

    bool IsBlinking() const;
    engine::Color InitialBlinkColor() const { return _initialBlinkColor; }
    engine::Color CurrentBlinkColor() const { return _currBlinkColor; }
    const std::shared_ptr<engine::Material>& Material() const { return _mat; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetUpMaterial();
    void StopBlink();
    engine::Routine BlinkRoutine();

    bool _useBlink = true;
    engine::Color _targetBlinkColor = engine::Color::white();
    float _blinkInDuration = 0.1f;
    float _blinkOutDuration = 0.1f;
    engine::Ref<engine::Renderer> _rend;
    engine::Color _initialBlinkColor = engine::Color::white();
    std::shared_ptr<engine::Material> _mat;
    engine::Color _currBlinkColor = engine::Color::white();
    engine::RoutineHandle _blinkCoroutine;
};

}  // namespace UI
