#pragma once
// The ring of good zones around an attacker, lying flat on the pitch (its local z up). It answers
// the reception test: is a horizontal direction from the receiver inside an active good zone, and
// how far is it from the nearest zone's centre line. Its behaviours turn, flip, hide, swap and
// resize the zones while the receiver waits.
//
// Angles on the ring are measured from its reference direction, its own down axis, about the world
// vertical: positive turns clockwise seen from above.
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace Zones {

class Zone;

class ZonesCircle : public engine::Component {
public:
    using EndCondition = std::function<bool()>;

    // Template set-up. Without them the ring's own transform turns and holds the zones, and the
    // canvas and group are the ones on its object.
    void SetGoodZonePoint(engine::Transform* point);
    void SetGoodZoneItem(const engine::Template* zoneTemplate) { _goodZoneItem = zoneTemplate; }
    void SetRectTransform(engine::Transform* turning);
    void SetCanvas(engine::Canvas* canvas);
    void SetCanvasGroup(engine::CanvasGroup* group);
    void SetFadeDurations(float fadeIn, float fadeOut) {
        _fadeInDuration = fadeIn;
        _fadeOutDuration = fadeOut;
    }
    void SetInitialRotation(engine::Quaternion rotation) { _initialRotation = rotation; }

    void Setup(float sectorAngle, int sectorsAmount, bool randomRotation);
    void Show(bool force);
    void Hide(bool force);
    void InitZones();
    void FadeIn(bool force);
    void FadeOut(bool force);
    engine::TweenHandle Fade(float value, float duration);
    void SetGoodZonesColor(engine::Color color);
    void RotateAroundZ(float amount);
    engine::Vector3 GetDirectionByAngle(float angle) const;
    bool RadiusVectorIsInsideAnyGoodZone(engine::Vector3 radiusVector, float& angleFromPerfect) const;
    void SwapGoodAndBadZones(bool intoBadZone);
    void ResizeGoodZones(float sectorAngle);
    void Commission();
    void DecommissionZones();

    engine::RoutineHandle RotateWithSpeed(float speed, bool clockwize, EndCondition endCondition);
    engine::RoutineHandle UnevenRotate(float baseSpeed, float maxSpeed, bool clockwize, float baseSpeedTime,
                                       float accelerationTime, float maxSpeedTime, float decelerationTime,
                                       EndCondition endCondition);
    engine::RoutineHandle FlipRotate(float speed, bool clockwize, float minFlipTime, float maxFlipTime,
                                     EndCondition endCondition);
    engine::RoutineHandle DisappearLogic(float minShowTime, float maxShowTime, float minHideTime,
                                         float maxHideTime, EndCondition endCondition);
    engine::RoutineHandle SwapLogic(float minNormalTime, float maxNormalTime, float minSwapTime,
                                    float maxSwapTime, EndCondition endCondition);
    engine::RoutineHandle ResizeLogic(float littleSectorAngle, float resizeDownTime, float littleSizeTime,
                                      float resizeUpTime, EndCondition endCondition);

    const std::vector<engine::Ref<Zone>>& GoodZones() const { return _goodZones; }
    float GoodZoneSectorAngle() const { return _goodZoneSectorAngle; }
    float BadZoneSectorAngle() const { return _badZoneSectorAngle; }
    int SectorAmount() const { return _sectorAmount; }
    // The transform that turns (the zones and a linked star ride on it).
    engine::Transform* RectTransform() const;
    engine::Transform* GoodZonePoint() const;
    engine::Canvas* Canvas() const;
    float Alpha() const;
    bool IsFading() const;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine RotateWithSpeedRoutine(float speed, bool clockwize, EndCondition endCondition);
    engine::Routine UnevenRotateRoutine(float baseSpeed, float maxSpeed, bool clockwize, float baseSpeedTime,
                                        float accelerationTime, float maxSpeedTime, float decelerationTime,
                                        EndCondition endCondition);
    engine::Routine FlipRotateRoutine(float speed, bool clockwize, float minFlipTime, float maxFlipTime,
                                      EndCondition endCondition);
    engine::Routine DisappearLogicRoutine(float minShowTime, float maxShowTime, float minHideTime,
                                          float maxHideTime, EndCondition endCondition);
    engine::Routine SwapLogicRoutine(float minNormalTime, float maxNormalTime, float minSwapTime,
                                     float maxSwapTime, EndCondition endCondition);
    engine::Routine ResizeLogicRoutine(float littleSectorAngle, float resizeDownTime, float littleSizeTime,
                                       float resizeUpTime, EndCondition endCondition);
    void SetAlpha(float alpha);
    void ActivateZones(bool active);

    engine::Ref<engine::Transform> _goodZonePoint;
    const engine::Template* _goodZoneItem = nullptr;
    engine::Ref<engine::Transform> _rectTransform;
    float _goodZoneSectorAngle = 0.0f;
    float _fadeInDuration = 0.2f;
    float _fadeOutDuration = 0.4f;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Canvas> _canvas;
    engine::Quaternion _initialRotation;
    bool _initialRotationSet = false;
    std::function<void()> _fadeCanvas;
    std::vector<engine::Ref<Zone>> _goodZones;
    float _badZoneSectorAngle = 0.0f;
    engine::TweenHandle _fadeTweener;
    int _sectorAmount = 0;
    bool _randomRotation = false;
    float _sectorAngle = 0.0f;
};

}  // namespace Zones
