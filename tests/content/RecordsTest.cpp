// The level records: defaults, validity rules and the short GUID.
#include <gtest/gtest.h>

#include <memory>

#include "content/ConfigAsset.h"
#include "content/FootballerInfo.h"
#include "content/GameConfig.h"
#include "content/GameFlowStageData.h"
#include "content/LevelConfig.h"

namespace {

using namespace Configs;
using Check = LevelConfig::ValidityCheck;

// The GUID goes in through the constructor and ShortGUID() cuts it on the way out. The rows stand
// on both sides of the limit: five characters stay whole and the sixth is dropped. The last row
// keeps five characters that take eight bytes in UTF-8, so a limit of five bytes would give only
// the first three of them.
TEST(ShortGuid, KeepsTheFirstFiveCharacters) {
    struct Case {
        const char* guid;
        const char* shortGuid;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"abcde", "abcde"},
        {"abcdef", "abcde"},
        {"abcdefgh", "abcde"},
        // Characters, not bytes: a multi-byte character is never cut in half.
        {"\xc3\xa9t\xc3\xa9-\xc3\xa0-b", "\xc3\xa9t\xc3\xa9-\xc3\xa0"},
    };
    for (const Case& c : cases) {
        Footballers::FootballerInfo info{c.guid};
        EXPECT_EQ(info.ShortGUID(), c.shortGuid) << c.guid;
    }
}

// These are the values a record has before anything is read into it. Changing a default changes
// what a level means wherever the value is left out, so a new default has to be entered here too.
TEST(LevelRecords, NewRecordsTakeTheirDefaults) {
    LevelConfig level;
    EXPECT_EQ(level.SoftCurrencyReward(), 200);
    EXPECT_FALSE(level.HasSkinReward());
    EXPECT_FALSE(level.UpdateAssetsInsideEditor());
    EXPECT_FLOAT_EQ(level.LevelDuration, 30);
    EXPECT_FALSE(level.Field.CustomPattern);
    EXPECT_EQ(level.Field.PatternName, "Grass");
    EXPECT_TRUE(level.Field.RandomizedColor);
    // Channels run from 0 to 1, so each byte value is divided by 255; 171, for example, becomes
    // about 0.67.
    EXPECT_EQ(level.Field.CustomColor, engine::Color(6 / 255.0f, 171 / 255.0f, 95 / 255.0f, 1));
    EXPECT_EQ(level.Field.Name, "Grass");
    // All three optional parts start out unset. They share one expectation, so a failure says that
    // one of them is present but not which.
    EXPECT_FALSE(level.Goal || level.GoalKeeper || level.ShotOnGoalStageData);

    GameConfig game;
    EXPECT_FLOAT_EQ(game.LevelCompleteDelay, 2);
    EXPECT_FLOAT_EQ(game.AdditionalTimePercentAfterContinueAfterTimeEnd, 0.25f);
    EXPECT_FLOAT_EQ(game.ComparisionTimePercentAfterFoul, 0.25f);
    EXPECT_FLOAT_EQ(game.AdditionalTimePercentAfterContinueAfterFoul, 0.1f);
    EXPECT_TRUE(game.FieldColors().empty());
    // No patterns shows as a null pointer here, while no field colours shows as an empty list, so
    // a caller has to test this result before using it.
    EXPECT_EQ(game.ServerOnlyPatterns(), nullptr);

    EXPECT_FLOAT_EQ(Footballers::AttackerInfo{}.SectorAngle, 30);
    EXPECT_TRUE(GoalData{}.IsValid());
}

