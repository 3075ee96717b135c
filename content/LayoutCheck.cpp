/*
 * Reduces each stage to one straight line on the ground and warns about everyone who stands too
 * near it. The constructor records which defenders belong to which stage; Run then goes through
 * the passes, the shot and the spacing, and all three append to one list. The shot counts as a
 * stage of its own, numbered one after the last pass. Run moves the list out at the end, so a
 * checker serves a single run.
 */
#include "content/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "content/FootballerResolution.h"
#include "content/GoalKeeperConfig.h"
#include "content/GoalShooterConfig.h"

namespace Configs {
namespace {

using engine::Vector3;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Projects p onto the segment and clamps to its ends, so someone behind the passer is measured to
// the passer himself. From (0,0,0) to (10,0,0), a player at (13,0,4) gives t = 1.3, clamped to 1,
// and a distance of 5. When both ends coincide, t stays 0, which avoids a division by zero.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    p = Flat(p), a = Flat(a), b = Flat(b);
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector3::Distance(p, a + ab * t);
}

std::string Num(float v) {
    char buf[32];
    // A huge float prints more characters than the buffer holds; snprintf then cuts the text
    // instead of overrunning.
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

class Checker {
public:
    Checker(const LevelConfig& level, const LayoutAssumptions& assume) : _level(level), _assume(assume) {
        const auto& stages = level.GameFlowStagesData;
        // Runs one step past the passes: with 3 passing stages, index 3 is the shot. A level
        // without a shot stage gives null there and is skipped.
        for (std::size_t s = 0; s <= stages.size(); ++s) {
            const auto* defenders =
                s < stages.size()
                    ? &stages[s].DefenderConfigs
                    : (level.ShotOnGoalStageData ? &level.ShotOnGoalStageData->DefenderConfigs : nullptr);
            if (!defenders) continue;
            for (const auto& d : *defenders) {
                // emplace keeps an existing entry and stages come in rising order, so a defender
                // used in several stages keeps the earliest.
                _firstStage.emplace(d.DefenderGUID, static_cast<int>(s));
                _inStage[static_cast<int>(s)][d.DefenderGUID] = d.Config != nullptr;
            }
        }
    }

    std::vector<LayoutWarning> Run() {
        const auto& stages = _level.GameFlowStagesData;
        for (std::size_t s = 0; s < stages.size(); ++s) {
            const AttackerData* from = ResolveAttacker(_level, stages[s].PassingAttackerGUID);
            const AttackerData* to = ResolveAttacker(_level, stages[s].ReceivingAttackerGUID);
            // A stage whose GUIDs resolve to no attacker has no line to test and adds no warning
            // here.
            if (!from || !to) continue;
            const std::string at = "/GameFlowStagesData/" + std::to_string(s);
            CheckLine(static_cast<int>(s), at, "pass", from->TransformInfo.Position,
                      to->TransformInfo.Position, {from, to});
        }
        CheckShot();
        CheckSpacing();
        return std::move(_warnings);
    }

private:
    // A defender that stands still and stops the ball during stage `s`: one of a later stage (set
    // active when the level loads), one of no stage, or one of this stage without a movement.
    bool StandsInStage(const std::string& guid, int s) const {
        // A defender first listed in stage 2 counts as standing in stages 0 and 1. One listed in
        // stages 0 and 2 only does not count in stage 1, since his first stage has passed.
        auto first = _firstStage.find(guid);
        if (first == _firstStage.end() || first->second > s) return true;
        auto stage = _inStage.find(s);
        if (stage == _inStage.end()) return false;
        auto entry = stage->second.find(guid);
        return entry != stage->second.end() && !entry->second;
    }

    void CheckLine(int s, const std::string& at, const char* what, Vector3 a, Vector3 b,
                   std::set<const FootballerData*> skip) {
        const float clear = _assume.PlayerClearance;
        for (const AttackerData& other : _level.Attackers) {
            // Compares addresses, not GUIDs, so the skip set must point at the players inside this
            // level.
            if (skip.count(&other)) continue;
            float d = DistanceToSegment(other.TransformInfo.Position, a, b);
            // The limit itself is allowed: with a clearance of 2, a distance of 2 passes and 1.9
            // warns.
            if (d < clear)
                Warn(at, "attacker " + Quote(other.FootballerInfo.GUID) + " stands " + Num(d) +
                             " from the line of the " + what +
                             "; a ball that touches an attacker outside the stage fails it");
        }
        for (const DefenderData& other : _level.Defenders) {
            if (!StandsInStage(other.FootballerInfo.GUID, s)) continue;
            float d = DistanceToSegment(other.TransformInfo.Position, a, b);
            if (d < clear)
                Warn(at, "defender " + Quote(other.FootballerInfo.GUID) + " stands " + Num(d) +
                             " from the line of the " + what + " and stops the ball");
        }
        // A pass skips only its two attackers, so the keeper is tested here; the shot puts him in
        // the skip set and judges him separately.
        if (_level.GoalKeeper && !skip.count(&*_level.GoalKeeper)) {
            float d = DistanceToSegment(_level.GoalKeeper->TransformInfo.Position, a, b);
            if (d < clear) Warn(at, "the keeper stands " + Num(d) + " from the line of the " + what);
        }
    }

    void CheckShot() {
        const auto& shot = _level.ShotOnGoalStageData;
        if (!shot || !_level.Goal) return;
        const AttackerData* shooter = ResolveAttacker(_level, shot->ShootingAttackerGUID);
        if (!shooter) return;
        const std::string at = "/ShotOnGoalStageData";
        const Vector3 s = shooter->TransformInfo.Position;
        const Vector3 g = _level.Goal->TransformInfo.Position;
        const Vector3 facing = shooter->TransformInfo.Rotation * Vector3::forward();
        // Only a shooter with the non-moving config is checked further, because the line below is
        // built from his stored rotation.
        if (!As<GoalShooterNonMovingConfig>(shot->GoalShooterConfig.get())) return;
        // The division below needs a facing that advances in z and a goal ahead in z; otherwise
        // the line never reaches the goal line, or only backwards.
        if (facing.z <= 1e-3f || g.z <= s.z) {
            Warn(at + "/ShootingAttackerGUID",
                 "the shooter does not face the goal; the shot flies along his facing");
            return;
        }
        // Extends the facing until it reaches the goal's z. A shooter at x 0, z 20 facing (0.6, 0,
        // 0.8) with the goal at z 50 gives t = 37.5 and crosses at x = 22.5.
        const float t = (g.z - s.z) / facing.z;
        const Vector3 end = {s.x + facing.x * t, 0, g.z};
        const float off = end.x - g.x;
        // Keeps half a unit inside each post: a half width of 7 warns beyond 6.5.
        if (std::fabs(off) > _assume.GoalMouthHalfWidth - 0.5f)
            Warn(at + "/ShootingAttackerGUID", "the shooter faces the goal line " + Num(off) +
                                                   " from the goal's centre, outside the mouth");
        std::set<const FootballerData*> skip = {shooter};
        if (_level.GoalKeeper) skip.insert(&*_level.GoalKeeper);
        CheckLine(static_cast<int>(_level.GameFlowStagesData.size()), at, "shot", s, end, skip);
        if (_level.GoalKeeper && As<GoalKeeperNonMovingConfig>(shot->GoalKeeperConfig.get())) {
            float d = DistanceToSegment(_level.GoalKeeper->TransformInfo.Position, s, end);
            if (d < _assume.PlayerClearance)
                Warn(at + "/GoalKeeperConfig", "the shot runs straight at a keeper who does not move");
        }
    }

    void CheckSpacing() {
        std::vector<const FootballerData*> all;
        for (const auto& a : _level.Attackers)
            all.push_back(&a);
        for (const auto& d : _level.Defenders)
            all.push_back(&d);
        // Starting j after i visits each pair once and never compares a player with himself. The
        // keeper is not in this list.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                float d = Vector3::Distance(Flat(all[i]->TransformInfo.Position),
                                            Flat(all[j]->TransformInfo.Position));
                if (d < _assume.MinPlayerSpacing)
                    Warn("", "players " + Quote(all[i]->FootballerInfo.GUID) + " and " +
                                 Quote(all[j]->FootballerInfo.GUID) + " stand " + Num(d) + " apart");
            }
    }

    void Warn(const std::string& at, std::string reason) { _warnings.push_back({at, std::move(reason)}); }

    // Both are references, so the level and the assumptions must outlive the checker.
    const LevelConfig& _level;
    const LayoutAssumptions& _assume;
    std::map<std::string, int> _firstStage;
    std::map<int, std::map<std::string, bool>> _inStage;  // stage -> defender -> has a movement config
    std::vector<LayoutWarning> _warnings;
};

}  // namespace

std::vector<LayoutWarning> CheckLayout(const LevelConfig& level, const LayoutAssumptions& assume) {
    return Checker(level, assume).Run();
}

}  // namespace Configs
