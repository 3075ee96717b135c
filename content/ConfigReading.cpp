/*
 * Turns one parsed config file into an object of the class its "type" member names. ReadConfig
 * looks the variant up and hands over to Make, which creates the object, reads its fields through
 * the shared helpers and tests their ranges with Checks. A bad field value does not stop the
 * reading: problems go to the FileReader, and ReadConfig decides at the end, by comparing error
 * counts, whether the object may leave. Warnings do not refuse a config.
 */
#include "content/ConfigReading.h"

#include <cmath>

#include "content/BallConfig.h"
#include "content/CameraConfig.h"
#include "content/DefenderConfig.h"
#include "content/GoalKeeperConfig.h"
#include "content/GoalShooterConfig.h"
#include "content/PassingAttackerConfig.h"
#include "content/ReceivingAttackerConfig.h"

namespace Configs::detail {
namespace {

// Both ends are allowed: 0 to 36 sectors pass the range test in ReadRing, where 0 then gets a
// warning of its own.
constexpr int kMaxSectors = 36;

// Range checks that report against the member they concern.
class Checks {
public:
    // Keeps a reference to the reader, so a Checks object must not outlive it. The helpers create
    // one on the stack once the fields are read.
    explicit Checks(ObjectReader& r) : _r(r) {}

    // Tests the value stored in the object, not whether the file gave one, so a class default is
    // held to the same limit. The limit itself passes: with a min of 0, the value 0 is accepted.
    void AtLeast(std::string_view member, float value, float min) {
        if (value < min) Fail(member, "must be at least " + Num(min));
    }
    // The limit itself is refused, so 0 fails against a min of 0. The negated comparison also
    // refuses a NaN, for which `value > min` is false.
    void Above(std::string_view member, float value, float min) {
        if (!(value > min)) Fail(member, "must be above " + Num(min));
    }
    // Both limits pass: a sector angle of 0 or 360 is accepted, 360.5 is not.
    void Within(std::string_view member, float value, float lo, float hi) {
        if (value < lo || value > hi) Fail(member, "must lie between " + Num(lo) + " and " + Num(hi));
    }
    // A random range: both ends at least 0, the minimum not above the maximum, the maximum above 0.
    void Range(std::string_view minMember, float min, std::string_view maxMember, float max) {
        // These are three separate tests, so one bad pair can give more than one error. 2 and 5
        // pass, 5 and 2 give an error on the minimum, and 0 and 0 fail because the maximum must be
        // above 0.
        AtLeast(minMember, min, 0);
        Above(maxMember, max, 0);
        if (min > max) Fail(minMember, "must not be above " + std::string(maxMember));
    }
    // Does not raise the error count, so ReadConfig still returns the object.
    void Warn(std::string_view member, std::string reason) {
        _r.File().Warning(_r.At(member), std::move(reason));
    }

private:
    // The member gives both the position of the error and the start of its text, as in "Speed"
    // must be above 0.
    void Fail(std::string_view member, std::string what) {
        _r.File().Error(_r.At(member), "\"" + std::string(member) + "\" " + what);
    }
    // std::to_string writes six decimals. 360 becomes "360.000000", cutting the trailing zeros
    // leaves "360.", and the last step drops the point. The zero in 360 stays because the search
    // stops at the point. 0.5 ends as "0.5".
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    ObjectReader& _r;
};

// Serves the rotating passer and the rotating shooter, which only need these three field names in
// common. An AngleLimit of 0 is refused, while a BallRotateSpeed of 0 passes.
template <class T>
void ReadSweep(ObjectReader& r, T& c) {
    r.Optional("BallRotateSpeed", c.BallRotateSpeed);
    r.Optional("AngleLimit", c.AngleLimit);
    r.Optional("Clockwize", c.Clockwize);
    Checks k(r);
    k.AtLeast("BallRotateSpeed", c.BallRotateSpeed, 0);
    k.Above("AngleLimit", c.AngleLimit, 0);
}

// These two members are read for the non-moving receiver as well as for the rings, so the function
// works on the base class and is no template.
void ReadReceivingBase(ObjectReader& r, ReceivingAttackerConfig& c) {
    r.Optional("GoodZonesColor", c.GoodZonesColor);
    r.Optional("ZonesCirceRandomRotation", c.ZonesCirceRandomRotation);
}

// The fields every turning ring declares first; `speeds` reads the variant's speed fields, which come
// before Clockwize.
template <class T, class Speeds>
void ReadRing(ObjectReader& r, T& c, Speeds speeds) {
    ReadReceivingBase(r, c);
    r.Optional("SectorAngle", c.SectorAngle);
    r.Optional("SectorsAmount", c.SectorsAmount);
    speeds();
    r.Optional("Clockwize", c.Clockwize);
    Checks k(r);
    k.Within("SectorAngle", c.SectorAngle, 0, 360);
    // The tests form a chain, so the count and the coverage together give one message at most, and
    // the coverage test only sees counts from 1 to 36. Six sectors of 60 make 360 and bring the
    // warning; five make 300 and do not.
    if (c.SectorsAmount < 0 || c.SectorsAmount > kMaxSectors)
        r.File().Error(r.At("SectorsAmount"),
                       "\"SectorsAmount\" must lie between 0 and " + std::to_string(kMaxSectors));
    else if (c.SectorsAmount == 0)
        k.Warn("SectorsAmount", "a ring without good zones fails every pass");
    else if (c.SectorAngle * static_cast<float>(c.SectorsAmount) >= 360.0f)
        k.Warn("SectorAngle", "the good zones cover the whole ring");
}

// For the rings with a single speed field: steady, flip, disappear, swap and resize. The uneven
// ring has two speeds and calls ReadRing itself.
template <class T>
void ReadSteadyRing(ObjectReader& r, T& c) {
    ReadRing(r, c, [&] { r.Optional("RotateSpeed", c.RotateSpeed); });
    Checks(r).AtLeast("RotateSpeed", c.RotateSpeed, 0);
}

// Shared by the penalty movement of defenders and of the goalkeeper. Both moving speeds must be
// above 0, while MovingShiftFromCenter, CenterTime and EdgeTime may be 0.
template <class T>
void ReadPenalty(ObjectReader& r, T& c) {
    r.Optional("UseLocalDirections", c.UseLocalDirections);
    r.Optional("StartSide", c.StartSide);
    r.Optional("OneByOneSide", c.OneByOneSide);
    r.Optional("MovingShiftFromCenter", c.MovingShiftFromCenter);
    r.Optional("MovingSpeedFromCenter", c.MovingSpeedFromCenter);
    r.Optional("MovingSpeedToCenter", c.MovingSpeedToCenter);
    r.Optional("CenterTime", c.CenterTime);
    r.Optional("EdgeTime", c.EdgeTime);
    Checks k(r);
    k.AtLeast("MovingShiftFromCenter", c.MovingShiftFromCenter, 0);
    k.Above("MovingSpeedFromCenter", c.MovingSpeedFromCenter, 0);
    k.Above("MovingSpeedToCenter", c.MovingSpeedToCenter, 0);
    k.AtLeast("CenterTime", c.CenterTime, 0);
    k.AtLeast("EdgeTime", c.EdgeTime, 0);
}

// Reads a curve and compares the value of its last key with the end the ball's movement expects. A
// different end is only a warning, so the curve is used as given.
void ReadCurve(ObjectReader& r, std::string_view member, engine::AnimationCurve& curve, float wantedEnd,
               const char* whyEnd) {
    // Only a curve taken from the file is tested; a class default is left alone.
    if (!r.Optional(member, curve)) return;
    float end = curve.keys().back().value;
    // The tolerance of 0.001 absorbs rounding: where 1 is wanted, an end at 0.9995 passes and an
    // end at 0.99 brings the warning.
    if (std::fabs(end - wantedEnd) > 1e-3f) Checks(r).Warn(member, whyEnd);
}

void ReadBall(ObjectReader& r, BallConfig& c) {
    constexpr const char* kSpeedEnd =
        "the curve should end at 1: each bounce starts at the end value times Bounciness";
    constexpr const char* kHeightEnd =
        "the curve should end at 0, or the ball does not come down to the ground";
    r.Optional("Speed", c.Speed);
    r.Optional("PowerfulSpeed", c.PowerfulSpeed);
    ReadCurve(r, "SpeedCurve", c.SpeedCurve, 1, kSpeedEnd);
    ReadCurve(r, "PowerfulSpeedCurve", c.PowerfulSpeedCurve, 1, kSpeedEnd);
    // The two curves for a move to a target are read without a test of their end; only the
    // MoveInDirection pair is expected to come down to 0.
    r.Optional("MoveToTargetPosYCurve", c.MoveToTargetPosYCurve);
    r.Optional("PowerfulMoveToTargetPosYCurve", c.PowerfulMoveToTargetPosYCurve);
    ReadCurve(r, "MoveInDirectionPosYCurve", c.MoveInDirectionPosYCurve, 0, kHeightEnd);
    ReadCurve(r, "PowerfulMoveInDirectionPosYCurve", c.PowerfulMoveInDirectionPosYCurve, 0, kHeightEnd);
    r.Optional("Bounciness", c.Bounciness);
    r.Optional("DirectRotationSpeed", c.DirectRotationSpeed);
    r.Optional("LateralRotationSpeed", c.LateralRotationSpeed);
    r.Optional("ResetTime", c.ResetTime);
    Checks k(r);
    k.Above("Speed", c.Speed, 0);
    k.Above("PowerfulSpeed", c.PowerfulSpeed, 0);
    // A bounce that does not lose speed never ends.
    if (c.Bounciness < 0 || c.Bounciness >= 1)
        r.File().Error(r.At("Bounciness"), "\"Bounciness\" must be at least 0 and below 1");
    k.Above("ResetTime", c.ResetTime, 0);
}

// Only the three speeds have a limit, and 0 passes it. Offsets may be negative, so they are taken
// as they are.
void ReadCamera(ObjectReader& r, CameraConfig& c) {
    r.Optional("FollowSpeed", c.FollowSpeed);
    r.Optional("FollowSpeedCurveFromDistance", c.FollowSpeedCurveFromDistance);
    r.Optional("RotationSpeed", c.RotationSpeed);
    r.Optional("Offset", c.Offset);
    r.Optional("LookOffset", c.LookOffset);
    r.Optional("RotationSpeed_GoalScored", c.RotationSpeed_GoalScored);
    r.Optional("Offset_GoalScored", c.Offset_GoalScored);
    r.Optional("LookOffset_GoalScored", c.LookOffset_GoalScored);
    r.Optional("MaxZOffset", c.MaxZOffset);
    Checks k(r);
    k.AtLeast("FollowSpeed", c.FollowSpeed, 0);
    k.AtLeast("RotationSpeed", c.RotationSpeed, 0);
    k.AtLeast("RotationSpeed_GoalScored", c.RotationSpeed_GoalScored, 0);
}

// Creates the object for `kind` and fills it. Bad values are not signalled through the result:
// they raise the file's error count, which ReadConfig compares afterwards. A new variant needs its
// own case here; without one it ends at the null below and the config is refused.
std::shared_ptr<ConfigAsset> Make(ConfigKind kind, ObjectReader& r) {
    switch (kind) {
        // A variant without fields to read is returned as created, so further members in its file
        // are left to WarnUnknown.
        case ConfigKind::PassingAttackerNonMovingConfig:
            return std::make_shared<PassingAttackerNonMovingConfig>();
        case ConfigKind::PassingAttackerRotatingConfig: {
            auto c = std::make_shared<PassingAttackerRotatingConfig>();
            ReadSweep(r, *c);
            return c;
        }
        case ConfigKind::ReceivingAttackerNonMovingConfig: {
            auto c = std::make_shared<ReceivingAttackerNonMovingConfig>();
            ReadReceivingBase(r, *c);
            return c;
        }
        case ConfigKind::ReceivingAttackerRotatingConfig: {
            auto c = std::make_shared<ReceivingAttackerRotatingConfig>();
            ReadSteadyRing(r, *c);
            return c;
        }
        case ConfigKind::ReceivingAttackerUnevenRotatingConfig: {
            auto c = std::make_shared<ReceivingAttackerUnevenRotatingConfig>();
            // The callback runs inside ReadRing, so capturing the local `c` by reference is
            // enough.
            ReadRing(r, *c, [&] {
                r.Optional("BaseRotateSpeed", c->BaseRotateSpeed);
                r.Optional("MaxRotateSpeed", c->MaxRotateSpeed);
            });
            r.Optional("BaseRotateTime", c->BaseRotateTime);
            r.Optional("AccelerationTime", c->AccelerationTime);
            r.Optional("MaxSpeedTime", c->MaxSpeedTime);
            r.Optional("DecelerationTime", c->DecelerationTime);
            Checks k(r);
            k.AtLeast("BaseRotateSpeed", c->BaseRotateSpeed, 0);
            k.AtLeast("MaxRotateSpeed", c->MaxRotateSpeed, 0);
            k.AtLeast("BaseRotateTime", c->BaseRotateTime, 0);
            k.AtLeast("AccelerationTime", c->AccelerationTime, 0);
            k.AtLeast("MaxSpeedTime", c->MaxSpeedTime, 0);
            k.AtLeast("DecelerationTime", c->DecelerationTime, 0);
            // For times that passed the checks above, the sum is 0 only when all four are 0: with
            // 0, 0.5, 0 and 0 it is 0.5 and nothing is reported. A ring that stands still is
            // allowed, hence a warning.
            if (c->BaseRotateTime + c->AccelerationTime + c->MaxSpeedTime + c->DecelerationTime == 0)
                k.Warn("BaseRotateTime", "with all four times 0 the ring does not turn");
            return c;
        }
        case ConfigKind::ReceivingAttackerFlipRotatingConfig: {
            auto c = std::make_shared<ReceivingAttackerFlipRotatingConfig>();
            ReadSteadyRing(r, *c);
            r.Optional("MinFlipTime", c->MinFlipTime);
            r.Optional("MaxFlipTime", c->MaxFlipTime);
            // Equal ends such as 2 and 2 pass and give a fixed interval; 0 and 0 are refused.
            Checks(r).Range("MinFlipTime", c->MinFlipTime, "MaxFlipTime", c->MaxFlipTime);
            return c;
        }
        case ConfigKind::ReceivingAttackerDisappearRotatingConfig: {
            auto c = std::make_shared<ReceivingAttackerDisappearRotatingConfig>();
            ReadSteadyRing(r, *c);
            r.Optional("MinShowTime", c->MinShowTime);
            r.Optional("MaxShowTime", c->MaxShowTime);
            r.Optional("MinHideTime", c->MinHideTime);
            r.Optional("MaxHideTime", c->MaxHideTime);
            Checks k(r);
            // The show and hide ranges are tested each on its own and are not compared with each
            // other.
            k.Range("MinShowTime", c->MinShowTime, "MaxShowTime", c->MaxShowTime);
            k.Range("MinHideTime", c->MinHideTime, "MaxHideTime", c->MaxHideTime);
            return c;
        }
        case ConfigKind::ReceivingAttackerSwapRotatingConfig: {
            auto c = std::make_shared<ReceivingAttackerSwapRotatingConfig>();
            ReadSteadyRing(r, *c);
            r.Optional("MinNormalTime", c->MinNormalTime);
            r.Optional("MaxNormalTime", c->MaxNormalTime);
            r.Optional("MinSwapTime", c->MinSwapTime);
            r.Optional("MaxSwapTime", c->MaxSwapTime);
            Checks k(r);
            k.Range("MinNormalTime", c->MinNormalTime, "MaxNormalTime", c->MaxNormalTime);
            k.Range("MinSwapTime", c->MinSwapTime, "MaxSwapTime", c->MaxSwapTime);
            return c;
        }
        case ConfigKind::ReceivingAttackerResizeRotatingConfig: {
            auto c = std::make_shared<ReceivingAttackerResizeRotatingConfig>();
            ReadSteadyRing(r, *c);
            r.Optional("LittleSectorAngle", c->LittleSectorAngle);
            r.Optional("ResizeDownTime", c->ResizeDownTime);
            r.Optional("LittleSizeTime", c->LittleSizeTime);
            r.Optional("ResizeUpTime", c->ResizeUpTime);
            Checks k(r);
            k.Within("LittleSectorAngle", c->LittleSectorAngle, 0, 360);
            // The shrinking and growing phases divide by their time.
            k.Above("ResizeDownTime", c->ResizeDownTime, 0);
            // 0 is accepted here, unlike for the two resizing times.
            k.AtLeast("LittleSizeTime", c->LittleSizeTime, 0);
            k.Above("ResizeUpTime", c->ResizeUpTime, 0);
            return c;
        }
        case ConfigKind::GoalShooterNonMovingConfig:
            return std::make_shared<GoalShooterNonMovingConfig>();
        case ConfigKind::GoalShooterRotatingConfig: {
            auto c = std::make_shared<GoalShooterRotatingConfig>();
            ReadSweep(r, *c);
            return c;
        }
        case ConfigKind::DefenderMoveByPathConfig: {
            auto c = std::make_shared<DefenderMoveByPathConfig>();
            r.Optional("Speed", c->Speed);
            Checks(r).Above("Speed", c->Speed, 0);
            return c;
        }
        case ConfigKind::DefenderMoveToAttackerConfig: {
            auto c = std::make_shared<DefenderMoveToAttackerConfig>();
            r.Optional("Speed", c->Speed);
            r.Optional("WaitTime", c->WaitTime);
            Checks k(r);
            k.Above("Speed", c->Speed, 0);
            k.AtLeast("WaitTime", c->WaitTime, 0);
            return c;
        }
        case ConfigKind::DefenderPenaltyMovingConfig: {
            auto c = std::make_shared<DefenderPenaltyMovingConfig>();
            ReadPenalty(r, *c);
            return c;
        }
        case ConfigKind::GoalKeeperMovingConfig: {
            auto c = std::make_shared<GoalKeeperMovingConfig>();
            r.Optional("MovingShiftFromCenter", c->MovingShiftFromCenter);
            r.Optional("MovingSpeed", c->MovingSpeed);
            Checks k(r);
            k.AtLeast("MovingShiftFromCenter", c->MovingShiftFromCenter, 0);
            k.Above("MovingSpeed", c->MovingSpeed, 0);
            return c;
        }
        case ConfigKind::GoalKeeperNonMovingConfig:
            return std::make_shared<GoalKeeperNonMovingConfig>();
        case ConfigKind::GoalKeeperPenaltyMovingConfig: {
            auto c = std::make_shared<GoalKeeperPenaltyMovingConfig>();
            ReadPenalty(r, *c);
            return c;
        }
        case ConfigKind::BallConfig: {
            auto c = std::make_shared<BallConfig>();
            ReadBall(r, *c);
            return c;
        }
        case ConfigKind::CameraConfig: {
            auto c = std::make_shared<CameraConfig>();
            ReadCamera(r, *c);
            return c;
        }
        // Names no class, so it shares the null result below.
        case ConfigKind::Undefined:
            break;
    }
    return nullptr;
}

}  // namespace

// Returns early only where going on is pointless: the root is not an object, or the type is absent
// or unknown. From then on all fields are read, so one run shows the problems of all of them.
std::shared_ptr<ConfigAsset> ReadConfig(FileReader& file, const Json& root, const std::string& name) {
    // The reader belongs to the caller and may already hold errors; taking the count first means
    // that only new ones refuse this config.
    const std::size_t errorsBefore = file.Errors();
    ObjectReader r(file, root, "");
    if (!r.Ok()) return nullptr;
    std::string type;
    if (!r.Required("type", type)) return nullptr;
    auto kind = ConfigKindFromName(type);
    if (!kind) {
        file.Error(r.At("type"), "unknown config variant \"" + type +
                                     "\"; the variants are the config classes listed in docs/content.md");
        return nullptr;
    }
    std::shared_ptr<ConfigAsset> config = Make(*kind, r);
    // No list of names is passed, so this has to come after Make, when the variant's fields have
    // been asked for.
    r.WarnUnknown();
    // The object can exist and still hold refused values; dropping it here keeps them from the
    // caller.
    if (!config || file.Errors() != errorsBefore) return nullptr;
    // The name comes from the caller, which uses it to find the file, and not from a member of the
    // file.
    config->Name = name;
    return config;
}

}  // namespace Configs::detail
