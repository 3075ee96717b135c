// Loading levels and configs from JSON: every problem is reported with file, pointer and reason,
// nothing half-loads, and configs are shared.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ContentTestUtil.h"
#include "content/ContentLoader.h"
#include "content/FootballerResolution.h"

namespace {

using namespace Configs;
using contenttest::Json;

// Returns the first problem that matches severity, file and JSON pointer exactly, or null. The
// result points into the report, so it must not be used after the loader that owns the report is
// gone.
const ContentProblem* FindProblem(const ContentReport& report, ProblemSeverity severity,
                                  const std::string& file, const std::string& pointer) {
    for (const ContentProblem& p : report.Problems())
        if (p.Severity == severity && p.File == file && p.Pointer == pointer) return &p;
    return nullptr;
}

// Joins all problems into one text, one per line. The tests stream it into failed checks, so that
// the output shows what the loader complained about.
std::string Dump(const ContentReport& report) {
    std::string all;
    for (const ContentProblem& p : report.Problems())
        all += p.ToString() + "\n";
    return all;
}

TEST(ContentLoader, LoadsALevelWithItsDefaultsAndSharedConfigs) {
    // Both levels come from the same template and so name the same configs, which the sharing
    // checks at the end depend on.
    auto source = contenttest::Source({{"one", contenttest::Level()}, {"two", contenttest::Level()}});
    ContentLoader loader(source);
    auto game = loader.LoadGame();
    ASSERT_NE(game, nullptr) << Dump(loader.Report());
    // An empty report means no warnings either, so the template is a clean base: any problem in a
    // test that changes it comes from that change.
    EXPECT_TRUE(loader.Report().Empty()) << Dump(loader.Report());
    ASSERT_EQ(game->Levels.size(), 2u);

    const LevelConfig& level = *game->Levels[0];
    EXPECT_EQ(level.Name, "one");
    EXPECT_TRUE(level.IsValid());
    EXPECT_FALSE(level.IsRefused());
    EXPECT_FLOAT_EQ(level.LevelDuration, 30);
    EXPECT_EQ(level.SoftCurrencyReward(), 200);
    EXPECT_EQ(level.Field.PatternName, "Grass");
    ASSERT_TRUE(level.Goal);
    EXPECT_EQ(level.Goal->TransformInfo.Position, engine::Vector3(0, 0, 60));
    // The third attacker gives its rotation as a yaw in degrees, which becomes a turn about the y
    // axis. The first gives none and gets the identity.
    EXPECT_EQ(level.Attackers[2].TransformInfo.Rotation, engine::Quaternion::Euler(0, -10, 0));
    EXPECT_EQ(level.Attackers[0].TransformInfo.Rotation, engine::Quaternion::identity());
    EXPECT_EQ(level.Defenders[0].DefenderInfo.PathPoints.size(), 2u);
    EXPECT_EQ(level.Stars[0].StarInfo.LinkedToGUID, "a2");
    EXPECT_FLOAT_EQ(level.Stars[0].StarInfo.LinkedAngle, 180);
    // A star without a link gets an empty GUID, which is how code can tell it from a linked one.
    EXPECT_EQ(level.Stars[1].StarInfo.LinkedToGUID, "");

    // One object per config, whichever stage or level names it.
    const auto& stages = level.GameFlowStagesData;
    // These checks compare pointers, not contents. Sharing has to hold between stages, between
    // levels and with the library's own entry.
    EXPECT_EQ(stages[0].ReceivingAttackerConfig, stages[1].ReceivingAttackerConfig);
    EXPECT_EQ(stages[0].ReceivingAttackerConfig,
              game->Levels[1]->GameFlowStagesData[0].ReceivingAttackerConfig);
    EXPECT_EQ(stages[0].ReceivingAttackerConfig, game->Library->Find("Ring"));
    // As returns null when the config is of another variant, so the check below also proves that
    // the type was read correctly.
    auto ring = As<ReceivingAttackerRotatingConfig>(stages[0].ReceivingAttackerConfig.get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Name, "Ring");
    EXPECT_FLOAT_EQ(ring->SectorAngle, 100);  // given
    EXPECT_FLOAT_EQ(ring->RotateSpeed, 120);  // default
    EXPECT_EQ(stages[0].DefenderConfigs[0].Config, game->Library->Find("Patrol"));
}

// One way to spoil a valid level: a label for the output, the change to make, and the pointer and
// part of the reason that the report must then contain.
struct BrokenCase {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* pointer;
    const char* reason;
};

// Each case makes one change to a good level. The pointer must name the exact spot, down to the
// array index, so that someone editing the file can find it.
TEST(ContentLoader, RefusesALevelWithAnErrorNamingFilePointerAndReason) {
    const BrokenCase cases[] = {
        {"missing member", [](Json& l) { l["Attackers"][1].erase("GUID"); }, "/Attackers/1/GUID",
         "missing member \"GUID\""},
        {"wrong type", [](Json& l) { l["LevelDuration"] = "30"; }, "/LevelDuration",
         "expected a number, found a string"},
        {"wrong type in a vector",
         [](Json& l) {
             // Only the middle element is wrong, so the pointer has to end in /1 and not stop at
             // the array.
             l["Goal"]["Position"] = Json::array({0, "0", 60});
         },
         "/Goal/Position/1", "expected a number"},
        {"no goal", [](Json& l) { l.erase("Goal"); }, "/Goal", "a level needs a goal"},
        {"no attackers", [](Json& l) { l["Attackers"] = Json::array(); }, "/Attackers",
         "the level has no attackers"},
        {"no passing stage", [](Json& l) { l["GameFlowStagesData"] = Json::array(); }, "/GameFlowStagesData",
         "no passing stage"},
        {"no shot", [](Json& l) { l.erase("ShotOnGoalStageData"); }, "/ShotOnGoalStageData",
         "missing member"},
        {"unknown config", [](Json& l) { l["GameFlowStagesData"][0]["PassingAttackerConfig"] = "PassFast"; },
         "/GameFlowStagesData/0/PassingAttackerConfig", "unknown config \"PassFast\""},
        {"config of the wrong family",
         [](Json& l) { l["GameFlowStagesData"][1]["ReceivingAttackerConfig"] = "Patrol"; },
         "/GameFlowStagesData/1/ReceivingAttackerConfig",
         "config \"Patrol\" is a DefenderMoveByPathConfig, not a receiving attacker config"},
        {"GUID naming nothing", [](Json& l) { l["GameFlowStagesData"][0]["ReceivingAttackerGUID"] = "a9"; },
         "/GameFlowStagesData/0/ReceivingAttackerGUID", "names no player"},
        {"GUID naming a defender",
         [](Json& l) { l["GameFlowStagesData"][0]["ReceivingAttackerGUID"] = "d1"; },
         "/GameFlowStagesData/0/ReceivingAttackerGUID", "names a defender, not an attacker"},
        {"keeper GUID naming an attacker", [](Json& l) { l["ShotOnGoalStageData"]["GoalKeeperGUID"] = "a1"; },
         "/ShotOnGoalStageData/GoalKeeperGUID", "names an attacker, not a goal keeper"},
        {"stage defender naming an attacker",
         [](Json& l) { l["GameFlowStagesData"][0]["DefenderConfigs"][0]["DefenderGUID"] = "a3"; },
         "/GameFlowStagesData/0/DefenderConfigs/0/DefenderGUID", "not a defender"},
        {"unknown stage GUID", [](Json& l) { l["GameFlowStagesData"][0]["PassingAttackerGUID"] = "unknown"; },
         "/GameFlowStagesData/0/PassingAttackerGUID", "the GUID is \"unknown\""},
        {"star linked to a defender", [](Json& l) { l["Stars"][0]["LinkedToGUID"] = "d1"; },
         "/Stars/0/LinkedToGUID", "names a defender, not an attacker"},
        {"two players with one GUID", [](Json& l) { l["GoalKeeper"]["GUID"] = "a2"; }, "/GoalKeeper/GUID",
         "two players have the GUID \"a2\" (the other is at /Attackers/1/GUID)"},
        {"reserved GUID", [](Json& l) { l["Attackers"][0]["GUID"] = "unknown"; }, "/Attackers/0/GUID",
         "\"unknown\" is kept for a missing player"},
        {"one path point", [](Json& l) { l["Defenders"][0]["PathPoints"] = Json::parse("[[9, 0, 8]]"); },
         "/Defenders/0/PathPoints", "at least two points"},
        {"path walker without a path", [](Json& l) { l["Defenders"][0].erase("PathPoints"); },
         "/GameFlowStagesData/0/DefenderConfigs/0/Config", "fewer than two path points"},
        {"self pass", [](Json& l) { l["GameFlowStagesData"][1]["ReceivingAttackerGUID"] = "a2"; },
         "/GameFlowStagesData/1/ReceivingAttackerGUID", "cannot pass to himself"},
        {"rotation given twice", [](Json& l) { l["Attackers"][2]["Rotation"] = Json::parse("[0, 0, 0, 1]"); },
         "/Attackers/2/Yaw", "either \"Rotation\" or \"Yaw\""},
        {"zero quaternion", [](Json& l) { l["Attackers"][0]["Rotation"] = Json::parse("[0, 0, 0, 0]"); },
         "/Attackers/0/Rotation", "zero quaternion"},
        {"negative duration", [](Json& l) { l["LevelDuration"] = -5; }, "/LevelDuration", "above 0"},
        {"fractional reward", [](Json& l) { l["SoftCurrencyReward"] = 2.5; }, "/SoftCurrencyReward",
         "expected a whole number"},
        {"empty pattern name",
         [](Json& l) {
             // The member is present but empty, which must be refused at the member itself and not
             // be treated as left out.
             l["Field"] = {{"PatternName", ""}};
         },
         "/Field/PatternName", "needs a pattern name"},
        {"colour channel out of range",
         [](Json& l) {
             // A channel above 1 is refused rather than clamped. It is the first of the three,
             // hence the /0 in the pointer.
             l["Field"] = {{"CustomColor", Json::array({1.5, 0, 0})}};
         },
         "/Field/CustomColor/0", "between 0 and 1"},
        {"bad hex colour",
         [](Json& l) {
             // The text has the right length and the leading #, so the G, which is no hex digit,
             // is all that makes it invalid.
             l["Field"] = {{"CustomColor", "#12345G"}};
         },
         "/Field/CustomColor", "expected a colour"},
        {"not an object", [](Json& l) { l = Json::array(); }, "", "expected an object, found an array"},
    };
    for (const BrokenCase& c : cases) {
        // A fresh copy for each case keeps the changes from piling up, so a reported problem
        // belongs to this case alone.
        Json level = contenttest::Level();
        c.breakIt(level);
        auto source = contenttest::Source({{"x", level}});
        ContentLoader loader(source);
        // An error gives null and not a partly filled level.
        EXPECT_EQ(loader.LoadLevel("x"), nullptr) << c.what;
        const ContentProblem* p =
            FindProblem(loader.Report(), ProblemSeverity::Error, "levels/x.json", c.pointer);
        ASSERT_NE(p, nullptr) << c.what << "\n" << Dump(loader.Report());
        // Only a part of the reason is matched, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(p->Reason.find(c.reason), std::string::npos) << c.what << ": " << p->Reason;
    }
}

TEST(ContentLoader, ReportsBadJsonWithItsPosition) {
    Configs::MemoryContentSource source;
    source.Set("levels/x.json", "{\n  \"Goal\": {\"Position\": [0, 0, 60]\n");
    ContentLoader loader(source);
    EXPECT_EQ(loader.LoadLevel("x"), nullptr);
    // Text that does not parse has no members to point at, so the problem carries an empty pointer
    // and applies to the whole file.
    const ContentProblem* p = FindProblem(loader.Report(), ProblemSeverity::Error, "levels/x.json", "");
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->Reason.find("not valid JSON"), std::string::npos);
    EXPECT_NE(p->Reason.find("line 3"), std::string::npos) << p->Reason;
    // rfind with position 0 can match only at the start, so this checks how the printed problem
    // begins: file, severity, then reason.
    EXPECT_EQ(p->ToString().rfind("levels/x.json: error: not valid JSON", 0), 0u) << p->ToString();
}

