/*
 * Runs a star through its life in a match: placed by Init, shown, then either collected by the
 * ball or destroyed, and handed back to its pool. Both endings switch the collider off, play their
 * effect and finish in Decommission through one shared callback. Commission has to come before
 * Init, because it sets the object active and would undo the hiding of a linked star.
 */
#include "match/Star.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "framework/PoolingExt.h"
#include "match/Attacker.h"
#include "match/Ball.h"
#include "match/GameManager.h"

namespace Stars {

using engine::Vector3;

void Star::SetCollider(engine::Collider* collider) {
    _collider = collider;
}

void Star::SetRenderer(engine::Renderer* renderer) {
    _renderer = renderer;
}

void Star::SetDurations(float appear, float collect, float destroyScale, float destroyColor) {
    _appearEffScaleDuration = appear;
    _collectEffScaleDuration = collect;
    _destroyEffScaleDuration = destroyScale;
    _destroyEffColorChangeDuration = destroyColor;
}

engine::Collider* Star::Collider() const {
    return _collider.get();
}

// Fills in only what the template set-up left empty. The callback is built once here and reused by
// both ending effects, so Awake must have run before either of them starts.
void Star::Awake() {
    if (!_collider) _collider = GetComponentInChildren<engine::Collider>(true);
    if (!_renderer) _renderer = GetComponentInChildren<engine::Renderer>(true);
    _decommisionOnComplete = [this] { Decommission(); };
}

Configs::TransformInfo Star::NewTransformInfo() const {
    return {transform()->position(), transform()->rotation()};
}

// Does nothing until Init has obtained a material; until then CurrentColor answers with the
// default colour.
void Star::SetColor(engine::Color color) {
    if (_renderMat) _renderMat->SetColor(color);
}

engine::Color Star::CurrentColor() const {
    return _renderMat ? _renderMat->color() : _defaultColor;
}

void Star::Init(const Configs::TransformInfo& transformInfo, const Stars::StarInfo& starInfo) {
    // Bursts of stars collected close together are made with the level, not in play.
    if (_collectEffect) Pooling::PoolingExt::PrewarmAuto(_collectEffect, kCollectBurstsAtOnce);
    // Done once per star and kept across pool uses. Without a renderer or a shared material it is
    // tried again at the next Init.
    if (!_renderMat) {
        if (auto* r = _renderer.get(); r && r->sharedMaterial()) {
            _renderMat = r->material();
            // A fresh star shows its own colour, as a returned one does after Decommission.
            SetColor(_defaultColor);
        }
    }
    transform()->SetPositionAndRotation(transformInfo.Position, transformInfo.Rotation);
    _transformInfo = transformInfo;
    _starInfo = starInfo;
    // A linked star waits inactive at zero scale until Show grows it. A free star stands at full
    // size at once, with no need of Show.
    if (Footballers::Attacker* attacker = _starInfo.LinkedTo.get()) {
        attacker->LinkStarToZonesCircle(this, _starInfo.LinkedAngle);
        _isLinked = true;
        Hide();
    } else {
        transform()->SetLocalScale(_defaultScale);
        _isLinked = false;
    }
}

void Star::Show() {
    gameObject()->SetActive(true);
    // Multiplied axis by axis: a default scale of (1, 1, 1) with a compensation of (10, 10, 10)
    // grows to (10, 10, 10). The growth starts from the current scale, which Hide leaves at zero.
    const Vector3 target = _isLinked ? Vector3::Scale(_defaultScale, _linkCompensationScale) : _defaultScale;
    _appearEffTw.Kill(false);
    _appearEffTw = engine::Tweens::Scale(transform(), target, _appearEffScaleDuration);
}

void Star::Hide() {
    gameObject()->SetActive(false);
    transform()->SetLocalScale(Vector3::zero());
}

// Ignores colliders that are not a ball, and a ball whose collection is switched off at the
// moment.
void Star::OnTriggerEnter(engine::Collider* other) {
    if (_isCollected) return;
    BallControl::Ball* ball = BallControl::Ball::FromCollider(other);
    if (ball && ball->StarCollectionAllowed) CollectStar();
}

// The flag and the collider change before the manager is told, so another touch cannot count the
// star twice. The check of the flag sits in OnTriggerEnter; a direct caller has to make it itself.
void Star::CollectStar() {
    _isCollected = true;
    if (auto* c = _collider.get()) c->SetEnabled(false);
    // A linked star leaves the ring where it stands.
    transform()->SetParent(nullptr, true);
    if (auto* gm = GM::GameManager::Instance()) gm->StarCollect(this);
    if (_collectEffect) {
        Pooling::PoolingExt::AutoPool<Pooling::IGenericPoolElement>(
            _collectEffect, transform()->position() + _collectEffSpawnShift, engine::Quaternion::identity());
    }
    _collectEffTw.Kill(false);
    _collectEffTw = engine::Tweens::Scale(transform(), Vector3::zero(), _collectEffScaleDuration)
                        .OnComplete(_decommisionOnComplete);
}

// Leaves _isCollected alone, so IsCollected still tells a destroyed star from a collected one.
void Star::DestroyStar() {
    if (auto* c = _collider.get()) c->SetEnabled(false);
    _destroyEffSeq.Kill(false);
    auto colorTween =
        engine::Tweens::To([this] { return CurrentColor(); }, [this](engine::Color c) { SetColor(c); },
                           _destroyEffColor, _destroyEffColorChangeDuration)
            .SetTarget(this);
    // Colour and scale run side by side and the callback waits for the longer: with 0.5 s and 1 s
    // the star is decommissioned just after 1 s.
    _destroyEffSeq = engine::Tweens::Sequence()
                         .Append(colorTween)
                         .Join(engine::Tweens::Scale(transform(), Vector3::zero(), _destroyEffScaleDuration))
                         .AppendInterval(0.0001f)
                         .AppendCallback(_decommisionOnComplete);
}

void Star::StopEffects() {
    _destroyEffSeq.Kill(false);
    _collectEffTw.Kill(false);
    _appearEffTw.Kill(false);
}

// Effects of an earlier use are stopped first, as their completion would decommission the star in
// its new use.
void Star::Commission() {
    _commissioned = true;
    StopEffects();
    if (auto* c = _collider.get()) c->SetEnabled(true);
    _isCollected = false;
    gameObject()->SetActive(true);
}

// The flag makes a second call harmless, so a star is returned to the pool once per use. Scale and
// colour are put back because the effects leave them at zero and at the destroy colour.
void Star::Decommission() {
    if (!_commissioned) return;
    _commissioned = false;
    _isLinked = false;
    StopEffects();
    gameObject()->SetActive(false);
    transform()->SetLocalScale(_defaultScale);
    SetColor(_defaultColor);
    Pooling::PoolingExt::ReturnToPool(this);
}

// The tweens call back into this object and the pool refers to it, so both must let go before it
// disappears.
void Star::OnDestroy() {
    StopEffects();
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace Stars
