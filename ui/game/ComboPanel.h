#pragma once
// The combo caption and number: pops in on the first pass of a combo, bumps on each further one,
// reddens as the combo's timer runs out, and flies up and away when the combo ends.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace UI::Game {

struct ComboPanelEffectParameters {
    float IncrementEffectScaleUpDuration = 0.3f;
    float IncrementEffectScaleDownDuration = 0.5f;
    engine::Vector3 IncrementEffectTargetScale{1.3f, 1.3f, 1.3f};
    engine::Color IncrementEffectTargetColor = engine::Color::red();
    float FinishComboTimerEffectDuration = 0.3f;
    float FinishEffectDuration = 0.3f;
    engine::Vector2 FinishEffectShift{0.0f, 40.0f};
};

class ComboPanel : public engine::Component {
public:
    ComboPanelEffectParameters _comboPanelEffectParameters;

    void SetParts(engine::GameObject* comboRoot, engine::Text* comboText, engine::Text* comboValueText,
                  engine::RectTransform* animatedGroup);

    void Init();
    void ResetToInitial();
    void StartCombo();
    void IncrementCombo(int comboNumber);
    void FinishCombo();
    void ChangeComboTimer(float progress);
    void LaunchFinishTimerEffect();
    void FinishComboTimer() { LaunchFinishTimerEffect(); }
    void LaunchShowEffect();
    void LaunchIncrementEffect();
    engine::TweenHandle LaunchFinishEffect();

    bool IsShown() const;
    const engine::Text* ValueText() const { return _comboValueText.get(); }

private:
    void Kill();
    void SetTextColors(engine::Color caption, engine::Color value);

    engine::Ref<engine::GameObject> _comboRoot;
    engine::Ref<engine::Text> _comboText;
    engine::Ref<engine::Text> _comboValueText;
    engine::Ref<engine::RectTransform> _comboRt;
    engine::Color _initialComboTextColor = engine::Color::white();
    engine::Color _initialComboValueTextColor = engine::Color::white();
    engine::Vector2 _initialComboAnchPos;
    engine::TweenHandle _seq;
    engine::TweenHandle _colorTween;
};

}  // namespace UI::Game