// The first row is a complete stage, and the failing rows each spoil one of its four parts. A GUID
// fails when it is empty or the word "unknown"; a config fails when its pointer is null.
TEST(LevelRecords, StageValidityNeedsBothGuidsAndBothConfigs) {
    auto pass = std::make_shared<PassingAttackerNonMovingConfig>();
    auto ring = std::make_shared<ReceivingAttackerNonMovingConfig>();
    struct Case {
        const char* passer;
        bool passConfig;
        const char* receiver;
        bool ringConfig;
        bool valid;
    } cases[] = {
        {"a1", true, "a2", true, true},
        {"unknown", true, "a2", true, false},
        {"", true, "a2", true, false},
        {"a1", true, "unknown", true, false},
        {"a1", true, "", true, false},
        {"a1", false, "a2", true, false},
        {"a1", true, "a2", false, false},
        // Only the exact reserved word counts as missing.
        {"Unknown", true, "a2", true, true},
    };
    for (const Case& c : cases) {
        // A false flag puts a null pointer in place of the shared config, so the rows can state
        // presence as plain booleans.
        GameFlowStageData stage{
            c.passer, c.passConfig ? pass : nullptr, c.receiver, c.ringConfig ? ring : nullptr, {}};
        EXPECT_EQ(stage.IsValid(), c.valid) << c.passer << " -> " << c.receiver;
    }

    // The shot on goal follows the same rule, with a shooter and a keeper in place of the passer
    // and the receiver.
    auto shoot = std::make_shared<GoalShooterNonMovingConfig>();
    auto keep = std::make_shared<GoalKeeperNonMovingConfig>();
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its own arguments.
    EXPECT_TRUE((GameFlowStageShotOnGoalData{"a2", shoot, "gk", keep, {}}.IsValid()));
    EXPECT_FALSE((GameFlowStageShotOnGoalData{"a2", shoot, "unknown", keep, {}}.IsValid()));
    EXPECT_FALSE((GameFlowStageShotOnGoalData{"", shoot, "gk", keep, {}}.IsValid()));
    EXPECT_FALSE((GameFlowStageShotOnGoalData{"a2", nullptr, "gk", keep, {}}.IsValid()));
    EXPECT_FALSE((GameFlowStageShotOnGoalData{"a2", shoot, "gk", nullptr, {}}.IsValid()));
}

// A level with every check passing; each case breaks some of them.
LevelConfig ValidLevel() {
    // Goal and GoalKeeper stay unset, and the level still counts as valid, so the validity rules
    // do not cover them.
    LevelConfig level;
    // The attackers are given no GUIDs, although the stages below name "a1" and "a2". The checks
    // look at whether the list is filled and do not search it for the players a stage names.
    level.Attackers.resize(2);
    level.GameFlowStagesData.push_back({"a1",
                                        std::make_shared<PassingAttackerNonMovingConfig>(),
                                        "a2",
                                        std::make_shared<ReceivingAttackerNonMovingConfig>(),
                                        {}});
    // The shooter here is "a2", the same player who receives the pass in the only passing stage.
    level.ShotOnGoalStageData = GameFlowStageShotOnGoalData{"a2",
                                                            std::make_shared<GoalShooterNonMovingConfig>(),
                                                            "gk",
                                                            std::make_shared<GoalKeeperNonMovingConfig>(),
                                                            {}};
    return level;
}

