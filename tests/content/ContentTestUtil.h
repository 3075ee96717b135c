#pragma once
// Small content for the loader tests: a valid level and the configs it names, as JSON to change.
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ContentSource.h"
#include "tests/support/TempDir.h"

namespace contenttest {

using Json = nlohmann::json;

inline Json ConfigFiles() {
    return {
        {"Pass", {{"type", "PassingAttackerNonMovingConfig"}}},
        {"Ring", {{"type", "ReceivingAttackerRotatingConfig"}, {"SectorAngle", 100}}},
        {"Open", {{"type", "ReceivingAttackerNonMovingConfig"}}},
        {"Shoot", {{"type", "GoalShooterNonMovingConfig"}}},
        {"Keeper", {{"type", "GoalKeeperMovingConfig"}}},
        {"Patrol", {{"type", "DefenderMoveByPathConfig"}}},
    };
}

// Two passes a1 -> a2 -> a3, a shot by a3, one patrolling defender, a keeper, two stars.
inline Json Level() {
    return Json::parse(R"({
      "Goal": {"Position": [0, 0, 60]},
      "Attackers": [
        {"GUID": "a1", "Position": [0, 0, 0]},
        {"GUID": "a2", "Position": [-6, 0, 18]},
        {"GUID": "a3", "Position": [4, 0, 36], "Yaw": -10}
      ],
      "Defenders": [{"GUID": "d1", "Position": [9, 0, 8], "PathPoints": [[9, 0, 8], [13, 0, 8]]}],
      "GoalKeeper": {"GUID": "gk", "Position": [0, 0, 60], "Yaw": 180},
      "Stars": [{"LinkedToGUID": "a2", "LinkedAngle": 180}, {"Position": [-2, 1.5, 6]}],
      "GameFlowStagesData": [
        {"PassingAttackerGUID": "a1", "PassingAttackerConfig": "Pass",
         "ReceivingAttackerGUID": "a2", "ReceivingAttackerConfig": "Ring",
         "DefenderConfigs": [{"DefenderGUID": "d1", "Config": "Patrol"}]},
        {"PassingAttackerGUID": "a2", "PassingAttackerConfig": "Pass",
         "ReceivingAttackerGUID": "a3", "ReceivingAttackerConfig": "Ring"}
      ],
      "ShotOnGoalStageData": {"ShootingAttackerGUID": "a3", "GoalShooterConfig": "Shoot",
                              "GoalKeeperGUID": "gk", "GoalKeeperConfig": "Keeper"}
    })");
}

// A content source with the configs above, the given levels and a game file listing them.
inline Configs::MemoryContentSource Source(const std::vector<std::pair<std::string, Json>>& levels) {
    Configs::MemoryContentSource source;
    Json names = Json::array();
    for (const auto& [name, level] : levels) {
        source.Set("levels/" + name + ".json", level.dump());
        names.push_back(name);
    }
    const Json configs = ConfigFiles();
    for (const auto& [name, config] : configs.items())
        source.Set("configs/" + name + ".json", config.dump());
    source.Set("game.json", Json{{"Levels", names}}.dump());
    return source;
}

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("PD_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::filesystem::path Fixture(const std::string& name) {
    return SourceDir() / "tests" / "content" / "fixtures" / name;
}

// A fresh folder, removed afterwards.
using TempDir = testsupport::TempDir;

}  // namespace contenttest
