#pragma once
// The daily bonus reel: five coin cards, one per configured amount in random order, stacked in a
// clipped vertical reel. The spin button sends the reel down at a random speed that decays at a
// random rate; when it stops, the card nearest the centre line is pulled onto it and its coins are
// paid. Closing, with or without a spin, uses the bonus up for this period.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "framework/IUpdatable.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Template;
class Text;
class Transform;
}  // namespace engine
namespace RuntimeSettings {
class GameSettings;
}
namespace UI {
class UIBurst;
}

namespace DailyBonus {

class DailyBonusItem;

class DailyBonusUI : public engine::Component, public UpdateSystem::IUpdatable {
public:
    // The number of slot amounts the settings hold; the reel never has more cards.
    static constexpr int kSlotCount = 5;

    // Authored values.
    float _fadeDuration = 0.25f;
    float _zPos = 10.0f;
    float _startPosition = 0.0f;
    float _distanceBetweenItem = -350.0f;
    int _itemAmount = 5;
    float _minSpinPower = 1000.0f;
    float _maxSpinPower = 2000.0f;
    float _minDeltaSpinPower = 25.0f;
    float _maxDeltaSpinPower = 50.0f;
    engine::Vector2 _centerPosition{};
    float _approximatlyLimit = 20.0f;
    engine::Vector3 _pointerMinScale{0.7f, 0.7f, 0.7f};
    engine::Vector3 _pointerMaxScale{1.0f, 1.0f, 1.0f};
    float _pointerScaleDuration = 0.15f;
    engine::AnimationCurve _pointerScaleEase;
    float _spinButtonScaleDuration = 0.3f;
    engine::Ease _spinButtonScaleEase = engine::Ease::Linear;
    engine::Ref<engine::CanvasGroup> _root;
    const engine::Template* _dailyBonusItemTemplate = nullptr;
    engine::Ref<engine::Button> _closeBtn;
    engine::Ref<engine::Button> _spinBtn;
    engine::Ref<engine::Transform> _spinTrm;
    engine::Ref<engine::GameObject> _spinGO;
    engine::Ref<engine::Text> _spinBtnText;
    engine::Ref<engine::RectTransform> _parent;
    std::vector<engine::Ref<engine::Transform>> _pointersRTr;
    engine::Ref<UI::UIBurst> _visualEffect;

    static bool IsVisible();

    void Init();
    void Show();
    void Hide();
    void Close();
    void Spin();
    void Reset();
    bool HasItemInCenter() const;
    void SpinFinish();

    void OnSystemUpdate(float deltaTime) override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For tests and the screens.
    const std::vector<engine::Ref<DailyBonusItem>>& Items() const { return _dailyBonusItems; }
    DailyBonusItem* SelectedItem() const { return _selectedItem.get(); }
    bool Spinning() const { return _spinning; }
    bool Settling() const { return _settle.IsActive(); }
    float SpinPower() const { return _spinPower; }

private:
    void StopSpinUpdates();
    void SetSpinButton(bool collect);
    void ReplaceSpinListener(std::function<void()> action);

    // The reel's own draws, seeded from the clock at each opening: the level's seeded stream (the
    // same for every player) must not decide the prize.
    engine::RandomSource _random;
    std::uint64_t _opened = 0;
    float _spinPower = 0.0f;
    float _thisFrameShift = 0.0f;
    std::vector<engine::Ref<DailyBonusItem>> _dailyBonusItems;
    std::vector<std::int64_t> _rewardList;
    engine::Ref<DailyBonusItem> _selectedItem;
    RuntimeSettings::GameSettings* _gameSettings = nullptr;
    int _currIndex = 0;
    int _prevIndex = 0;
    int _count = 0;
    std::function<void()> _rootFadeIn;
    std::function<void()> _rootFadeOut;
    bool _shouldSetTimeStampOnClose = false;
    bool _spinning = false;
    engine::TweenHandle _fade;
    engine::TweenHandle _spinBtnTw;
    engine::TweenHandle _settle;
    std::vector<engine::TweenHandle> _pointerTws;
};

}  // namespace DailyBonus