// Where a case breaks two things, the expected result is the check that comes earlier, and that is
// what pins the order: pattern, attackers, passing stages present, shot present, passing stages
// valid, shot valid. Moving a check in FirstFailedCheck changes which reason is reported for a
// level with several faults, and a row here fails.
TEST(LevelRecords, LevelValidityStopsAtTheFirstFailedCheckInOrder) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each one works
        // only on the level it is handed.
        void (*breakIt)(LevelConfig&);
        Check first;
    } cases[] = {
        {"valid", [](LevelConfig&) {}, Check::Passed},
        {"no pattern", [](LevelConfig& l) { l.Field.PatternName.clear(); }, Check::PatternName},
        {"no pattern and no attackers",
         [](LevelConfig& l) {
             l.Field.PatternName.clear();
             l.Attackers.clear();
         },
         Check::PatternName},
        {"no attackers and no stages",
         [](LevelConfig& l) {
             l.Attackers.clear();
             l.GameFlowStagesData.clear();
         },
         Check::Attackers},
        {"no stages and no shot",
         [](LevelConfig& l) {
             l.GameFlowStagesData.clear();
             l.ShotOnGoalStageData.reset();
         },
         Check::PassingStages},
        // The stage entries are never looked at when the shot stage is missing.
        {"no shot and an invalid stage",
         [](LevelConfig& l) {
             l.ShotOnGoalStageData.reset();
             l.GameFlowStagesData[0].PassingAttackerGUID = "unknown";
         },
         Check::ShotOnGoalStage},
        {"invalid stage and invalid shot",
         [](LevelConfig& l) {
             // The receiver's config is removed and the keeper's GUID emptied, so both stage
             // checks would fail; the passing stage has to be the one reported.
             l.GameFlowStagesData[0].ReceivingAttackerConfig.reset();
             l.ShotOnGoalStageData->GoalKeeperGUID.clear();
         },
         Check::PassingStageValid},
        {"invalid shot", [](LevelConfig& l) { l.ShotOnGoalStageData->GoalShooterConfig.reset(); },
         Check::ShotOnGoalStageValid},
        // A missing goal is for loading to catch, not for IsValid.
        {"no goal", [](LevelConfig& l) { l.Goal.reset(); }, Check::Passed},
    };
    for (const Case& c : cases) {
        // Each case starts from a new level, so the damage done by one row can't reach the next.
        LevelConfig level = ValidLevel();
        c.breakIt(level);
        EXPECT_EQ(level.FirstFailedCheck(), c.first) << c.what;
        // IsValid() has to agree with FirstFailedCheck() in every row: it is true exactly when the
        // result is Passed.
        EXPECT_EQ(level.IsValid(), c.first == Check::Passed) << c.what;
    }
}

// The reason is kept as text beside the refused flag. Only the name of the missing member is
// looked for, so the rest of the message can be reworded without breaking the test.
TEST(LevelRecords, ARefusedLevelIsEmptyAndSaysWhy) {
    LevelConfig level;
    level.SetRefused("levels/x.json: missing member \"Goal\"");
    EXPECT_TRUE(level.IsRefused());
    EXPECT_FALSE(level.IsValid());
    EXPECT_NE(level.RefusedReason().find("Goal"), std::string::npos);
}

// Each row ties together three things that must agree for a class: the name it reports, the family
// it belongs to and the kind that its name looks up. The rows are a sample that takes in seven
// families, so a class added to one of them is not covered until it gets a row.
TEST(ConfigKinds, EveryClassIsNamedExactlyAndBelongsToItsFamily) {
    struct Case {
        std::shared_ptr<const ConfigAsset> config;
        const char* name;
        ConfigFamily family;
    } cases[] = {
        {std::make_shared<PassingAttackerNonMovingConfig>(), "PassingAttackerNonMovingConfig",
         ConfigFamily::PassingAttacker},
        {std::make_shared<PassingAttackerRotatingConfig>(), "PassingAttackerRotatingConfig",
         ConfigFamily::PassingAttacker},
        {std::make_shared<ReceivingAttackerNonMovingConfig>(), "ReceivingAttackerNonMovingConfig",
         ConfigFamily::ReceivingAttacker},
        {std::make_shared<ReceivingAttackerSwapRotatingConfig>(), "ReceivingAttackerSwapRotatingConfig",
         ConfigFamily::ReceivingAttacker},
        {std::make_shared<GoalShooterRotatingConfig>(), "GoalShooterRotatingConfig",
         ConfigFamily::GoalShooter},
        {std::make_shared<DefenderPenaltyMovingConfig>(), "DefenderPenaltyMovingConfig",
         ConfigFamily::Defender},
        {std::make_shared<GoalKeeperPenaltyMovingConfig>(), "GoalKeeperPenaltyMovingConfig",
         ConfigFamily::GoalKeeper},
        {std::make_shared<BallConfig>(), "BallConfig", ConfigFamily::Ball},
        {std::make_shared<CameraConfig>(), "CameraConfig", ConfigFamily::Camera},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.config->TypeName(), c.name);
        EXPECT_EQ(c.config->Family(), c.family) << c.name;
        // The lookup by text and the object itself have to give the same kind, or a config named
        // in data would be taken for another class.
        EXPECT_EQ(ConfigKindFromName(c.name), c.config->Kind());
    }
    EXPECT_FALSE(ConfigKindFromName("ReceivingAttackerConfig"));  // an abstract base is not a variant
    // The lookup compares case as well, so the right letters in lower case find nothing.
    EXPECT_FALSE(ConfigKindFromName("receivingattackerswaprotatingconfig"));
}

