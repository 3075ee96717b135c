#pragma once
// One card of the daily bonus reel: an amount of coins on a rounded card. Taken from a pool when the
// reel is made and handed back when it closes.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "framework/PooledComponent.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace DailyBonus {

class DailyBonusItem : public Pooling::PooledComponent {
public:
    // Authored values. A card moves only while its y is at least this y.
    engine::Vector2 _minVisiblePos{0.0f, -100000.0f};
    float _targetScale = 0.8f;
    float _scaleDuration = 0.15f;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::Image> _imageBackGround;
    engine::Color _colorBackGround = engine::Color::white();
    engine::Ref<engine::GameObject> _pointer;

    void Init(engine::Vector2 startPos, std::int64_t reward);
    void SetRewardText(std::int64_t reward);
    void Move(float value);
    void ParentTo(engine::Transform* parent);
    void Select();
    void HidePointer();

    std::int64_t Reward() const { return _reward; }
    bool Selected() const { return _selected; }
    engine::RectTransform* RT() const { return _rt.get(); }
    engine::Vector2 AnchoredPos() const;
    void SetAnchoredPos(engine::Vector2 pos);
    bool IsVisible() const;

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    std::int64_t _reward = 0;
    engine::Vector3 _initialScale = engine::Vector3::one();
    engine::Color _initialBackground = engine::Color::white();
    bool _initialized = false;
    bool _selected = false;
    engine::TweenHandle _scaleTw;
};

}  // namespace DailyBonus