TEST(ContentLoader, RefusesNestingTooDeepWithoutCrashing) {
    Configs::MemoryContentSource source;
    // The brackets balance, so only the depth is wrong. A reader that called itself once per level
    // could use up the stack on 100000 of them.
    source.Set("levels/x.json", std::string(100000, '[') + std::string(100000, ']'));
    ContentLoader loader(source);
    EXPECT_EQ(loader.LoadLevel("x"), nullptr);
    ASSERT_NE(loader.Report().Find("nests deeper"), nullptr) << Dump(loader.Report());
}

TEST(ContentLoader, WarnsAboutUnknownAndRepeatedMembersButLoads) {
    Json level = contenttest::Level();
    level["Comment"] = "by hand";
    level["Attackers"][1]["Speed"] = 3;
    // A misspelt member is added next to the correct one, three levels down. It shows that the
    // check for unknown members reaches nested objects, and since Config is still there the level
    // stays valid.
    level["GameFlowStagesData"][0]["DefenderConfigs"][0]["Confg"] = "Patrol";
    std::string text = level.dump();
    // A JSON object in memory cannot hold one name twice, so the repeats are put into the text,
    // just before the closing brace.
    text.insert(text.size() - 1, ",\"LevelDuration\":40,\"LevelDuration\":45");
    Configs::MemoryContentSource source = contenttest::Source({});
    source.Set("levels/x.json", text);
    ContentLoader loader(source);
    auto loaded = loader.LoadLevel("x");
    ASSERT_NE(loaded, nullptr) << Dump(loader.Report());
    // Of the repeated values the last one counts, here 45 and not 40. The repeat itself is
    // reported as a warning.
    EXPECT_FLOAT_EQ(loaded->LevelDuration, 45);
    const ContentReport& r = loader.Report();
    EXPECT_EQ(r.ErrorCount(), 0u);
    EXPECT_NE(FindProblem(r, ProblemSeverity::Warning, "levels/x.json", "/Comment"), nullptr) << Dump(r);
    EXPECT_NE(FindProblem(r, ProblemSeverity::Warning, "levels/x.json", "/Attackers/1/Speed"), nullptr);
    EXPECT_NE(FindProblem(r, ProblemSeverity::Warning, "levels/x.json",
                          "/GameFlowStagesData/0/DefenderConfigs/0/Confg"),
              nullptr);
    EXPECT_NE(FindProblem(r, ProblemSeverity::Warning, "levels/x.json", "/LevelDuration"), nullptr);
}

