/*
 * Fills and animates one recycled cell of the level map. SetData stores the level and derives the
 * locked, completed and star looks from the player profile; Select and Deselect then move the cell
 * between its small resting look and its full-size raised one. Presses from the medal, the cell's
 * column and the play button all end in OnButtonClick, which hands the stored data to
 * OnLevelPressed unless the level is locked. Because cells are reused, ResetCell has to clear the
 * selection look whenever a cell takes on another level.
 */
#include "ui/scrolls/LevelCellView.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileUtility.h"
#include "ui/ClickSound.h"
#include "ui/UIStarsScale.h"

namespace UI::Scrolls {

using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kSelectDuration = 0.1f;
constexpr int kFiveStars = 5;
}  // namespace

void LevelCellView::SetData(const LevelButtonData& data) {
    _data = data;
    _levelIndex = data.LevelIndex;
    if (auto* text = _levelNumberText.get()) {
        // Level indices count from zero and the label from one, so index 0 reads "1". The longest
        // 64-bit number, 19 digits and a sign, fits the buffer.
        auto res = std::to_chars(_numberBuf, _numberBuf + sizeof _numberBuf - 1, data.LevelIndex + 1);
        text->SetText(std::string_view(_numberBuf, static_cast<size_t>(res.ptr - _numberBuf)));
    }
    // One listener for the life of the cell: re-filling a recycled cell then costs nothing.
    if (auto* b = _btn.get(); b && !_listenerSet) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { OnButtonClick(); });
        ClickSound(b);
        _listenerSet = true;
    }
    if (_playIconFadeTw.IsActive()) _playIconFadeTw.Kill();
    SetPlayIconAlpha(0.0f);
    // Comes last because it works from the _levelIndex stored above.
    LockUnlock(PlayerControl::PlayerProfile::GetLongValue("CurrentLevel"));
}

// Levels up to and including the current one are open, and those before it are finished. With
// currentLevel 3, cells 0 to 2 get a frame, cell 3 is open without one, and cell 4 shows the lock.
void LevelCellView::LockUnlock(int64_t currentLevel) {
    _unlocked = _levelIndex <= currentLevel;
    _completed = _levelIndex < currentLevel;
    if (auto* b = _btn.get()) b->SetInteractable(_unlocked);
    const int64_t stars = PlayerControl::PlayerProfile::GetLongValue(
        PlayerControl::PlayerProfileUtility::CachedStarsPerLevel(_levelIndex));
    // Both frames go off first, since a recycled cell may still show the one its former level
    // earned.
    if (auto* f = _frame.get()) f->SetActive(false);
    if (auto* f = _maxStarsFrame.get()) f->SetActive(false);
    if (_completed) {
        if (stars >= kFiveStars) {
            if (auto* f = _maxStarsFrame.get()) f->SetActive(true);
        } else if (auto* f = _frame.get()) {
            f->SetActive(true);
        }
    }
    ToggleLock(!_unlocked);
    ToggleLevelNumber(_unlocked);
    // SetStars looks at _unlocked, so it can only run once that flag is up to date.
    SetStars(stars);
}

void LevelCellView::SetStars(int64_t amount) {
    auto* stars = _stars.get();
    auto* badge = _image.get();
    if (_unlocked) {
        if (stars) {
            stars->EnableStars();
            // The cap is applied while the amount is still 64 bits wide, so the cast to int cannot
            // wrap a huge value.
            stars->SetActiveStarsAmount(static_cast<int>(std::min<int64_t>(amount, 1000)));
        }
        if (badge) badge->SetSprite(amount >= kFiveStars ? _fiveStarImage : _defaultStarImage);
    } else {
        if (stars) stars->DisableStars();
        if (badge) badge->SetSprite(_defaultStarImage);
    }
}

void LevelCellView::KillTweens() {
    if (_scaleSeq.IsActive()) _scaleSeq.Kill();
    if (_playIconFadeTw.IsActive()) _playIconFadeTw.Kill();
}

// Repeated calls return at once, which lets the level map call this on each late update without
// restarting the tweens. Force applies scale and position immediately, but the play icon fades in
// either way, and only on an unlocked cell.
void LevelCellView::Select(bool force) {
    if (_selected) return;
    auto* rt = _rt.get();
    auto* root = _root.get();
    if (!force) {
        // A deselect may still be shrinking the cell; the new tweens start from wherever it got
        // to.
        if (_scaleSeq.IsActive()) _scaleSeq.Kill();
        auto seq = Tweens::Sequence().SetTarget(this);
        if (rt) seq.Join(Tweens::Scale(rt->transform(), 1.0f, kSelectDuration));
        if (root)
            seq.Join(Tweens::To([root] { return root->anchoredPosition(); },
                                [root](Vector2 v) { root->SetAnchoredPosition(v); }, _iconPositionShift,
                                kSelectDuration)
                         .SetTarget(root));
        _scaleSeq = seq;
    } else {
        KillTweens();
        if (rt) rt->transform()->SetLocalScale(Vector3::one());
        if (root) root->SetAnchoredPosition(_iconPositionShift);
    }
    _selected = true;
    if (_unlocked) {
        if (_playIconFadeTw.IsActive()) _playIconFadeTw.Kill();
        FadePlayIcon(1.0f, kSelectDuration);
    }
}

