#pragma once
// One cell of the level map: the level number or a lock, the stars earned, a frame for a finished
// level (a golden one with five stars), and a play icon that shows while the cell is selected. The
// selected cell grows to full size and raises its icon group; the others sit at 0.7.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RecyclingListView.h"
#include "ui/scrolls/LevelButtonData.h"

namespace engine {
class Button;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace UI {
class UIStarsScale;
}

namespace UI::Scrolls {

class LevelCellView : public engine::ListViewCell {
public:
    static constexpr float kDeselectedScale = 0.7f;

    // Authored references.
    engine::Ref<engine::RectTransform> _root;
    engine::Ref<engine::Text> _levelNumberText;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::GameObject> _frame;
    engine::Ref<engine::GameObject> _maxStarsFrame;
    engine::Ref<engine::GameObject> _lock;
    engine::Ref<UIStarsScale> _stars;
    std::shared_ptr<engine::Sprite> _defaultStarImage;
    std::shared_ptr<engine::Sprite> _fiveStarImage;
    float _iconScaleDuration = 0.2f;
    engine::Vector2 _iconPositionShift{0.0f, 200.0f};
    engine::Ref<engine::GameObject> _playIcon;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::Graphic> _playIconImg;
    // When set, the play icon fades as a whole (a button face with its icon) through this group.
    engine::Ref<engine::CanvasGroup> _playIconGroup;

    // Where a press goes (the level map starts the level); the cell calls it only while unlocked.
    std::function<void(const LevelButtonData&)> OnLevelPressed;

    void SetData(const LevelButtonData& data);
    void LockUnlock(int64_t currentLevel);
    void SetStars(int64_t amount);
    void Select(bool force);
    void Deselect(bool force);
    void ResetCell();
    // Presses the cell from code; a locked cell does nothing.
    void Click();
    void OnButtonClick();
    // The play button under the medal: only the selected cell shows it, so only it answers.
    void PressPlay();
    void ToggleLock(bool value);
    void ToggleLevelNumber(bool value);

    int64_t LevelIndex() const { return _levelIndex; }
    bool Selected() const { return _selected; }
    bool Unlocked() const { return _unlocked; }
    bool Completed() const { return _completed; }
    const LevelButtonData& Data() const { return _data; }
    float PlayIconAlpha() const;

    void OnDestroy() override;

private:
    void KillTweens();
    void FadePlayIcon(float alpha, float duration);
    void SetPlayIconAlpha(float alpha);

    LevelButtonData _data;
    int64_t _levelIndex = -1;
    bool _selected = false;
    bool _completed = false;
    bool _unlocked = false;
    bool _listenerSet = false;
    engine::TweenHandle _playIconFadeTw;
    engine::SequenceHandle _scaleSeq;
    char _numberBuf[24] = {};
};

}  // namespace UI::Scrolls
