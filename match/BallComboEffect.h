/*
 * Holds the parts of the glow, its full-strength colour and its last applied progress. The setters
 * only store their values; they show at the next ApplyEffect, which the combo handlers call and
 * which can also be called directly.
 */
#pragma once
// The ball's glow during a combo: particles and a colour that fade as the aiming time runs out.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace BallControl {

// Pairs a particle system with its emission rate at full progress. An entry whose system is null
// is skipped when the effect is applied.
class BallComboEffectEntry {
public:
    BallComboEffectEntry() = default;
    BallComboEffectEntry(engine::ParticleSystem* particleSystem, int particlesRateOverTimeMax);
    engine::ParticleSystem* ParticleSystem() const { return _particleSystem.get(); }
    int ParticlesRateOverTimeMax() const { return _particlesRateOverTimeMax; }

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    int _particlesRateOverTimeMax = 100;
};

class BallComboEffect : public engine::Component {
public:
    void AddEffect(engine::ParticleSystem* particleSystem, int particlesRateOverTimeMax = 100);
    // Needed before the component is enabled: the material is taken from the renderer then, and
    // once taken it is not replaced by setting another renderer.
    void SetBallRenderer(engine::Renderer* renderer) { _ballRenderer = renderer; }
    void SetComboStartEffect(engine::ParticleSystem* effect) { _comboStartEffect = effect; }
    void SetBallEffectColorMax(engine::Color color) { _ballEffectColorMax = color; }

    void ApplyEffect(float progress);
    void PlayStartComboEffect();
    bool ComboIsRunning() const { return _comboIsRunning; }
    float Progress() const { return _progress; }
    engine::Color CurrentColor() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<BallComboEffectEntry> _effects;
    engine::Ref<engine::Renderer> _ballRenderer;
    engine::Color _ballEffectColorMax = engine::Color::red();
    engine::Ref<engine::ParticleSystem> _comboStartEffect;
    bool _comboIsRunning = false;
    std::shared_ptr<engine::Material> _material;
    float _progress = 0.0f;
    // Updated even when there is no material, so CurrentColor still follows the progress.
    engine::Color _color = engine::Color::white();
    // While enabled.
    engine::ScopedConnection _subIncremented, _subFinished, _subTimer;
};

}  // namespace BallControl