// As<T> gives a pointer only when the object is exactly a T. The dynamic_cast lines show how the
// classes relate: the swap config derives from ReceivingAttackerConfig but not from
// ReceivingAttackerRotatingConfig, so code that handles the rotating ring does not pick up the
// swap ring by accident.
TEST(ConfigKinds, TypedAccessMatchesOnlyTheExactClass) {
    std::shared_ptr<const ConfigAsset> swap = std::make_shared<ReceivingAttackerSwapRotatingConfig>();
    EXPECT_NE(As<ReceivingAttackerSwapRotatingConfig>(swap), nullptr);
    EXPECT_EQ(As<ReceivingAttackerRotatingConfig>(swap), nullptr);
    EXPECT_NE(dynamic_cast<const ReceivingAttackerConfig*>(swap.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const ReceivingAttackerRotatingConfig*>(swap.get()), nullptr);
    // A null config gives null back, so callers need no test of their own first. The cast is there
    // to give the bare nullptr a type the template can work with.
    EXPECT_EQ(As<ReceivingAttackerSwapRotatingConfig>(static_cast<const ConfigAsset*>(nullptr)), nullptr);
}

// One config of each kind is made with nothing set, and the fields are compared with the values
// they start from.
TEST(ConfigKinds, NewConfigsTakeTheirDefaults) {
    ReceivingAttackerUnevenRotatingConfig uneven;
    EXPECT_EQ(uneven.GoodZonesColor, engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(uneven.ZonesCirceRandomRotation);
    EXPECT_FLOAT_EQ(uneven.SectorAngle, 80);
    EXPECT_EQ(uneven.SectorsAmount, 2);
    EXPECT_FLOAT_EQ(uneven.BaseRotateSpeed, 120);
    EXPECT_FLOAT_EQ(uneven.DecelerationTime, 0.2f);
    ReceivingAttackerResizeRotatingConfig resize;
    EXPECT_FLOAT_EQ(resize.LittleSectorAngle, 20);
    EXPECT_FLOAT_EQ(resize.LittleSizeTime, 1);
    GoalKeeperPenaltyMovingConfig dive;
    EXPECT_EQ(dive.StartSide, PenaltyMovingSide::Random);
    EXPECT_FLOAT_EQ(dive.MovingSpeedFromCenter, 16);
    EXPECT_FLOAT_EQ(dive.MovingSpeedToCenter, 8);
    // The number behind the enumerator is pinned too, so putting a new side in front of Right
    // would fail here.
    EXPECT_EQ(static_cast<int>(PenaltyMovingSide::Right), 2);
    CameraConfig camera;
    EXPECT_EQ(camera.Offset_GoalScored, engine::Vector3(3, 27.7f, -3.4f));
    EXPECT_FLOAT_EQ(camera.MaxZOffset, -100);
    BallConfig ball;
    // The default curve reaches 1 at time 1; the shipped ball is held to the same end point in
    // ShippedContentTest.
    EXPECT_FLOAT_EQ(ball.SpeedCurve.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(ball.ResetTime, 1.5f);
}

}  // namespace