TEST(ContentLoader, RefusesABrokenLevelButLoadsTheOthersInTheirPlaces) {
    Json broken = contenttest::Level();
    // Taking away the goal is enough for the level to be refused, while the rest of its content is
    // fine.
    broken.erase("Goal");
    auto source = contenttest::Source(
        {{"first", contenttest::Level()}, {"broken", broken}, {"third", contenttest::Level()}});
    // The list names four levels. One is broken and one has no file at all, and both stand before
    // a good one.
    source.Set("game.json", R"({"Levels": ["first", "broken", "missing", "third"]})");
    ContentLoader loader(source);
    auto game = loader.LoadGame();
    ASSERT_NE(game, nullptr);
    // Refused levels keep their place in the list. Dropping them would move "third" from index 3
    // to index 1, and every position after a broken level would mean another level.
    ASSERT_EQ(game->Levels.size(), 4u);
    EXPECT_TRUE(game->Levels[0]->IsValid());
    EXPECT_TRUE(game->Levels[1]->IsRefused());
    EXPECT_FALSE(game->Levels[1]->IsValid());
    EXPECT_TRUE(game->Levels[1]->Attackers.empty());  // nothing of the broken level is kept
    // The reason is kept on the level itself, with the file and the failing member, so it can be
    // shown without the loader's report.
    EXPECT_NE(game->Levels[1]->RefusedReason().find("levels/broken.json"), std::string::npos);
    EXPECT_NE(game->Levels[1]->RefusedReason().find("Goal"), std::string::npos);
    EXPECT_TRUE(game->Levels[2]->IsRefused());
    // A level whose file is missing still gets the name from the list, so it can be identified.
    EXPECT_EQ(game->Levels[2]->Name, "missing");
    EXPECT_NE(FindProblem(loader.Report(), ProblemSeverity::Error, "levels/missing.json", ""), nullptr);
    EXPECT_EQ(game->Levels[3]->Name, "third");
    EXPECT_TRUE(game->Levels[3]->IsValid());
}

