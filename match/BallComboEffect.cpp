/*
 * Turns one progress value, 0 for no glow and 1 for full, into particle rates and a ball tint.
 * OnEnable starts from 0 and subscribes to the combo manager: an increment lights the glow fully,
 * the running timer fades it and the end of the combo puts it out. OnDisable drops the
 * subscriptions, whose handlers use this object.
 */
#include "match/BallComboEffect.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/ComboManager.h"
#include "match/GameManager.h"

namespace BallControl {

BallComboEffectEntry::BallComboEffectEntry(engine::ParticleSystem* particleSystem,
                                           int particlesRateOverTimeMax)
    : _particleSystem(particleSystem), _particlesRateOverTimeMax(particlesRateOverTimeMax) {}

void BallComboEffect::AddEffect(engine::ParticleSystem* particleSystem, int particlesRateOverTimeMax) {
    _effects.emplace_back(particleSystem, particlesRateOverTimeMax);
}

engine::Color BallComboEffect::CurrentColor() const {
    return _color;
}

void BallComboEffect::OnEnable() {
    // Fetched once and kept for later enables.
    if (!_material)
        if (engine::Renderer* r = _ballRenderer.get()) _material = r->material();
    ApplyEffect(0.0f);
    GM::GameManager* gm = GM::GameManager::Instance();
    Combo::ComboManager* combo = gm ? gm->ComboManager() : nullptr;
    // Without a manager the glow stays at 0.
    if (!combo) return;
    _subIncremented = combo->ComboIncremented.Add([this](int n) {
        PlayStartComboEffect();
        if (n > 0) {
            _comboIsRunning = true;
            ApplyEffect(1.0f);
        }
    });
    _subFinished = combo->ComboFinished.Add([this](int) {
        _comboIsRunning = false;
        ApplyEffect(0.0f);
    });
    _subTimer = combo->ComboTimerRunning.Add([this](float p) {
        // The timer reports the used share of the aiming time, so 0.25 leaves a glow of 0.75. The
        // flag ignores timer reports outside a combo.
        if (_comboIsRunning) ApplyEffect(1.0f - p);
    });
}

void BallComboEffect::OnDisable() {
    _subIncremented.Disconnect();
    _subFinished.Disconnect();
    _subTimer.Disconnect();
}

void BallComboEffect::PlayStartComboEffect() {
    if (engine::ParticleSystem* ps = _comboStartEffect.get()) ps->Play();
}

void BallComboEffect::ApplyEffect(float progress) {
    _progress = progress;
    for (const BallComboEffectEntry& entry : _effects) {
        if (engine::ParticleSystem* ps = entry.ParticleSystem())
            ps->emission.rateOverTime =
                static_cast<int>(progress * static_cast<float>(entry.ParticlesRateOverTimeMax()) + 0.5f);
    }
    _color = engine::Color::Lerp(engine::Color::white(), _ballEffectColorMax, progress);
    if (_material) _material->SetColor(_color);
}

}  // namespace BallControl
