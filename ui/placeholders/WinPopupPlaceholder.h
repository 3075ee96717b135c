#pragma once
// A simple win popup until the reward popup arrives: the level, its stars, the reward, and next,
// retry and home.
#include "engine/tween/TweenHandle.h"
#include "ui/RewardPopupSlot.h"

namespace engine {
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine

namespace UI::Game {

class WinPopupPlaceholder : public RewardPopupSlot {
public:
    static WinPopupPlaceholder* Build(engine::Transform* parent);

    void SetData(const GM::LevelCompleteData& data) override;
    void Show() override;
    void Hide() override;
    bool IsShowing() const override { return _showing; }

    void OnNextBtn();
    void OnRetryBtn();
    void OnMenuBtn();

private:
    bool TakeAction();

    GM::LevelCompleteData _data;
    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _stars;
    engine::Ref<engine::Text> _reward;
    engine::Ref<engine::Text> _score;
    engine::TweenHandle _fade;
    bool _showing = false;
    bool _acted = false;
};

}  // namespace UI::Game