TEST(ContentLoader, ABrokenConfigRefusesEveryLevelThatNamesIt) {
    auto source = contenttest::Source({{"one", contenttest::Level()}});
    Json other = contenttest::Level();
    // The second level is switched to another config in each of its stages, so it no longer
    // depends on Ring and must survive when Ring breaks.
    for (auto& stage : other["GameFlowStagesData"])
        stage["ReceivingAttackerConfig"] = "Open";
    source.Set("levels/two.json", other.dump());
    source.Set("game.json", R"({"Levels": ["one", "two"]})");
    // Overwrites the good Ring config. The type is valid, so the negative sector count is what
    // gets it refused.
    source.Set("configs/Ring.json", R"({"type": "ReceivingAttackerRotatingConfig", "SectorsAmount": -1})");
    ContentLoader loader(source);
    auto game = loader.LoadGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->Levels[0]->IsRefused());
    EXPECT_TRUE(game->Levels[1]->IsValid());
    EXPECT_NE(FindProblem(loader.Report(), ProblemSeverity::Error, "configs/Ring.json", "/SectorsAmount"),
              nullptr)
        << Dump(loader.Report());
    // The problem is reported twice on purpose: once in the config's own file with the real cause,
    // and once where the level names it, to explain why that level is refused.
    const ContentProblem* use = FindProblem(loader.Report(), ProblemSeverity::Error, "levels/one.json",
                                            "/GameFlowStagesData/0/ReceivingAttackerConfig");
    ASSERT_NE(use, nullptr);
    EXPECT_NE(use->Reason.find("config \"Ring\" is refused"), std::string::npos);
    // A refused config must not be found in the library, or a later lookup could hand it out.
    EXPECT_EQ(game->Library->Find("Ring"), nullptr);
}

