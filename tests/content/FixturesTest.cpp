// The fixture folders on disk: a good one with a warning, and a broken one with one fault per level.
#include <gtest/gtest.h>

#include "ContentTestUtil.h"
#include "content/ContentLoader.h"

namespace {

using namespace Configs;

// Runs the loader over real folders on disk and checks both things it yields: the game object and
// the report of problems. Each test points a DirectoryContentSource at a fixture folder, hands it
// to a ContentLoader, calls LoadGame and only then reads the report. The good folder shows that a
// warning does not stop a load; the broken one shows that a faulty level is marked refused while
// the rest of the game still loads.
TEST(ContentFixtures, TheGoodFolderLoadsWithOneWarning) {
    DirectoryContentSource source(contenttest::Fixture("good"));
    ContentLoader loader(source);
    auto game = loader.LoadGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(loader.Report().ErrorCount(), 0u);
    // Asserted rather than expected, because the next line indexes the first problem and must not
    // run on an empty list.
    ASSERT_EQ(loader.Report().WarningCount(), 1u);
    const ContentProblem& w = loader.Report().Problems()[0];
    EXPECT_EQ(w.Pointer, "/Comment");
    // A substring match, so the test does not depend on what precedes the relative path in File.
    EXPECT_NE(w.File.find("levels/one.json"), std::string::npos);
}

TEST(ContentFixtures, EachBrokenLevelIsRefusedWithItsReason) {
    DirectoryContentSource source(contenttest::Fixture("broken"));
    ContentLoader loader(source);
    auto game = loader.LoadGame();
    ASSERT_NE(game, nullptr);
    // Each line is the full text of one problem: file, JSON pointer, severity, message. The
    // unknown variant has two rows because one bad config is reported twice, at its own type and
    // at the level that names it.
    const struct {
        const char* file;
        const char* line;
    } expected[] = {
        {"missing-guid", "levels/missing-guid.json:/Attackers/1/GUID: error: missing member \"GUID\""},
        {"wrong-type", "levels/wrong-type.json:/LevelDuration: error: expected a number, found a string"},
        {"unknown-variant",
         "configs/Wobbly.json:/type: error: unknown config variant \"ReceivingAttackerWobblyConfig\""},
        {"unknown-variant",
         "levels/unknown-variant.json:/GameFlowStagesData/0/ReceivingAttackerConfig: error: config "
         "\"Wobbly\" is refused"},
        {"unknown-config",
         "levels/unknown-config.json:/GameFlowStagesData/0/PassingAttackerConfig: error: unknown config "
         "\"PassFast\""},
        {"guid-nothing",
         "levels/guid-nothing.json:/GameFlowStagesData/0/ReceivingAttackerGUID: error: the GUID \"a9\" "
         "names no player of this level"},
        {"guid-wrong-kind",
         "levels/guid-wrong-kind.json:/GameFlowStagesData/0/ReceivingAttackerGUID: error: the GUID "
         "\"d1\" names a defender, not an attacker"},
        {"duplicate-guid",
         "levels/duplicate-guid.json:/Defenders/0/GUID: error: two players have the GUID \"a2\""},
        {"short-path",
         "levels/short-path.json:/Defenders/0/PathPoints: error: a defender path needs at least two points"},
        {"no-goal", "levels/no-goal.json:/Goal: error: missing member \"Goal\": a level needs a goal"},
        {"bad-json", "levels/bad-json.json: error: not valid JSON: parse error at line 5"},
    };
    for (const auto& e : expected)
        EXPECT_NE(loader.Report().Find(e.line), nullptr) << e.line;

    std::size_t refused = 0;
    // The report alone does not show that a level was refused, so the state of each level is
    // checked as well.
    for (const auto& level : game->Levels) {
        if (level->Name == "fine")
            EXPECT_TRUE(level->IsValid());
        else
            EXPECT_TRUE(level->IsRefused()) << level->Name;
        refused += level->IsRefused();
    }
    // Exactly one level, "fine", may survive. If it were absent, refused would equal the size and
    // the check would fail; with no levels at all, the unsigned size minus one wraps and fails
    // too.
    EXPECT_EQ(refused, game->Levels.size() - 1);
}

}  // namespace
