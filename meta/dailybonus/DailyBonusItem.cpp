/*
 * Moves, marks and recycles a single reel card. The reel calls Init after taking it from the pool,
 * Move on each spin frame, Select when it wins and Decommission to hand it back. An active object
 * counts as in use and an inactive one as free, which is what IsAvailable reports. The authored
 * references are checked before use, so an unset one just skips its step.
 */
#include "meta/dailybonus/DailyBonusItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/PoolingExt.h"

namespace DailyBonus {

// The authored scale and background colour are saved on the first call only, before Select can
// alter them, so every later use of the pooled card can return to them.
void DailyBonusItem::Init(engine::Vector2 startPos, std::int64_t reward) {
    if (!_initialized) {
        _initialized = true;
        if (engine::Transform* t = _transform.get()) _initialScale = t->localScale();
        if (engine::Image* bg = _imageBackGround.get()) _initialBackground = bg->color();
    }
    _reward = reward;
    _selected = false;
    SetAnchoredPos(startPos);
    SetRewardText(reward);
    HidePointer();
}

void DailyBonusItem::SetRewardText(std::int64_t reward) {
    if (engine::Text* t = _rewardText.get()) t->SetText("+" + std::to_string(reward));
}

void DailyBonusItem::Move(float value) {
    engine::Vector2 p = AnchoredPos();
    // The limit is tested before the shift, so one step may end below it; the next call then does
    // nothing.
    if (p.y < _minVisiblePos.y) return;
    p.y -= value;
    SetAnchoredPos(p);
}

void DailyBonusItem::ParentTo(engine::Transform* parent) {
    transform()->SetParent(parent, false);
}

void DailyBonusItem::Select() {
    _selected = true;
    if (engine::Transform* t = _transform.get())
        _scaleTw = engine::Tweens::Scale(t, _initialScale * _targetScale, _scaleDuration)
                       .SetEase(engine::Ease::OutBack);
    if (engine::Image* bg = _imageBackGround.get()) bg->SetColor(_colorBackGround);
}

void DailyBonusItem::HidePointer() {
    if (engine::GameObject* p = _pointer.get()) p->SetActive(false);
}

engine::Vector2 DailyBonusItem::AnchoredPos() const {
    if (engine::RectTransform* rt = _rt.get()) return rt->anchoredPosition();
    return {};
}

void DailyBonusItem::SetAnchoredPos(engine::Vector2 pos) {
    if (engine::RectTransform* rt = _rt.get()) rt->SetAnchoredPosition(pos);
}

bool DailyBonusItem::IsVisible() const {
    return gameObject()->activeInHierarchy();
}

bool DailyBonusItem::IsAvailable() const {
    return !gameObject()->activeSelf();
}

void DailyBonusItem::Commission() {
    gameObject()->SetActive(true);
}

// The tween is killed first, or it could go on scaling a card already handed back. The colour is
// restored only after an Init, because until then the saved one is just the white default.
void DailyBonusItem::Decommission() {
    _scaleTw.Kill();
    gameObject()->SetActive(false);
    if (engine::Transform* t = _transform.get()) t->SetLocalScale(_initialScale);
    if (_initialized)
        if (engine::Image* bg = _imageBackGround.get()) bg->SetColor(_initialBackground);
    _selected = false;
    HidePointer();
    Pooling::PoolingExt::ReturnToPool(this);
}

void DailyBonusItem::OnDestroy() {
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace DailyBonus