TEST(ContentLoader, ReportsConfigProblems) {
    // Each row is a config text, the pointer where the error must appear and a part of its reason.
    // Where a rule covers two members, as with the flip times, the error is expected at one of
    // them.
    const struct {
        const char* json;
        const char* pointer;
        const char* reason;
    } cases[] = {
        {R"({"SectorAngle": 80})", "/type", "missing member \"type\""},
        {R"({"type": "ReceivingAttackerWobblyConfig"})", "/type",
         "unknown config variant \"ReceivingAttackerWobblyConfig\""},
        {R"({"type": "ReceivingAttackerConfig"})", "/type", "unknown config variant"},
        {R"({"type": "ReceivingAttackerFlipRotatingConfig", "MinFlipTime": 3, "MaxFlipTime": 2})",
         "/MinFlipTime", "must not be above MaxFlipTime"},
        {R"({"type": "ReceivingAttackerResizeRotatingConfig", "ResizeDownTime": 0})", "/ResizeDownTime",
         "above 0"},
        {R"({"type": "ReceivingAttackerRotatingConfig", "SectorAngle": 400})", "/SectorAngle",
         "between 0 and 360"},
        {R"({"type": "ReceivingAttackerRotatingConfig", "Clockwize": "yes"})", "/Clockwize",
         "expected true or false"},
        {R"({"type": "DefenderPenaltyMovingConfig", "StartSide": "Middle"})", "/StartSide",
         "expected \"Random\", \"Left\" or \"Right\""},
        {R"({"type": "DefenderMoveToAttackerConfig", "Speed": 0})", "/Speed", "above 0"},
        {R"({"type": "BallConfig", "Bounciness": 1})", "/Bounciness", "below 1"},
        {R"({"type": "BallConfig", "SpeedCurve": []})", "/SpeedCurve", "a non-empty array of keys"},
        {R"({"type": "BallConfig", "SpeedCurve": [[0, 1], [0, 2]]})", "/SpeedCurve/1/0",
         "times must increase"},
        {R"({"type": "BallConfig", "SpeedCurve": [[0, 1, 2]]})", "/SpeedCurve/0", "expected a key"},
        {R"({"type": "CameraConfig", "Offset": [0, 20]})", "/Offset", "expected [x, y, z]"},
        {R"({"type": "GoalKeeperMovingConfig", "MovingSpeed": -1})", "/MovingSpeed", "above 0"},
    };
    for (const auto& c : cases) {
        // The source holds nothing but this config, with no game file and no level, so the row
        // also shows that a config can be loaded alone.
        Configs::MemoryContentSource source;
        source.Set("configs/C.json", c.json);
        ContentLoader loader(source);
        // As with levels, a single error gives null, even if the other members could be read.
        EXPECT_EQ(loader.LoadConfig("C"), nullptr) << c.json;
        const ContentProblem* p =
            FindProblem(loader.Report(), ProblemSeverity::Error, "configs/C.json", c.pointer);
        ASSERT_NE(p, nullptr) << c.json << "\n" << Dump(loader.Report());
        EXPECT_NE(p->Reason.find(c.reason), std::string::npos) << c.json << ": " << p->Reason;
    }
}

TEST(ContentLoader, ReadsEveryFieldOfAVariant) {
    Configs::MemoryContentSource source;
    // The values are meant to be told apart from defaults and from each other, so a field filled
    // from the wrong member is noticed.
    source.Set("configs/Swap.json",
               R"({"type": "ReceivingAttackerSwapRotatingConfig", "GoodZonesColor": "#FF000080",
        "ZonesCirceRandomRotation": false, "SectorAngle": 70, "SectorsAmount": 3, "RotateSpeed": 90, "Clockwize": true,
        "MinNormalTime": 0.6, "MaxNormalTime": 1.1, "MinSwapTime": 0.7, "MaxSwapTime": 1.3})");
    source.Set("configs/Dodge.json", R"({"type": "GoalKeeperPenaltyMovingConfig", "UseLocalDirections": true,
        "StartSide": "Right", "OneByOneSide": true, "MovingShiftFromCenter": 4, "MovingSpeedFromCenter": 10,
        "MovingSpeedToCenter": 7, "CenterTime": 0.3, "EdgeTime": 0.4})");
    ContentLoader loader(source);
    auto swap = As<ReceivingAttackerSwapRotatingConfig>(loader.LoadConfig("Swap"));
    ASSERT_NE(swap, nullptr);
    // The eight-digit form puts alpha last: FF, 00, 00, 80 become 255, 0, 0 and 128.
    EXPECT_EQ(swap->GoodZonesColor, engine::Color::FromBytes(255, 0, 0, 128));
    EXPECT_FALSE(swap->ZonesCirceRandomRotation);
    EXPECT_EQ(swap->SectorsAmount, 3);
    EXPECT_TRUE(swap->Clockwize);
    EXPECT_FLOAT_EQ(swap->MaxSwapTime, 1.3f);
    // The same loader reads a config of another family, and the report checked below covers both
    // loads.
    auto dodge = As<GoalKeeperPenaltyMovingConfig>(loader.LoadConfig("Dodge"));
    ASSERT_NE(dodge, nullptr);
    EXPECT_TRUE(dodge->UseLocalDirections);
    EXPECT_EQ(dodge->StartSide, PenaltyMovingSide::Right);
    EXPECT_FLOAT_EQ(dodge->EdgeTime, 0.4f);
    EXPECT_TRUE(loader.Report().Empty());
    // Asking twice for one name must give the same object, since levels and stages share configs
    // by pointer.
    EXPECT_EQ(loader.LoadConfig("Swap"), loader.LoadConfig("Swap"));
}

