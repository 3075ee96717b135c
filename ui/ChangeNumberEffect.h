#pragma once
// A number label that counts towards each new value instead of jumping, with an optional pulse of
// its scale and a colour highlight. Counts may overlap: each adds exactly its own share. The value
// is kept in double so that large balances count with every digit right.
#include <cstdint>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace UI {

class ChangeNumberEffect : public engine::Component {
public:
    // Authored values.
    float _duration = 2.0f;
    bool _useScaleEffect = false;
    engine::Ref<engine::Transform> _scaleTr;
    float _scaleUpDuration = 0.1f;
    float _scaleDownDuration = 0.2f;
    float _scaleFactor = 1.3f;
    float _highlightDuration = 0.1f;
    float _highlightBackDuration = 0.2f;
    engine::Color _highlightColor = engine::Color(1, 0, 0, 1);
    // Counting profile over normalized time; without keys the count is linear.
    engine::AnimationCurve effectCurve;
    bool useUnscaledTime = true;
    engine::Ref<engine::Text> textMesh;

    // Shows `value` at once and stops every count in flight, so none adds its rest on top later.
    void Init(int64_t value);
    void PlayNumberEffect(int64_t target, bool highlight) { PlayNumberEffect(target, _duration, highlight); }
    void PlayNumberEffect(int64_t target, float duration, bool highlight);

    int64_t ExactValue() const { return _exactValue; }
    double NumberValue() const { return _numberValue; }
    // The integer on screen.
    int64_t ShownValue() const { return _prevNumberValueInt; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Count(double addition, float duration, bool highlight);
    double Curve(float t) const;
    // Shows `value`; true when the number on screen changed.
    bool Show(double value);
    void RestoreLook();
    static float Envelope(float timer, float duration, float up, float down);

    double _numberValue = 0.0;
    int64_t _exactValue = 0;
    engine::Vector3 _initialScale = engine::Vector3::one();
    engine::Color _initialColor = engine::Color::white();
    int64_t _prevNumberValueInt = INT64_MIN;
    bool _captured = false;
};

}  // namespace UI
