/*
 * Follows the click and drag signals of GenderSwitchUI: each one flips and stores the gender, then
 * turns the table one item on. Init brings the table to the side stored in the profile.
 */
#include "meta/previews/GenderSwitchRotator.h"

#include "engine/ui/PointerEventData.h"
#include "meta/previews/CircleRotator.h"
#include "meta/previews/GenderSwitchUI.h"
#include "profile/PlayerProfile.h"

namespace Previews {

using UI::Gender::GenderSwitchUI;

void GenderSwitchRotator::Awake() {
    _clickSub = GenderSwitchUI::Click().Subscribe([this](engine::PointerEventData* const&) {
        // Gender and table stay in step because the table has two angles by default, item 0 for
        // true and item 1 for false, so one step is always a swap.
        SetGender(!_currentGender);
        RotateToNext(_clockwizeByClick);
    });
    _clickSub.AddTo(this);
    _dragSub = GenderSwitchUI::BeginDrag().Subscribe([this](engine::PointerEventData* const& d) {
        SetGender(!_currentGender);
        // Leftwards turns the table clockwise.
        RotateToNext(d && d->delta.x < 0.0f);
    });
    _dragSub.AddTo(this);
}

void GenderSwitchRotator::Init() {
    SetGender(PlayerControl::PlayerProfile::GetBoolValue("Gender"));
    if (auto* r = _circleRotator.get()) r->Init();
    // Comes after the items' Init because the jump already sends them their progress.
    ForceRotateToGender(_currentGender);
}

void GenderSwitchRotator::SetGender(bool gender) {
    _currentGender = gender;
    PlayerControl::PlayerProfile::SetBoolValue("Gender", gender);
}

void GenderSwitchRotator::ForceRotateToGender(bool gender) {
    if (auto* r = _circleRotator.get()) r->ForceRotateToItem(gender ? 0 : 1);
}

void GenderSwitchRotator::RotateToNext(bool clockwize) {
    if (auto* r = _circleRotator.get()) r->RotateToNextItem(clockwize);
}

}  // namespace Previews