TEST(ContentLoader, ReadsCurvesIntoAnimationCurves) {
    Configs::MemoryContentSource source;
    source.Set("configs/Ball.json", R"({"type": "BallConfig",
        "SpeedCurve": [[0, 1.2], [1, 1]],
        "MoveInDirectionPosYCurve": [[0, 0, 0.32, 0.32], [0.5, 0.08, 0, 0], [1, 0, -0.32, -0.32]]})");
    ContentLoader loader(source);
    auto ball = As<BallConfig>(loader.LoadConfig("Ball"));
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->SpeedCurve.length(), 2);
    // A key of two numbers is only time and value. Its tangents are 0, so the curve leaves the key
    // level.
    EXPECT_FLOAT_EQ(ball->SpeedCurve.keys()[0].outTangent, 0);  // a two-number key is flat
    EXPECT_FLOAT_EQ(ball->SpeedCurve.Evaluate(0), 1.2f);
    // Time 5 lies far beyond the last key at 1, and the curve keeps that key's value instead of
    // running on.
    EXPECT_FLOAT_EQ(ball->SpeedCurve.Evaluate(5), 1.0f);  // clamped past the last key
    const auto& height = ball->MoveInDirectionPosYCurve;
    ASSERT_EQ(height.length(), 3);
    // The keys follow 0.32 t (1 - t): at 0.5 this gives 0.32 * 0.25 = 0.08 with slope 0, and at 1
    // the slope is -0.32, which is the tangent checked next.
    EXPECT_FLOAT_EQ(height.keys()[1].value, 0.08f);
    EXPECT_FLOAT_EQ(height.keys()[2].inTangent, -0.32f);
    // Hermite keys with those tangents trace 0.32 t (1 - t).
    EXPECT_NEAR(height.Evaluate(0.25f), 0.32f * 0.25f * 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(height.Evaluate(1), 0);
    EXPECT_TRUE(loader.Report().Empty());
    // Curves left out stay flat.
    EXPECT_FLOAT_EQ(ball->PowerfulSpeedCurve.Evaluate(0.5f), 1);
}

TEST(ContentLoader, WarnsAboutCurvesThatDoNotEndWhereTheBallNeeds) {
    Configs::MemoryContentSource source;
    // The speed curve ends at 0.7 and the height curve at 0.5. The curves in the test above end at
    // 1 and 0 and load without a warning.
    source.Set("configs/Ball.json", R"({"type": "BallConfig", "SpeedCurve": [[0, 1], [1, 0.7]],
        "PowerfulMoveInDirectionPosYCurve": [[0, 0], [1, 0.5]]})");
    ContentLoader loader(source);
    // The config is still returned: an odd end is a warning for the person who wrote it, not an
    // error.
    EXPECT_NE(loader.LoadConfig("Ball"), nullptr);
    EXPECT_NE(FindProblem(loader.Report(), ProblemSeverity::Warning, "configs/Ball.json", "/SpeedCurve"),
              nullptr);
    EXPECT_NE(FindProblem(loader.Report(), ProblemSeverity::Warning, "configs/Ball.json",
                          "/PowerfulMoveInDirectionPosYCurve"),
              nullptr);
}

TEST(ContentLoader, AGameFileWithAnErrorGivesNoGame) {
    // The rows are a wrong type, a missing list, a bad colour, a level name that leaves the
    // folder, a config of the wrong family, a negative delay and a file that is not an object.
    const char* cases[] = {
        R"({"Levels": "one"})",
        R"({"FieldColors": ["#00FF00"]})",
        R"({"Levels": ["one"], "FieldColors": ["green"]})",
        R"({"Levels": ["../one"]})",
        R"({"Levels": ["one"], "BallConfig": "Ring"})",
        R"({"Levels": ["one"], "LevelCompleteDelay": -1})",
        "[]",
    };
    for (const char* text : cases) {
        // The level itself is good in each case, so the errors can only come from the game file.
        auto source = contenttest::Source({{"one", contenttest::Level()}});
        source.Set("game.json", text);
        ContentLoader loader(source);
        // An error in the game file refuses the whole game, unlike a broken level, which only
        // marks its own slot as refused.
        EXPECT_EQ(loader.LoadGame(), nullptr) << text;
        EXPECT_TRUE(loader.Report().HasErrors()) << text;
        EXPECT_EQ(loader.Report().Problems().front().File, "game.json") << text;
    }
    // With no game.json at all there must still be an entry in the report, so the caller does not
    // get null without a reason.
    Configs::MemoryContentSource empty;
    ContentLoader loader(empty);
    EXPECT_EQ(loader.LoadGame(), nullptr);
    EXPECT_NE(loader.Report().Find("game.json: error: the file does not exist"), nullptr);
}

