/*
 * Turns the table and tells the items how far each one faces the front. Jumps and smooth turns
 * both go through RotateToAngle, which sets the transform and sends the items their progress. A
 * smooth turn is a routine that calls it once a frame; ForceRotateToItem and SmoothRotateTo stop a
 * running one first. RotateToNextItem sets Idx to the destination before the turn starts, so a
 * second call in mid-turn counts on from there.
 */
#include "meta/previews/CircleRotator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "meta/previews/CircleRotatorItem.h"

namespace Previews {

using engine::Mathf;

void CircleRotator::Init() {
    for (auto& item : _items)
        if (item) item->Init();
}

void CircleRotator::StopTurn() {
    if (_smoothRotCor.IsRunning()) _smoothRotCor.Stop();
}

void CircleRotator::ForceRotateToItem(int idx) {
    StopTurn();
    if (_angles.empty()) return;
    Idx = std::clamp(idx, 0, static_cast<int>(_angles.size()) - 1);
    RotateToAngle(_angles[static_cast<size_t>(Idx)]);
}

void CircleRotator::RotateToAngle(float angle) {
    CurrentRotAngle = angle;
    transform()->SetLocalEulerAngles({0.0f, angle, 0.0f});
    for (size_t i = 0; i < _items.size(); ++i)
        if (auto* item = _items[i].get()) item->UpdateProgress(GetProgress(static_cast<int>(i)));
}

float CircleRotator::GetProgress(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(_angles.size())) return 0.0f;
    // DeltaAngle measures the short way round, so a table left at 360 counts as being at 0. An
    // item 45 degrees off gets 0.75.
    const float delta = std::fabs(Mathf::DeltaAngle(_angles[static_cast<size_t>(idx)], CurrentRotAngle));
    return Mathf::InverseLerp(180.0f, 0.0f, delta);
}

int CircleRotator::GetNextIdx(bool clockwize) const {
    const int n = static_cast<int>(_angles.size());
    if (n == 0) return 0;
    // Wraps at both ends: with two angles, clockwise from 0 gives -1 and so 1.
    int next = clockwize ? Idx - 1 : Idx + 1;
    if (next < 0) next = n - 1;
    if (next >= n) next = 0;
    return next;
}

void CircleRotator::RotateToNextItem(bool clockwize) {
    if (_angles.empty()) return;
    Idx = GetNextIdx(clockwize);
    SmoothRotateTo(_angles[static_cast<size_t>(Idx)], clockwize);
}

void CircleRotator::SmoothRotateTo(float targetAngle, bool clockwize) {
    StopTurn();
    _smoothRotCor = engine::Routines::Start(this, SmoothRotate(targetAngle, clockwize));
}

engine::Routine CircleRotator::SmoothRotate(float target, bool clockwize) {
    float current = transform()->localEulerAngles().y;
    // Shifts the target by whole turns until it lies ahead in the asked direction: clockwise from
    // 180 to 0 aims at 360, and the other way from 0 to 180 aims at -180.
    if (clockwize) {
        while (target < current)
            target += 360.0f;
    } else {
        while (target > current)
            target -= 360.0f;
    }
    for (;;) {
        const bool reached = clockwize ? current >= target : current <= target;
        if (reached) {
            // The last step can overshoot, so the table is put exactly on the target. A turn
            // stopped early does not get here and sends no RotationEnded.
            RotateToAngle(target);
            for (auto& item : _items)
                if (item) item->RotationEnded();
            co_return;
        }
        RotateToAngle(current);
        co_await engine::NextFrame{};
        const float step = _rotSpeed * engine::Time::deltaTime();
        current += clockwize ? step : -step;
    }
}

}  // namespace Previews
