/*
 * Feeds the level list to a recycling strip and keeps one level centred and selected. SetData
 * stores the levels, subscribes to progress, reloads the list and jumps to the level to show. From
 * then on a late update, running only while no game is on and the component is enabled, holds the
 * strip within reach, picks the cell nearest the centre, snaps it into place and selects it. Drags
 * suspend the snapping. A press is passed on to the owner's callback or the bridge and decides
 * where the next jump lands.
 */
#include "ui/scrolls/LevelScrollManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/UpdateManager.h"
#include "pitch/SoundCues.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileUtility.h"
#include "ui/UIBridge.h"
#include "ui/scrolls/LevelCellView.h"

namespace UI::Scrolls {

using engine::Mathf;
using engine::Vector2;
using PlayerControl::PlayerProfile;

namespace {
constexpr int64_t kLevelCap = 100000;
}

// Runs once, from the first SetData, since the margins and drag listeners belong to the list and
// not to its data.
void LevelScrollManager::DoInternalInit() {
    _internalInit = true;
    _canvas = GetComponentInParent<engine::Canvas>();
    if (auto* c = _canvas.get()) {
        if (auto* root = c->rootCanvas()) _canvas = root;
        _canvasTrm = _canvas->transform();
    }
    if (!_scroller) _scroller = GetComponent<engine::RecyclingListView>();
    auto* list = _scroller.get();
    if (!list) return;
    // The strip's own width: on a wide window the menu is a column narrower than the canvas.
    float canvasWidth = _canvas ? _canvas->rectTransform()->rect().width : 1080.0f;
    if (auto* rt = list->GetComponent<engine::RectTransform>(); rt && rt->rect().width > 0.0f)
        canvasWidth = rt->rect().width;
    // The share is taken of the measured width and cut to a whole unit: a share of 0.25 on a strip
    // 1080 wide gives 270 on each side.
    const float margin = std::trunc(_fillSpacePercentage * canvasWidth);
    list->SetLeftMargin(margin);
    list->SetRightMargin(margin);
    list->SetDataSource(this);
    if (auto* s = list->scrollRect()) {
        _contentRt = s->content();
        _beginDragListener = s->onBeginDrag.AddListener([this](engine::PointerEventData&) { OnBeginDrag(); });
        _endDragListener = s->onEndDrag.AddListener([this](engine::PointerEventData&) { OnEndDrag(); });
    }
    Bridge::FollowGameState(this, [this](bool inGame) {
        _wantLate = !inGame;
        // The wish is kept apart from the actual state, so a change that arrives while the
        // component is disabled takes effect in OnEnable.
        SetLateUpdates(_wantLate && isActiveAndEnabled());
    });
}

// The order matters: the subscriptions walk _data, the list asks for its cells from _data, and the
// jump needs both the new data and a loaded list.
void LevelScrollManager::SetData(const std::vector<LevelPtr>& levelConfigs) {
    if (!_internalInit) DoInternalInit();
    _data.clear();
    _data.reserve(levelConfigs.size());
    _buttonNames.clear();
    for (size_t i = 0; i < levelConfigs.size(); ++i) {
        _data.push_back({static_cast<int64_t>(i), levelConfigs[i]});
        // Names are built once here, so a cell re-filled while scrolling needs no new string.
        _buttonNames.push_back("LevelButton_" + std::to_string(i + 1));
    }
    SubscribeToProgress();
    if (auto* list = _scroller.get()) list->ReloadData();
    RefreshScrollLimit();
    JumpToLastOrPreferred();
}

// Once per level list: a cell re-filled while scrolling then subscribes to nothing.
void LevelScrollManager::SubscribeToProgress() {
    // The old subscriptions carry indices of the previous list and would otherwise refresh cells
    // alongside the new ones.
    _currentLevelSub.Dispose();
    for (auto& s : _starsSubs)
        s.Dispose();
    _starsSubs.clear();
    _currentLevelSub =
        PlayerProfile::GetLongPropertySignal("CurrentLevel").Subscribe([this](const int64_t& level) {
            // Only cells in use need this; a recycled one reads the progress again in SetData when
            // it is next filled.
            if (auto* list = _scroller.get()) {
                for (auto& c : list->activeCellViews())
                    if (auto* cell = static_cast<LevelCellView*>(c.get())) cell->LockUnlock(level);
            }
        });
    _starsSubs.reserve(_data.size());
    for (const auto& d : _data) {
        const int64_t index = d.LevelIndex;
        _starsSubs.push_back(PlayerProfile::GetLongPropertySignal(
                                 PlayerControl::PlayerProfileUtility::CachedStarsPerLevel(index))
                                 .Subscribe([this, index](const int64_t& stars) {
                                     // A level scrolled out of view has no cell, and its stars are
                                     // read when it gets one.
                                     if (auto* cell = CellShowing(index)) cell->SetStars(stars);
                                 }));
    }
}

LevelCellView* LevelScrollManager::CellShowing(int64_t levelIndex) const {
    auto* list = _scroller.get();
    // The list counts in int, so an index beyond that range is turned away before the cast can
    // change it.
    if (!list || levelIndex < 0 || levelIndex > INT32_MAX) return nullptr;
    return static_cast<LevelCellView*>(list->GetCellViewAtDataIndex(static_cast<int>(levelIndex)));
}

int LevelScrollManager::GetNumberOfCells(engine::RecyclingListView&) {
    return static_cast<int>(_data.size());
}

float LevelScrollManager::GetCellViewSize(engine::RecyclingListView&, int) {
    return _levelCellWidth;
}

engine::ListViewCell* LevelScrollManager::GetCellView(engine::RecyclingListView& view, int dataIndex) {
    if (!_levelButtonCellTemplate) return nullptr;
    auto* cell = static_cast<LevelCellView*>(view.GetCellView(*_levelButtonCellTemplate));
    if (!cell) return nullptr;
    // Set once per cell: the cell passes its present data with the press, so the handler stays
    // right after the cell is reused.
    if (!cell->OnLevelPressed) cell->OnLevelPressed = [this](const LevelButtonData& d) { OnCellPressed(d); };
    const auto& data = _data[static_cast<size_t>(dataIndex)];
    cell->SetData(data);
    // The cell may come back from recycling still raised and marked as selected. It starts small
    // here, and the late update selects it again if it is nearest the centre.
    cell->ResetCell();
    if (auto* b = cell->_btn.get()) b->gameObject()->SetName(_buttonNames[static_cast<size_t>(dataIndex)]);
    return cell;
}

void LevelScrollManager::OnCellPressed(const LevelButtonData& data) {
    if (OnLevelButtonClicked)
        OnLevelButtonClicked(data.LevelConfig, data.LevelIndex);
    else
        Bridge::LevelButtonClicked(data.LevelConfig, data.LevelIndex);
    // An older level is remembered so the map returns to it, while the current one is stored as no
    // target, so the next jump follows the profile. With current level 7, pressing 3 brings the
    // map back to 3; pressing 7 and winning, which makes the current level 8, brings it to 8.
    _scrollToLevel =
        data.LevelIndex == PlayerProfile::GetLongValue("CurrentLevel") ? kNoScrollTarget : data.LevelIndex;
    PlayerProfile::AddValue("count_games", 1);
}

// The content moves left, so the limit is negative. With cells 300 wide, spacing 24, twenty levels
// and current level 7, it is -(24 + 7 * 324) = -2292. JumpTo places level 7 at -2268, so one
// spacing of slack remains beyond it.
void LevelScrollManager::RefreshScrollLimit() {
    if (_data.empty()) return;
    int64_t n = std::min<int64_t>(PlayerProfile::GetLongValue("CurrentLevel"), kLevelCap);
    // Once all levels are finished the current level can equal or pass the list's size, so the
    // count is held between 0 and that size.
    n = std::max<int64_t>(std::min<int64_t>(n, static_cast<int64_t>(_data.size())), 0);
    const float spacing = _scroller ? _scroller->spacing() : 0.0f;
    _xRestriction = -(spacing + static_cast<float>(n) * (_levelCellWidth + spacing));
}

// The steps build on each other: the position is limited before cells are measured, the nearest
// cell is found before snapping, and selection comes last.
void LevelScrollManager::OnSystemLateUpdate(float) {
    // JumpTo sets this to 1, so one pass goes by before cells are measured again.
    if (_jumpingFrameSkipCount > 0) {
        --_jumpingFrameSkipCount;
        return;
    }
    auto* list = _scroller.get();
    auto* content = _contentRt.get();
    if (!list || !content) return;
    RefreshScrollLimit();
    // Past the current level is out of reach. (Only leftwards: a pull to the right at the start of
    // the strip springs back by itself.)
    if (!_data.empty() && content->anchoredPosition().x < _xRestriction) {
        content->SetAnchoredPosition({_xRestriction, 0.0f});
        // Without this the remaining speed would push the strip past the limit again on the next
        // frame.
        StopScroll();
        list->ScrollValueChanged(list->scrollRect()->normalizedPosition());
    }
    // This is still the previous pass's choice. When the centre moves to another cell, the new one
    // is selected below and the old one is let go a pass later.
    LevelCellView* current = _currentCell.get();
    for (auto& c : list->activeCellViews())
        if (auto* cell = static_cast<LevelCellView*>(c.get()); cell && cell != current) cell->Deselect(false);
    // A cell can be recycled while selected, so the unused ones are lowered too.
    for (auto& c : list->recycledCellViews())
        if (auto* cell = static_cast<LevelCellView*>(c.get()); cell && cell != current) cell->Deselect(false);

    // At least 1, because the distances below are divided by it.
    const float width = static_cast<float>(std::max(1, engine::Application::screenWidth()));
    LevelCellView* nearest = nullptr;
    float best = 0.0f;
    for (auto& c : list->activeCellViews()) {
        auto* cell = static_cast<LevelCellView*>(c.get());
        if (!cell) continue;
        // The interface canvas draws in screen pixels, so a cell's world x is its screen x.
        const float x = std::clamp(cell->transform()->position().x, 0.0f, width);
        // Distance from the middle as a share of the width: on a screen 1000 wide, cells at 400
        // and 620 score 0.1 and 0.12, so the first wins. Cells beyond either edge are clamped to
        // 0.5, and a tie keeps the earlier cell.
        const float d = std::fabs(0.5f - x / width);
        if (!nearest || d < best) {
            nearest = cell;
            best = d;
        }
    }
    if (nearest) {
        // The map ticks as each level passes the centre; a jump lands silently.
        const int64_t level = nearest->LevelIndex();
        if (_tickedLevel >= 0 && level >= 0 && level != _tickedLevel) Sounds::Cues::LevelsScroll();
        _tickedLevel = level;
        _nearestLevelCell = nearest;
        if (!nearest->Selected()) _currentCell = nearest;
    }
    auto* scroll = list->scrollRect();
    // While a finger holds the strip or it still glides fast, the snap waits, so a fling can carry
    // past several levels.
    if (!_dragging && nearest && scroll && std::fabs(scroll->velocity().x) < _velocitySnapThreshold)
        SnapToCell(nearest, false);
    if (auto* cell = _currentCell.get()) cell->Select(false);
}

// Moves the content by the cell's distance from the canvas centre. With the cell at 620, the
// centre at 540 and the content at 100, the offset is 80 and the content goes to 20. The late
// update calls this again on each pass, so a running move is left alone unless the placement is
// forced.
void LevelScrollManager::SnapToCell(LevelCellView* cell, bool forceTransform) {
    auto* content = _contentRt.get();
    if (!cell || !content) return;
    const float canvasX = _canvasTrm ? _canvasTrm->position().x : engine::Application::screenWidth() * 0.5f;
    const float offset = cell->transform()->position().x - canvasX;
    if (Mathf::Approximately(offset, 0.0f) || (_moveTw.IsActive() && !forceTransform)) return;
    auto* list = _scroller.get();
    // Leftover inertia would move the content at the same time as the tween.
    if (list && list->scrollRect()) list->scrollRect()->SetVelocity(Vector2::zero());
    const float target = content->transform()->position().x - offset;
    if (forceTransform) {
        if (_moveTw.IsActive()) _moveTw.Kill();
        auto p = content->transform()->position();
        p.x = target;
        content->transform()->SetPosition(p);
        if (list) list->ScrollValueChanged(list->scrollRect()->normalizedPosition());
    } else {
        _moveTw =
            engine::Tweens::MoveX(content->transform(), target, _scrollSpeed).SetEase(engine::Ease::Linear);
    }
}

void LevelScrollManager::JumpToLastOrPreferred() {
    int64_t levelIndex = _scrollToLevel;
    if (levelIndex == kNoScrollTarget) levelIndex = PlayerProfile::GetLongValue("CurrentLevel");
    JumpTo(levelIndex);
}

// Puts a level in the centre without a tween. The margins centre cell 0 at x = 0, so each further
// level is one cell and one spacing to the left: with 300 and 24, index 3 lands at -972. An index
// past the end goes to the last level, as when all of them are finished.
void LevelScrollManager::JumpTo(int64_t levelIndex) {
    auto* list = _scroller.get();
    auto* content = _contentRt.get();
    if (!_jumpAllowed || _data.empty() || !list || !content) return;
    // A snap still under way would drag the content back to its old target.
    if (_moveTw.IsActive()) _moveTw.Kill();
    const int64_t capped = std::clamp<int64_t>(levelIndex, 0, static_cast<int64_t>(_data.size()) - 1);
    const int index = static_cast<int>(capped);
    const float y = content->anchoredPosition().y;
    content->SetAnchoredPosition({-static_cast<float>(index) * (_levelCellWidth + list->spacing()), y});
    StopScroll();
    // The content was moved by hand, so the list is told to bring its visible cells in line with
    // the new position.
    list->ScrollValueChanged(list->scrollRect()->normalizedPosition());
    _jumpingFrameSkipCount = 1;
    // No level counts as ticked now, so the first one found after the jump makes no sound.
    _tickedLevel = -1;
}

void LevelScrollManager::ClickCurrentCell() {
    if (auto* cell = _currentCell.get()) cell->Click();  // a locked cell ignores it
}

void LevelScrollManager::StopScroll() {
    if (auto* list = _scroller.get())
        if (auto* s = list->scrollRect()) s->StopMovement();
}

LevelCellView* LevelScrollManager::CurrentCell() const {
    return _currentCell.get();
}

LevelCellView* LevelScrollManager::NearestLevelCell() const {
    return _nearestLevelCell.get();
}

void LevelScrollManager::OnBeginDrag() {
    // The finger takes over from a running snap; both would otherwise set the content's position.
    if (_moveTw.IsActive()) _moveTw.Kill();
    _moveTw = {};
    _dragging = true;
}

void LevelScrollManager::OnEndDrag() {
    _dragging = false;
}

void LevelScrollManager::SetLateUpdates(bool on) {
    // Enabling, disabling, destruction and game state changes all come through here, and this
    // check keeps starts and stops in pairs when they overlap.
    if (on == _lateOn) return;
    _lateOn = on;
    if (on)
        UpdateSystem::UpdateManager::StartLateUpdate(this);
    else
        UpdateSystem::UpdateManager::StopLateUpdate(this);
}

void LevelScrollManager::OnEnable() {
    SetLateUpdates(_wantLate);
}

void LevelScrollManager::OnDisable() {
    // Leaves _wantLate untouched, so enabling the component again resumes the updates if they are
    // still wanted.
    SetLateUpdates(false);
}

// The drag listeners and progress subscriptions capture this object, so they are released here and
// cannot call into it afterwards.
void LevelScrollManager::OnDestroy() {
    SetLateUpdates(false);
    if (_moveTw.IsActive()) _moveTw.Kill();
    _beginDragListener = engine::ScopedConnection();
    _endDragListener = engine::ScopedConnection();
    _currentLevelSub.Dispose();
    for (auto& s : _starsSubs)
        s.Dispose();
}

}  // namespace UI::Scrolls