TEST(ContentLoader, ReadsTheGameFile) {
    auto source = contenttest::Source({{"one", contenttest::Level()}});
    source.Set("configs/Ball.json", R"({"type": "BallConfig", "Speed": 70})");
    source.Set("game.json",
               R"({"Levels": ["one"], "LevelCompleteDelay": 3, "ComparisionTimePercentAfterFoul": 0.3,
        "FieldColors": ["#06AB5F", [0.2, 0.6, 0.3]], "BallConfig": "Ball", "ContentVersion": "2.1"})");
    ContentLoader loader(source);
    auto game = loader.LoadGame();
    ASSERT_NE(game, nullptr) << Dump(loader.Report());
    EXPECT_FLOAT_EQ(game->LevelCompleteDelay, 3);
    EXPECT_FLOAT_EQ(game->ComparisionTimePercentAfterFoul, 0.3f);
    // This member is not in the file, so 0.1 is the default. The two values before it are given.
    EXPECT_FLOAT_EQ(game->AdditionalTimePercentAfterContinueAfterFoul, 0.1f);
    ASSERT_EQ(game->FieldColors().size(), 2u);
    // The hex pairs 06, AB and 5F are 6, 171 and 95. The second colour uses the array form with
    // three channels and gets alpha 1.
    EXPECT_EQ(game->FieldColors()[0], engine::Color::FromBytes(6, 171, 95));
    EXPECT_EQ(game->FieldColors()[1], engine::Color(0.2f, 0.6f, 0.3f, 1));
    ASSERT_NE(game->BallConfig, nullptr);
    EXPECT_FLOAT_EQ(game->BallConfig->Speed, 70);
    // A config the game file does not name stays null, so code that uses it has to check first.
    EXPECT_EQ(game->CameraConfig, nullptr);
    EXPECT_EQ(game->ContentVersion, "2.1");
}

TEST(ContentLoader, ReadsServerOnlyPatternsWithTheirTextures) {
    auto source = contenttest::Source({{"one", contenttest::Level()}});
    // These eight bytes are the PNG signature, and the rest is filler. The loader accepts the
    // file, so it does not decode the image at this point.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
    source.Set("textures/goal.png", png);
    source.Set("textures/loop.png", png);
    source.Set("textures/fake.png", "GIF89a");
    source.Set("game.json", R"({"Levels": ["one"], "ServerOnlyPatterns": [{"Name": "Stripes",
        "GoalTileTexture": "goal.png", "CenterTileTexture": "loop.png", "LoopingTileTexture": "loop.png",
        "LoopingTilingOffset": [2, 4, 0, 0.5]}]})");
    ContentLoader loader(source);
    auto game = loader.LoadGame();
    ASSERT_NE(game, nullptr) << Dump(loader.Report());
    ASSERT_NE(game->ServerOnlyPatterns(), nullptr);
    const FieldPatternEntry& p = game->ServerOnlyPatterns()->Patterns.at(0);
    EXPECT_EQ(p.Name, "Stripes");
    // The asset name includes the textures folder, although the game file gives only the file
    // name.
    EXPECT_EQ(p.GoalTileTexture.AssetName, "textures/goal.png");
    EXPECT_EQ(p.GoalTileTexture.Png->size(), png.size());
    // This offset was left out and gets a scale of 1 with no shift, so the texture is used as it
    // is. The looping one shows the given values in order.
    EXPECT_EQ(p.GoalTilingOffset, engine::Vector4(1, 1, 0, 0));
    EXPECT_EQ(p.LoopingTilingOffset, engine::Vector4(2, 4, 0, 0.5f));

    // The three textures fail for three reasons: the wrong format, a path that leaves the folder
    // and a file that does not exist.
    source.Set("game.json", R"({"Levels": ["one"], "ServerOnlyPatterns": [{"Name": "Bad",
        "GoalTileTexture": "fake.png", "CenterTileTexture": "../goal.png", "LoopingTileTexture": "none.png"}]})");
    // A new loader starts with an empty report, so the problems found below belong to the changed
    // game file.
    ContentLoader again(source);
    EXPECT_EQ(again.LoadGame(), nullptr);
    // All three textures are expected in one report, so the loader must go on after the first bad
    // one instead of stopping there.
    EXPECT_NE(again.Report().Find(
                  "/ServerOnlyPatterns/0/GoalTileTexture: error: the texture textures/fake.png is not a PNG"),
              nullptr)
        << Dump(again.Report());
    EXPECT_NE(again.Report().Find("/ServerOnlyPatterns/0/CenterTileTexture: error:"), nullptr);
    EXPECT_NE(again.Report().Find(
                  "/ServerOnlyPatterns/0/LoopingTileTexture: error: the texture textures/none.png cannot"),
              nullptr);
}