void LevelCellView::Deselect(bool force) {
    if (!_selected) return;
    auto* rt = _rt.get();
    auto* root = _root.get();
    if (!force) {
        if (_scaleSeq.IsActive()) _scaleSeq.Kill();
        auto seq = Tweens::Sequence().SetTarget(this);
        if (rt) seq.Join(Tweens::Scale(rt->transform(), kDeselectedScale, _iconScaleDuration));
        if (root)
            seq.Join(Tweens::To([root] { return root->anchoredPosition(); },
                                [root](Vector2 v) { root->SetAnchoredPosition(v); }, Vector2::zero(),
                                _iconScaleDuration)
                         .SetTarget(root));
        _scaleSeq = seq;
    } else {
        KillTweens();
        if (rt) rt->transform()->SetLocalScale(Vector3::one() * kDeselectedScale);
        // A forced deselect lowers the icon too: a recycled cell must not keep it raised.
        if (root) root->SetAnchoredPosition(Vector2::zero());
    }
    _selected = false;
    if (_playIconFadeTw.IsActive()) _playIconFadeTw.Kill();
    FadePlayIcon(0.0f, _iconScaleDuration);
}

// Unlike Deselect this does not ask whether the cell is selected and starts no fade, so it also
// cleans up a cell caught in the middle of a tween.
void LevelCellView::ResetCell() {
    KillTweens();
    if (auto* rt = _rt.get()) rt->transform()->SetLocalScale(Vector3::one() * kDeselectedScale);
    if (auto* root = _root.get()) root->SetAnchoredPosition(Vector2::zero());
    _selected = false;
    SetPlayIconAlpha(0.0f);
}

void LevelCellView::Click() {
    if (!_unlocked) return;
    // Goes through the button's own event, so a press from code reaches the same listeners as a
    // tap on the medal.
    if (auto* b = _btn.get()) b->onClick.Invoke();
}

void LevelCellView::OnButtonClick() {
    if (!_unlocked) return;  // a locked cell never starts its level
    if (OnLevelPressed) OnLevelPressed(_data);
}

void LevelCellView::PressPlay() {
    // The play button is only faded out on an unselected cell, not switched off, so the check has
    // to be made here.
    if (_selected) OnButtonClick();
}

void LevelCellView::ToggleLock(bool value) {
    if (auto* l = _lock.get()) l->SetActive(value);
}

void LevelCellView::ToggleLevelNumber(bool value) {
    if (auto* t = _levelNumberText.get()) t->gameObject()->SetActive(value);
}

// The group comes first because its alpha covers the button face and the icon on it together; the
// image is used when there is no group. PlayIconAlpha and FadePlayIcon choose in the same order,
// so all three work on the same value.
void LevelCellView::SetPlayIconAlpha(float alpha) {
    if (auto* g = _playIconGroup.get()) {
        g->SetAlpha(alpha);
        return;
    }
    if (auto* g = _playIconImg.get()) {
        auto c = g->color();
        c.a = alpha;
        g->SetColor(c);
    }
}

float LevelCellView::PlayIconAlpha() const {
    if (auto* g = _playIconGroup.get()) return g->alpha();
    if (auto* g = _playIconImg.get()) return g->color().a;
    return 0.0f;
}

// Overwrites the stored handle without ending the tween behind it, so callers kill a running fade
// first; otherwise two fades would drive the same alpha.
void LevelCellView::FadePlayIcon(float alpha, float duration) {
    if (auto* group = _playIconGroup.get()) {
        _playIconFadeTw = Tweens::To([group] { return group->alpha(); },
                                     [group](float a) { group->SetAlpha(a); }, alpha, duration)
                              .SetTarget(group);
        return;
    }
    auto* g = _playIconImg.get();
    if (!g) return;
    _playIconFadeTw = Tweens::To([g] { return g->color().a; },
                                 [g](float a) {
                                     auto c = g->color();
                                     c.a = a;
                                     g->SetColor(c);
                                 },
                                 alpha, duration)
                          .SetTarget(g);
}

void LevelCellView::OnDestroy() {
    // The tween callbacks hold raw pointers to the cell's parts, so they must not outlive it.
    KillTweens();
}

}  // namespace UI::Scrolls
