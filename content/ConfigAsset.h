#pragma once
// Behaviour configs and the ball and camera tuning: small named assets, loaded once and shared by
// every stage and level that names them (always as std::shared_ptr<const ...>, never copied, never
// written after loading).
//
// A consumer tells the variants apart by concrete type. Two equivalent ways:
//   if (auto* c = dynamic_cast<const ReceivingAttackerRotatingConfig*>(config)) ...
//   switch (config->Kind()) { case ConfigKind::ReceivingAttackerRotatingConfig: ... }
// with As<T>(config) for the typed access after the switch. Test in the order the behaviour
// tables give; the variants do not derive from each other, so exactly one test matches.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Configs {

// One value per concrete class, named exactly like it (the content files use the same names).
enum class ConfigKind : std::int32_t {
    Undefined = 0,
    PassingAttackerNonMovingConfig,
    PassingAttackerRotatingConfig,
    ReceivingAttackerNonMovingConfig,
    ReceivingAttackerRotatingConfig,
    ReceivingAttackerUnevenRotatingConfig,
    ReceivingAttackerFlipRotatingConfig,
    ReceivingAttackerDisappearRotatingConfig,
    ReceivingAttackerSwapRotatingConfig,
    ReceivingAttackerResizeRotatingConfig,
    GoalShooterNonMovingConfig,
    GoalShooterRotatingConfig,
    DefenderMoveByPathConfig,
    DefenderMoveToAttackerConfig,
    DefenderPenaltyMovingConfig,
    GoalKeeperMovingConfig,
    GoalKeeperNonMovingConfig,
    GoalKeeperPenaltyMovingConfig,
    BallConfig,
    CameraConfig,
};

// The abstract base a concrete class belongs to: which slot of a stage it may fill.
enum class ConfigFamily : std::int32_t {
    Undefined = 0,
    PassingAttacker,
    ReceivingAttacker,
    GoalShooter,
    Defender,
    GoalKeeper,
    Ball,
    Camera,
};

const char* ToString(ConfigKind kind);
const char* ToString(ConfigFamily family);
ConfigFamily FamilyOf(ConfigKind kind);
std::optional<ConfigKind> ConfigKindFromName(std::string_view className);

class ConfigAsset {
public:
    virtual ~ConfigAsset() = default;
    virtual ConfigKind Kind() const = 0;
    ConfigFamily Family() const { return FamilyOf(Kind()); }
    // The exact class name, as content files name it.
    const char* TypeName() const { return ToString(Kind()); }

    // The asset's name: the file name without ".json".
    std::string Name;
};

// The config as `T` when it is exactly that concrete class, else null.
template <class T>
const T* As(const ConfigAsset* config) {
    return config && config->Kind() == T::StaticKind ? static_cast<const T*>(config) : nullptr;
}
template <class T>
std::shared_ptr<const T> As(const std::shared_ptr<const ConfigAsset>& config) {
    return config && config->Kind() == T::StaticKind ? std::static_pointer_cast<const T>(config) : nullptr;
}

}  // namespace Configs

// Declares the kind of a concrete config class.
#define PD_CONFIG_KIND(Class)                                   \
    static constexpr ConfigKind StaticKind = ConfigKind::Class; \
    ConfigKind Kind() const override {                          \
        return StaticKind;                                      \
    }