TEST(ContentLoader, KeepsToItsLimits) {
    Json level = contenttest::Level();
    // 70 more stars come on top of those in the template, which is well over the limit of 64. Each
    // is valid alone, so only the count can be refused.
    for (int i = 0; i < 70; ++i)
        level["Stars"].push_back({{"Position", {0, 1, i}}});
    auto source = contenttest::Source({{"x", level}});
    // 2u << 20 is 2,097,152 bytes of spaces. The file is turned down while it is read, before any
    // parsing, as the reason checked below shows.
    source.Set("levels/big.json", std::string(2u << 20, ' '));
    ContentLoader loader(source);
    EXPECT_EQ(loader.LoadLevel("x"), nullptr);
    EXPECT_NE(loader.Report().Find("levels/x.json:/Stars: error: at most 64 entries"), nullptr)
        << Dump(loader.Report());
    EXPECT_EQ(loader.LoadLevel("big"), nullptr);
    EXPECT_NE(loader.Report().Find("levels/big.json: error: the file cannot be read"), nullptr);
}

TEST(ContentLoader, WarnsAboutPlayersInTheWay) {
    Json level = contenttest::Level();
    // This defender stands right on the first pass and no stage gives it a config, so it never
    // moves out of the way. The reported distance is therefore 0.0.
    level["Defenders"].push_back(
        {{"GUID", "wall"}, {"Position", {-3, 0, 9}}});  // on the first pass, in no stage
    level["Attackers"].push_back({{"GUID", "a4"}, {"Position", {-1, 0, 27}}});  // on the second pass
    // The template turns this attacker by -10 degrees. At 60 he still faces the goal line, but the
    // shot would go past the goal, which is worth a warning.
    level["Attackers"][2]["Yaw"] = 60;                                          // shooting wide
    auto source = contenttest::Source({{"x", level}});
    ContentLoader loader(source);
    // The level must load in spite of three doubtful placements: they make it odd to play, not
    // invalid.
    ASSERT_NE(loader.LoadLevel("x"), nullptr) << Dump(loader.Report());
    const ContentReport& r = loader.Report();
    EXPECT_NE(
        r.Find("/GameFlowStagesData/0: warning: defender \"wall\" stands 0.0 from the line of the pass"),
        nullptr)
        << Dump(r);
    EXPECT_NE(r.Find("/GameFlowStagesData/1: warning: attacker \"a4\" stands"), nullptr);
    EXPECT_NE(r.Find("/ShotOnGoalStageData/ShootingAttackerGUID: warning: the shooter faces the goal line"),
              nullptr);
    EXPECT_EQ(r.ErrorCount(), 0u);
}

TEST(ContentLoader, ADefenderOfAFinishedStageIsNotInTheWay) {
    Json level = contenttest::Level();
    // d1 patrols during the first pass only, so it may stand on the line of the second.
    level["Defenders"][0]["Position"] = {-1, 0, 27};
    // The path is moved together with the position, so the defender really patrols from (-1, 0,
    // 27), the spot where the extra attacker drew a warning in the test above.
    level["Defenders"][0]["PathPoints"] = Json::parse("[[-1, 0, 27], [-5, 0, 27]]");
    auto source = contenttest::Source({{"x", level}});
    ContentLoader loader(source);
    ASSERT_NE(loader.LoadLevel("x"), nullptr);
    // The same spot gives no warning here, because the check looks at who is on the field during
    // each stage and not only at starting positions.
    EXPECT_TRUE(loader.Report().Empty()) << Dump(loader.Report());
}

TEST(ContentSources, ADirectorySourceReadsOnlyInsideItsFolder) {
    contenttest::TempDir dir;
    Configs::DirectoryContentSource source(dir.Path());
    // The paths go up directly, start at the root, go down one folder and up two, use a backslash,
    // or are empty.
    for (const char* path : {"../secret.json", "/etc/passwd", "levels/../../x.json", "a\\b.json", ""}) {
        auto r = source.ReadBytes(path, 1024);
        // Refused, not NotFound: the path is turned down for its form, so the answer does not
        // reveal whether such a file exists.
        EXPECT_EQ(r.Status, engine::IoStatus::Refused) << path;
    }
    // A content name becomes part of a file path, so it must be a single plain name without
    // slashes or a leading dot. Digits and hyphens are allowed, also at the start for digits.
    EXPECT_FALSE(IsValidContentName("../x"));
    EXPECT_FALSE(IsValidContentName(".hidden"));
    EXPECT_FALSE(IsValidContentName("a/b"));
    EXPECT_FALSE(IsValidContentName(""));
    EXPECT_TRUE(IsValidContentName("07-the-wall"));
}

}  // namespace
