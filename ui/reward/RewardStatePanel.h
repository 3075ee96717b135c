#pragma once
// The three looks of the reward panel: locked, unlocked before, unlocked now. The locked and the
// unlocked-now panels slide their arrow and right side out and in.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class RectTransform;
}

namespace UI::Game {

enum class RewardState { Locked = 0, UnlockedPreviously = 1, UnlockedNow = 2 };

class RewardStatePanel : public engine::Component {
public:
    virtual void Activate(bool value, RewardState state);
};

class RewardUnlockedPreviouslyPanel : public RewardStatePanel {};

// A panel with an arrow and a right side that slide by their shifts.
class RewardShiftPanel : public RewardStatePanel {
public:
    engine::Vector2 _arrowShift{-400.0f, 0.0f};
    engine::Vector2 _rightSideShift{400.0f, 0.0f};
    engine::Ref<engine::RectTransform> _arrow;
    engine::Ref<engine::RectTransform> _rightSide;

    // Records where the arrow and the right side sit; call once the layout is built.
    void Capture();
    // Progress 0: moved out by the shifts; 1: at the captured positions.
    engine::SequenceHandle LaunchShiftEffect(float toProgress, float duration, engine::Ease ease);

    void Awake() override { Capture(); }

protected:
    void PlaceAt(float progress);

    engine::Vector2 _initArrowPos;
    engine::Vector2 _initRightSidePos;
};

class RewardLockedPanel : public RewardShiftPanel {
public:
    void Activate(bool value, RewardState state) override;
};

class RewardUnlockedNowPanel : public RewardShiftPanel {
public:
    void Activate(bool value, RewardState state) override;
};

}  // namespace UI::Game
