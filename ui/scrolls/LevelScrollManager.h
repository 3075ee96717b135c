#pragma once
// The level map: a horizontal strip of level cells on a recycling list. The cell nearest the
// screen's centre is selected; when the strip comes to rest it snaps that cell to the centre; the
// strip cannot be scrolled past the current (first unfinished) level; an unlocked cell starts its
// level. On returning to the menu the strip jumps to the level last played or to the current one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RecyclingListView.h"
#include "framework/ILateUpdatable.h"
#include "framework/Subscription.h"
#include "ui/LevelMapSlot.h"
#include "ui/scrolls/LevelButtonData.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace UI::Scrolls {

class LevelCellView;

class LevelScrollManager : public LevelMapSlot,
                           public engine::IListViewDataSource,
                           public UpdateSystem::ILateUpdatable {
public:
    static constexpr int64_t kNoScrollTarget = INT64_MIN;

    // Authored values.
    const engine::Template* _levelButtonCellTemplate = nullptr;
    float _fillSpacePercentage = 0.4f;
    float _levelCellWidth = 50.0f;
    engine::Ref<engine::RecyclingListView> _scroller;
    float _scrollSpeed = 0.2f;
    float _velocitySnapThreshold = 200.0f;

    // Where a pressed cell's level goes; the interface manager's LevelButtonClicked by default.
    std::function<void(LevelPtr, int64_t)> OnLevelButtonClicked;

    void SetData(const std::vector<LevelPtr>& levelConfigs) override;
    // Back on the main menu: the level last played, or the current one.
    void OnMainMenuShown() override { JumpToLastOrPreferred(); }
    void JumpTo(int64_t levelIndex);
    void JumpToLastOrPreferred();
    void SnapToCell(LevelCellView* cell, bool forceTransform);
    void ClickCurrentCell();
    void StopScroll();
    void AllowJump(bool value) { _jumpAllowed = value; }

    LevelCellView* CurrentCell() const;
    LevelCellView* NearestLevelCell() const;
    float XRestriction() const { return _xRestriction; }
    engine::RectTransform* Content() const { return _contentRt.get(); }
    const std::vector<LevelButtonData>& Data() const { return _data; }
    engine::RecyclingListView* Scroller() const { return _scroller.get(); }
    bool Dragging() const { return _dragging; }

    // The list's data source.
    int GetNumberOfCells(engine::RecyclingListView& view) override;
    float GetCellViewSize(engine::RecyclingListView& view, int dataIndex) override;
    engine::ListViewCell* GetCellView(engine::RecyclingListView& view, int dataIndex) override;

    void OnSystemLateUpdate(float deltaTime) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts or stops the late updates (the map only works while the menu shows).
    void SetLateUpdates(bool on);

private:
    void DoInternalInit();
    void RefreshScrollLimit();
    void OnBeginDrag();
    void OnEndDrag();
    void OnCellPressed(const LevelButtonData& data);
    void SubscribeToProgress();
    LevelCellView* CellShowing(int64_t levelIndex) const;

    std::vector<LevelButtonData> _data;
    std::vector<std::string> _buttonNames;
    engine::Ref<LevelCellView> _currentCell;
    engine::Ref<LevelCellView> _nearestLevelCell;
    int64_t _tickedLevel = -1;  // the level last at the centre, for the scroll tick
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Transform> _canvasTrm;
    engine::Ref<engine::RectTransform> _contentRt;
    float _xRestriction = 0.0f;
    bool _dragging = false;
    engine::TweenHandle _moveTw;
    bool _jumpAllowed = true;
    int _jumpingFrameSkipCount = 2;
    bool _internalInit = false;
    bool _lateOn = false;
    bool _wantLate = true;  // false while a level is played
    engine::ScopedConnection _beginDragListener, _endDragListener;
    SignalsFramework::Subscription _currentLevelSub;
    std::vector<SignalsFramework::Subscription> _starsSubs;
    SignalsFramework::Subscription _stateSub;
};

}  // namespace UI::Scrolls
