#pragma once
// The ring of zones around the attacker the pass must reach. Every variant but NonMoving turns the
// ring; the timing fields drive the variant's extra behaviour.
#include "content/ConfigAsset.h"
#include "engine/core/Math.h"

namespace Configs {

class ReceivingAttackerConfig : public ConfigAsset {
public:
    engine::Color GoodZonesColor = engine::Color(0, 1, 0, 1);
    bool ZonesCirceRandomRotation = true;
};

// One good zone of 360 degrees that does not turn.
class ReceivingAttackerNonMovingConfig final : public ReceivingAttackerConfig {
public:
    PD_CONFIG_KIND(ReceivingAttackerNonMovingConfig)
};

class ReceivingAttackerRotatingConfig final : public ReceivingAttackerConfig {
public:
    PD_CONFIG_KIND(ReceivingAttackerRotatingConfig)
    float SectorAngle = 80.0f;
    int SectorsAmount = 2;
    float RotateSpeed = 120.0f;
    bool Clockwize = false;
};

// Cycles through base speed, acceleration, top speed and deceleration.
class ReceivingAttackerUnevenRotatingConfig final : public ReceivingAttackerConfig {
public:
    PD_CONFIG_KIND(ReceivingAttackerUnevenRotatingConfig)
    float SectorAngle = 80.0f;
    int SectorsAmount = 2;
    float BaseRotateSpeed = 120.0f;
    float MaxRotateSpeed = 120.0f;
    bool Clockwize = false;
    float BaseRotateTime = 1.0f;
    float AccelerationTime = 0.5f;
    float MaxSpeedTime = 0.5f;
    float DecelerationTime = 0.2f;
};

// The sense of rotation reverses after random intervals.
class ReceivingAttackerFlipRotatingConfig final : public ReceivingAttackerConfig {
public:
    PD_CONFIG_KIND(ReceivingAttackerFlipRotatingConfig)
    float SectorAngle = 80.0f;
    int SectorsAmount = 2;
    float RotateSpeed = 120.0f;
    bool Clockwize = false;
    float MinFlipTime = 1.0f;
    float MaxFlipTime = 2.0f;
};

// The good zones vanish and come back after random intervals.
class ReceivingAttackerDisappearRotatingConfig final : public ReceivingAttackerConfig {
public:
    PD_CONFIG_KIND(ReceivingAttackerDisappearRotatingConfig)
    float SectorAngle = 80.0f;
    int SectorsAmount = 2;
    float RotateSpeed = 120.0f;
    bool Clockwize = false;
    float MinShowTime = 0.5f;
    float MaxShowTime = 1.0f;
    float MinHideTime = 0.5f;
    float MaxHideTime = 1.0f;
};

// Good and bad zones trade places after random intervals.
class ReceivingAttackerSwapRotatingConfig final : public ReceivingAttackerConfig {
public:
    PD_CONFIG_KIND(ReceivingAttackerSwapRotatingConfig)
    float SectorAngle = 80.0f;
    int SectorsAmount = 2;
    float RotateSpeed = 120.0f;
    bool Clockwize = false;
    float MinNormalTime = 0.5f;
    float MaxNormalTime = 1.0f;
    float MinSwapTime = 0.5f;
    float MaxSwapTime = 1.0f;
};

// The good zones shrink to a narrow width, stay, and grow back, in a cycle.
class ReceivingAttackerResizeRotatingConfig final : public ReceivingAttackerConfig {
public:
    PD_CONFIG_KIND(ReceivingAttackerResizeRotatingConfig)
    float SectorAngle = 80.0f;
    int SectorsAmount = 2;
    float RotateSpeed = 120.0f;
    bool Clockwize = false;
    float LittleSectorAngle = 20.0f;
    float ResizeDownTime = 0.5f;
    float LittleSizeTime = 1.0f;
    float ResizeUpTime = 0.5f;
};

}  // namespace Configs
