/*
 * Spreads good zones evenly around a ring, fades the ring in and out, judges whether a direction
 * hits a zone, and moves or changes the zones over time. Setup only stores the numbers, so it
 * comes before Show, which takes zones from the pool and places them; a finished Hide gives them
 * back. The behaviours are routines that work on the same zone list once a frame until their end
 * condition holds. Starting one does not stop another, so those running together add up or
 * override each other.
 */
#include "match/ZonesCircle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/PoolingExt.h"
#include "match/Zone.h"

namespace Zones {

using engine::Vector3;

namespace {

// 1 - timer/duration, clamped; a phase of no length is over at once.
float Progress(float timer, float duration) {
    // Written as a negation so that a NaN duration is caught along with zero and negative ones.
    // With 0.5 s left of 2 s the result below is 0.75.
    if (!(duration > 0.0f)) return 1.0f;
    return engine::Mathf::Clamp01(1.0f - timer / duration);
}

// Clockwise is the positive turn about the ring's local z axis.
float Signed(float value, bool clockwize) {
    return clockwize ? value : -value;
}

}  // namespace

void ZonesCircle::SetGoodZonePoint(engine::Transform* point) {
    _goodZonePoint = point;
}

void ZonesCircle::SetRectTransform(engine::Transform* turning) {
    _rectTransform = turning;
}

void ZonesCircle::SetCanvas(engine::Canvas* canvas) {
    _canvas = canvas;
}

void ZonesCircle::SetCanvasGroup(engine::CanvasGroup* group) {
    _canvasGroup = group;
}

// The transform that RotateAroundZ turns; the ring itself when none was set.
engine::Transform* ZonesCircle::RectTransform() const {
    return _rectTransform ? _rectTransform.get() : transform();
}

engine::Transform* ZonesCircle::GoodZonePoint() const {
    return _goodZonePoint ? _goodZonePoint.get() : transform();
}

engine::Canvas* ZonesCircle::Canvas() const {
    return _canvas.get();
}

// Without a canvas group the ring counts as fully opaque and SetAlpha changes nothing, yet a
// fade-out still runs its time and ends by returning the zones.
float ZonesCircle::Alpha() const {
    auto* g = _canvasGroup.get();
    return g ? g->alpha() : 1.0f;
}

bool ZonesCircle::IsFading() const {
    return _fadeTweener.IsActive();
}

void ZonesCircle::Awake() {
    if (!_rectTransform) _rectTransform = transform();
    if (!_goodZonePoint) _goodZonePoint = transform();
    if (!_canvas) _canvas = GetComponent<engine::Canvas>();
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
    // Taken once, before any turning, so that Commission can bring the ring back to it.
    if (!_initialRotationSet) {
        _initialRotation = transform()->localRotation();
        _initialRotationSet = true;
    }
    // Ends a gradual fade-out the way the forced branch of FadeOut does. It is built here, so
    // Awake must come before the first Hide.
    _fadeCanvas = [this] {
        if (auto* c = _canvas.get()) c->SetEnabled(false);
        DecommissionZones();
    };
}

// The fade reads and writes alpha through this object, so it must not outlive it.
void ZonesCircle::OnDestroy() {
    _fadeTweener.Kill(false);
}

// Zones already on the ring keep their layout until the next InitZones. Four zones of 30 degrees
// stand 90 apart, which leaves gaps of 60.
void ZonesCircle::Setup(float sectorAngle, int sectorsAmount, bool randomRotation) {
    _sectorAngle = sectorAngle;
    _sectorAmount = std::max(0, sectorsAmount);
    _randomRotation = randomRotation;
    _goodZoneSectorAngle = sectorAngle;
    // With no zones there are no gaps either (and no division by zero).
    _badZoneSectorAngle = _sectorAmount > 0 ? 360.0f / static_cast<float>(_sectorAmount) - sectorAngle : 0.0f;
}

// Zones are placed before the fade begins, so they appear together with the ring.
void ZonesCircle::Show(bool force) {
    InitZones();
    FadeIn(force);
}

void ZonesCircle::Hide(bool force) {
    FadeOut(force);
}

// Zones still on the ring, as when Show interrupts a fade-out, are reused and laid out afresh; the
// pool is asked only for empty slots.
void ZonesCircle::InitZones() {
    engine::Transform* point = GoodZonePoint();
    for (int i = 0; i < _sectorAmount; ++i) {
        const size_t index = static_cast<size_t>(i);
        Zone* zone = index < _goodZones.size() ? _goodZones[index].get() : nullptr;
        if (!zone) {
            zone = Pooling::PoolingExt::Pool<Zone>(_goodZoneItem);
            if (!zone) {
                engine::Log::Error(TypeName() + ":: (" + gameObject()->name() +
                                   ")  No zone could be taken from the pool");
                // The ring keeps the zones it has got so far. As the list has no holes from this,
                // a later call carries on at the same index.
                break;
            }
            zone->transform()->SetParent(point, false);
            zone->transform()->SetLocalPositionAndRotation(point->localPosition(), point->localRotation());
            if (index < _goodZones.size())
                _goodZones[index] = zone;
            else
                _goodZones.emplace_back(zone);
        }
        // Centres lie a full circle divided by the amount apart: four zones stand at 0, 90, 180
        // and 270. This also undoes any swap or resize left on a reused zone.
        zone->Setup(_sectorAngle, 360.0f / static_cast<float>(_sectorAmount) * static_cast<float>(i));
    }
    // Added to the present rotation, not set in its place.
    if (_randomRotation) RotateAroundZ(engine::Random::Range(0.0f, 360.0f));
}

void ZonesCircle::SetAlpha(float alpha) {
    if (auto* g = _canvasGroup.get()) g->SetAlpha(alpha);
}

void ZonesCircle::FadeIn(bool force) {
    // A fade-out left running would reach its end and return the zones just shown.
    _fadeTweener.Kill(false);
    if (auto* c = _canvas.get()) c->SetEnabled(true);
    if (force)
        SetAlpha(1.0f);
    else
        _fadeTweener = Fade(1.0f, _fadeInDuration);
}

// The canvas stays enabled and the zones stay on the ring until the fade has finished; only a
// forced call clears them at once.
void ZonesCircle::FadeOut(bool force) {
    _fadeTweener.Kill(false);
    if (force) {
        SetAlpha(0.0f);
        if (auto* c = _canvas.get()) c->SetEnabled(false);
        DecommissionZones();
        return;
    }
    _fadeTweener = Fade(0.0f, _fadeOutDuration).OnComplete(_fadeCanvas);
}

// Starts from the present alpha, so a fade that interrupts another goes on without a jump, though
// it takes its full duration.
engine::TweenHandle ZonesCircle::Fade(float value, float duration) {
    _fadeTweener =
        engine::Tweens::To([this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, value, duration)
            .SetTarget(this);
    return _fadeTweener;
}

// Reaches only zones now on the ring, so it has to follow Show to have an effect on new ones.
void ZonesCircle::SetGoodZonesColor(engine::Color color) {
    for (auto& z : _goodZones)
        if (Zone* zone = z.get()) zone->SetColor(color);
}

void ZonesCircle::RotateAroundZ(float amount) {
    RectTransform()->Rotate(Vector3::forward(), amount, false);
}

// Angle 0 is the down axis of the ring's own object, turned about the world's vertical. It reads
// transform(), not RectTransform().
Vector3 ZonesCircle::GetDirectionByAngle(float angle) const {
    return engine::Quaternion::AngleAxis(angle, Vector3::up()) * -transform()->up();
}

// Reports the angle to the nearest centre line even on a miss, and inactive zones count for that
// angle though they cannot be hit. With zones of 30 degrees at 0 and 90, a direction at 100 is a
// hit, 10 from perfect. Without zones the angle is the largest float and the result false.
bool ZonesCircle::RadiusVectorIsInsideAnyGoodZone(Vector3 radiusVector, float& angleFromPerfect) const {
    angleFromPerfect = std::numeric_limits<float>::max();
    bool inside = false;
    for (auto& z : _goodZones) {
        const Zone* zone = z.get();
        if (!zone) continue;
        float angle = 0.0f;
        if (zone->IsInside(radiusVector, angle)) inside = true;
        angleFromPerfect = std::min(angleFromPerfect, angle);
    }
    return inside;
}

// Moves each zone half a step on, from its place into the following gap, or from a gap to the next
// place. With four zones of 30 degrees the step is 90: the zone at 0 becomes 60 wide at 45,
// filling the gap from 15 to 75, and swapping back makes it 30 wide at 90. The zones have then
// moved one place along, but the ring looks as before. Calls must alternate, true first, to keep
// width and place matched.
void ZonesCircle::SwapGoodAndBadZones(bool intoBadZone) {
    const float width = intoBadZone ? _badZoneSectorAngle : _goodZoneSectorAngle;
    const float shift = (_goodZoneSectorAngle + _badZoneSectorAngle) * 0.5f;
    for (auto& z : _goodZones)
        if (Zone* zone = z.get()) zone->Setup(width, zone->CurrentRotationAngle() + shift);
}

// Each centre stays put, as only the width passed to Setup changes.
void ZonesCircle::ResizeGoodZones(float sectorAngle) {
    for (auto& z : _goodZones)
        if (Zone* zone = z.get()) zone->Setup(sectorAngle, zone->CurrentRotationAngle());
}

// An inactive zone is neither drawn nor hit, but it stays on the ring and keeps its place.
void ZonesCircle::ActivateZones(bool active) {
    for (auto& z : _goodZones) {
        if (Zone* zone = z.get()) {
            if (active)
                zone->Activate();
            else
                zone->Deactivate();
        }
    }
}

// Undoes the turning of an earlier use where the ring itself is the turning transform.
void ZonesCircle::Commission() {
    transform()->SetLocalRotation(_initialRotation);
}

// The list is emptied because returned zones may be handed to another ring; keeping them would let
// this one go on changing them.
void ZonesCircle::DecommissionZones() {
    for (auto& z : _goodZones)
        if (Zone* zone = z.get()) zone->Decommission();
    _goodZones.clear();
}

// Behaviours ------------------------------------------------------------------------------------

engine::RoutineHandle ZonesCircle::RotateWithSpeed(float speed, bool clockwize, EndCondition endCondition) {
    return engine::Routines::Start(this, RotateWithSpeedRoutine(speed, clockwize, std::move(endCondition)));
}

// The condition is held by value in the routine, so it lives as long as the routine does. An empty
// one ends the routine at once, here and in the other behaviours, so an endless turn needs a
// condition that returns false.
engine::Routine ZonesCircle::RotateWithSpeedRoutine(float speed, bool clockwize, EndCondition endCondition) {
    for (;;) {
        if (!endCondition || endCondition()) co_return;
        // Speed is in degrees per second; scaling by the frame time keeps the turn independent of
        // the frame rate.
        RotateAroundZ(Signed(speed * engine::Time::deltaTime(), clockwize));
        co_await engine::NextFrame{};
    }
}

engine::RoutineHandle ZonesCircle::UnevenRotate(float baseSpeed, float maxSpeed, bool clockwize,
                                                float baseSpeedTime, float accelerationTime,
                                                float maxSpeedTime, float decelerationTime,
                                                EndCondition endCondition) {
    return engine::Routines::Start(
        this, UnevenRotateRoutine(baseSpeed, maxSpeed, clockwize, baseSpeedTime, accelerationTime,
                                  maxSpeedTime, decelerationTime, std::move(endCondition)));
}

// Cycles through four phases: base speed, speeding up, top speed, slowing down. A phase left at
// zero length is passed over.
engine::Routine ZonesCircle::UnevenRotateRoutine(float baseSpeed, float maxSpeed, bool clockwize,
                                                 float baseSpeedTime, float accelerationTime,
                                                 float maxSpeedTime, float decelerationTime,
                                                 EndCondition endCondition) {
    const float times[4] = {baseSpeedTime, accelerationTime, maxSpeedTime, decelerationTime};
    // Without this, the search below for a phase with some length would never end.
    if (times[0] + times[1] + times[2] + times[3] == 0.0f) co_return;
    int phase = 0;
    float timer = times[0];
    for (bool first = true;; first = false) {
        // The first pass takes no time off, so the opening phase gets its full length. The other
        // timed behaviours do the same.
        if (!first) {
            timer -= engine::Time::deltaTime();
            if (timer < 0.0f) {
                // Phases of no length are skipped; the times do not all vanish, so one is found.
                do {
                    // The new phase starts with its full time; what the last frame overshot is
                    // dropped.
                    phase = (phase + 1) % 4;
                    timer = times[phase];
                } while (timer == 0.0f);
            }
        }
        if (!endCondition || endCondition()) co_return;
        float speed = baseSpeed;
        switch (phase) {
            case 1:
                // The timer counts down, so the share of the phase gone by is one minus timer over
                // length. From 60 to 180 in 2 s, with 0.5 s left, the speed is 60 + 0.75 * 120 =
                // 150. A phase of zero length is never entered here, so the division holds.
                speed = baseSpeed + (1.0f - timer / accelerationTime) * (maxSpeed - baseSpeed);
                break;
            case 2:
                speed = maxSpeed;
                break;
            case 3:
                // The share still left scales the excess over base speed: with the same numbers
                // and 0.5 s left, 60 + 0.25 * 120 = 90.
                speed = baseSpeed + (timer / decelerationTime) * (maxSpeed - baseSpeed);
                break;
            default:
                break;
        }
        RotateAroundZ(Signed(speed * engine::Time::deltaTime(), clockwize));
        co_await engine::NextFrame{};
    }
}

engine::RoutineHandle ZonesCircle::FlipRotate(float speed, bool clockwize, float minFlipTime,
                                              float maxFlipTime, EndCondition endCondition) {
    return engine::Routines::Start(
        this, FlipRotateRoutine(speed, clockwize, minFlipTime, maxFlipTime, std::move(endCondition)));
}

// Turns at a steady speed and reverses after a random time, drawn anew for each stretch.
engine::Routine ZonesCircle::FlipRotateRoutine(float speed, bool clockwize, float minFlipTime,
                                               float maxFlipTime, EndCondition endCondition) {
    bool sense = clockwize;
    float timer = engine::Random::Range(minFlipTime, maxFlipTime);
    for (bool first = true;; first = false) {
        if (!first) {
            timer -= engine::Time::deltaTime();
            if (timer < 0.0f) {
                sense = !sense;
                timer = engine::Random::Range(minFlipTime, maxFlipTime);
            }
        }
        if (!endCondition || endCondition()) co_return;
        RotateAroundZ(Signed(speed * engine::Time::deltaTime(), sense));
        co_await engine::NextFrame{};
    }
}

engine::RoutineHandle ZonesCircle::DisappearLogic(float minShowTime, float maxShowTime, float minHideTime,
                                                  float maxHideTime, EndCondition endCondition) {
    return engine::Routines::Start(this, DisappearLogicRoutine(minShowTime, maxShowTime, minHideTime,
                                                               maxHideTime, std::move(endCondition)));
}

// Alternates shown and hidden stretches, each of a random length from its own range. The zones are
// left as they are when the condition ends the routine, hidden ones included.
engine::Routine ZonesCircle::DisappearLogicRoutine(float minShowTime, float maxShowTime, float minHideTime,
                                                   float maxHideTime, EndCondition endCondition) {
    // Starts from a known state, whatever an earlier behaviour left behind.
    ActivateZones(true);
    bool shown = true;
    float timer = engine::Random::Range(minShowTime, maxShowTime);
    for (bool first = true;; first = false) {
        if (!first) {
            timer -= engine::Time::deltaTime();
            if (timer < 0.0f) {
                shown = !shown;
                ActivateZones(shown);
                timer = shown ? engine::Random::Range(minShowTime, maxShowTime)
                              : engine::Random::Range(minHideTime, maxHideTime);
            }
        }
        if (!endCondition || endCondition()) co_return;
        co_await engine::NextFrame{};
    }
}

engine::RoutineHandle ZonesCircle::SwapLogic(float minNormalTime, float maxNormalTime, float minSwapTime,
                                             float maxSwapTime, EndCondition endCondition) {
    return engine::Routines::Start(this, SwapLogicRoutine(minNormalTime, maxNormalTime, minSwapTime,
                                                          maxSwapTime, std::move(endCondition)));
}

// Alternates between the normal layout and the one where the gaps are the good zones. It assumes
// the zones start in the normal layout, as InitZones leaves them. Ending during a swapped stretch
// leaves them swapped until the next InitZones.
engine::Routine ZonesCircle::SwapLogicRoutine(float minNormalTime, float maxNormalTime, float minSwapTime,
                                              float maxSwapTime, EndCondition endCondition) {
    ActivateZones(true);
    bool swapped = false;
    float timer = engine::Random::Range(minNormalTime, maxNormalTime);
    for (bool first = true;; first = false) {
        if (!first) {
            timer -= engine::Time::deltaTime();
            if (timer < 0.0f) {
                swapped = !swapped;
                // Called only when the timer runs out, since each call moves the zones on by half
                // a step.
                SwapGoodAndBadZones(swapped);
                timer = swapped ? engine::Random::Range(minSwapTime, maxSwapTime)
                                : engine::Random::Range(minNormalTime, maxNormalTime);
            }
        }
        if (!endCondition || endCondition()) co_return;
        co_await engine::NextFrame{};
    }
}

engine::RoutineHandle ZonesCircle::ResizeLogic(float littleSectorAngle, float resizeDownTime,
                                               float littleSizeTime, float resizeUpTime,
                                               EndCondition endCondition) {
    return engine::Routines::Start(this, ResizeLogicRoutine(littleSectorAngle, resizeDownTime, littleSizeTime,
                                                            resizeUpTime, std::move(endCondition)));
}

// Repeats three phases: shrink to the little width, hold it, grow back to the width given to
// Setup. Growth ends where shrinking starts, so the cycle closes without a jump.
engine::Routine ZonesCircle::ResizeLogicRoutine(float littleSectorAngle, float resizeDownTime,
                                                float littleSizeTime, float resizeUpTime,
                                                EndCondition endCondition) {
    int phase = 0;
    float timer = resizeDownTime;
    for (bool first = true;; first = false) {
        if (!first) {
            timer -= engine::Time::deltaTime();
            if (timer < 0.0f) {
                phase = (phase + 1) % 3;
                // A phase of zero length still lasts one frame, at its final width, as Progress
                // returns 1 for it.
                timer = phase == 0 ? resizeDownTime : (phase == 1 ? littleSizeTime : resizeUpTime);
            }
        }
        if (!endCondition || endCondition()) co_return;
        float width = littleSectorAngle;
        // From 30 down to 10 degrees in 2 s, with 0.5 s left, progress is 0.75 and the width 15.
        if (phase == 0)
            width = engine::Mathf::LerpUnclamped(_goodZoneSectorAngle, littleSectorAngle,
                                                 Progress(timer, resizeDownTime));
        else if (phase == 2)
            width = engine::Mathf::LerpUnclamped(littleSectorAngle, _goodZoneSectorAngle,
                                                 Progress(timer, resizeUpTime));
        // Set on every frame, so this width replaces one that SwapLogic may have given the zones.
        ResizeGoodZones(width);
        co_await engine::NextFrame{};
    }
}

}  // namespace Zones
