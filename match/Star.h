/*
 * Keeps a star's look and effect timings, which outlast each pool use, beside the state of the
 * current use: its placement, its link and its flags. The template setters come first, then
 * Commission, Init and, for a linked star, Show for every use.
 */
#pragma once
// A collectible on the pitch, standing free or riding on an attacker's ring. The ball collects it by
// touching it; a linked star vanishes uncollected when its receiver's stage is won without it.
#include <functional>
#include <memory>

#include "content/StarInfo.h"
#include "content/TransformInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/tween/TweenHandle.h"
#include "framework/PooledComponent.h"

namespace engine {
class Collider;
class Material;
class Renderer;
}  // namespace engine

namespace Stars {

// Once created the object is reused, so whatever one use changes has to be restored in
// Decommission, Commission or Init.
class Star : public Pooling::PooledComponent {
public:
    // Template set-up.
    void SetCollider(engine::Collider* collider);
    void SetRenderer(engine::Renderer* renderer);
    // The template is not owned and must outlive the star; null means no burst.
    void SetCollectEffectTemplate(const engine::Template* effect) { _collectEffect = effect; }
    // Stored only: a star already on show keeps its colour until it is decommissioned.
    void SetDefaultColor(engine::Color color) { _defaultColor = color; }
    void SetDefaultScale(engine::Vector3 scale) { _defaultScale = scale; }
    // All in seconds.
    void SetDurations(float appear, float collect, float destroyScale, float destroyColor);
    void SetDestroyColor(engine::Color color) { _destroyEffColor = color; }
    void SetLinkCompensationScale(engine::Vector3 scale) { _linkCompensationScale = scale; }

    // Call once per use, on a commissioned star.
    void Init(const Configs::TransformInfo& transformInfo, const Stars::StarInfo& starInfo);
    void Show();
    void Hide();
    void CollectStar();
    void DestroyStar();
    void StopEffects();

    // The pose given to Init, whereas NewTransformInfo reads where the star is now.
    const Configs::TransformInfo& TransformInfo() const { return _transformInfo; }
    const Stars::StarInfo& StarInfo() const { return _starInfo; }
    Configs::TransformInfo NewTransformInfo() const;
    // Stays true after the return to the pool, until the next Commission.
    bool IsCollected() const { return _isCollected; }
    // Still true while a linked star plays its collect effect; Decommission clears it.
    bool IsLinked() const { return _isLinked; }
    bool IsCommissioned() const { return _commissioned; }
    engine::Vector3 DefaultScale() const { return _defaultScale; }
    engine::Collider* Collider() const;

    // Pool element.
    bool IsAvailable() const override { return !gameObject()->activeSelf(); }
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void SetColor(engine::Color color);
    engine::Color CurrentColor() const;

    Stars::StarInfo _starInfo;
    Configs::TransformInfo _transformInfo;
    float _appearEffScaleDuration = 1.0f;
    float _collectEffScaleDuration = 1.0f;
    // Added to the star's world position, whatever its rotation.
    engine::Vector3 _collectEffSpawnShift{0.0f, 2.0f, 0.0f};
    float _destroyEffScaleDuration = 1.0f;
    // Shorter than the shrink by default, so the new colour is reached while the star can still be
    // seen.
    float _destroyEffColorChangeDuration = 0.5f;
    engine::Color _destroyEffColor = engine::Color::grey();
    engine::Color _defaultColor = engine::Color::yellow();
    engine::Vector3 _defaultScale = engine::Vector3::one();
    engine::Vector3 _linkCompensationScale{10.0f, 10.0f, 10.0f};
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Renderer> _renderer;
    // A level's five stars, and the five of the level just left whose bursts may still be playing.
    static constexpr int kCollectBurstsAtOnce = 10;
    const engine::Template* _collectEffect = nullptr;
    std::function<void()> _decommisionOnComplete;
    // Null until the first Init that finds a renderer with a shared material.
    std::shared_ptr<engine::Material> _renderMat;
    bool _isLinked = false, _isCollected = false, _commissioned = false;
    // Kept so that StopEffects can cancel effects still running.
    engine::SequenceHandle _destroyEffSeq;
    engine::TweenHandle _collectEffTw, _appearEffTw;
};

}  // namespace Stars
