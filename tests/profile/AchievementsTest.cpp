/*
 * Follows achievements from a profile change or a match signal, through the processor and the
 * reporter, to a fake game service that keeps the reports it is sent. Tests change profile values
 * or fire signals, then compare the ids and percentages that arrived. Step counts live in the
 * profile under astep_ keys, while the reporter remembers what is already complete in this run.
 * Setup order matters: the service is put in place before the boot, and the processor starts
 * between the two profile phases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "profile/AchievementMapping.h"
#include "profile/AchievementProcessor.h"
#include "profile/AchievementReporter.h"
#include "profile/PlayerProfile.h"
#include "services/NativeLogin.h"
#include "tests/profile/ProfileHarness.h"

using namespace PlayerControl;
using namespace PlayerControl::Achievements;
using profiletest::Boot;
using profiletest::DataDir;

namespace {

// A logged-in player with an empty report list and a processor listening to the profile and to two
// signals the test can fire.
class AchievementsTest : public testing::Test {
protected:
    void SetUp() override {
        GameServices::Use(services);
        // The fixture runs the two profile phases itself, so that the processor can be added and
        // started between them.
        boot = std::make_unique<Boot>(false);
        processor = boot->object->AddComponent<AchievementProcessor>();
        processor->UseMatchSignals(&extraChance, &extraTime);
        PlayerProfile::InitPhaseOne();
        processor->Init();
        PlayerProfile::InitPhaseTwo();
        // A failed login signal alone does not stop reports: the tests still receive them, and it
        // is the fake's Authenticated flag that decides.
        Integration::NativeLogin::LoginFailed().Fire("No internet");
    }

    // Ids in the order they were sent, so comparing whole vectors also checks order and repeats.
    std::vector<std::string> ReportedIds() const {
        std::vector<std::string> ids;
        for (const auto& r : services->Reports)
            ids.push_back(r.Id);
        return ids;
    }
    // Adds the platform prefix: P("level5") is "achievement_level5".
    static std::string P(const char* id) { return std::string("achievement_") + id; }

    DataDir dir;
    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
    std::unique_ptr<Boot> boot;
    AchievementProcessor* processor = nullptr;
    SignalsFramework::Signal<> extraChance;
    SignalsFramework::Signal<> extraTime;
};

}  // namespace

// The level goes 4, 5, 6. The welcome and level-five conditions hold more than once on the way,
// yet each is reported a single time.
TEST_F(AchievementsTest, ReachingLevelFiveReportsWelcomeAndLevelFiveOncePerRun) {
    PlayerProfile::SetLongValue("CurrentLevel", 4);
    PlayerProfile::AddValue("CurrentLevel", 1);
    PlayerProfile::AddValue("CurrentLevel", 1);
    EXPECT_EQ(ReportedIds(), (std::vector<std::string>{P("welcome"), P("level5")}));
    EXPECT_EQ(services->Reports[0].Percent, 100.0);
}

TEST_F(AchievementsTest, StarStepsClampAtTheGoalAndStopOnceComplete) {
    // 44 + 3 stars would be 47, but the count stops at the goal of 45 and is sent as 100 percent.
    // The 125-star count starts from 0, so it sends 3 / 125 = 2.4 percent.
    PlayerProfile::SetLongValue("astep_stars45", 44);
    bool isRecord = false, earlier = false;
    PlayerProfile::CompleteLevel(true, 0, 10, 100, 3, 0, 0, Integration::TrackingLevelCompletedReason::Won,
                                 isRecord, earlier);
    EXPECT_EQ(PlayerProfile::GetLongValue("astep_stars45"), 45);
    EXPECT_EQ(PlayerProfile::GetLongValue("astep_stars125"), 3);
    ASSERT_GE(services->Reports.size(), 2u);
    EXPECT_EQ(services->Reports[0].Id, P("stars45"));
    EXPECT_EQ(services->Reports[0].Percent, 100.0);
    EXPECT_DOUBLE_EQ(services->Reports[1].Percent, 3.0 / 125.0 * 100.0);
    // Two more stars arrive with the 45 goal already met: the stored count stays put and no
    // further report goes out for it.
    services->Reports.clear();
    PlayerProfile::CompleteLevel(true, 1, 10, 100, 2, 0, 0, Integration::TrackingLevelCompletedReason::Won,
                                 isRecord, earlier);
    EXPECT_EQ(PlayerProfile::GetLongValue("astep_stars45"), 45);
    for (const auto& r : services->Reports)
        EXPECT_NE(r.Id, P("stars45"));
}

TEST_F(AchievementsTest, ARefusedStepReportIsSentAgainButARefusedCompletionIsNot) {
    services->AcceptReports = false;
    int failed = 0;
    auto s = AchievementReporter::ReportFailed().Subscribe([&] { ++failed; });
    extraChance.Fire();
    extraChance.Fire();
    const std::vector<std::string> ids = ReportedIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), P("extrachance")), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), P("extrachancemaster")), 2);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), P("fortune")), 2);
    // Two signals make five refused reports: one completion that is not retried, and two each for
    // the two step achievements. The steps are still counted in the profile, so the fortune count
    // reaches 2 despite the refusals.
    EXPECT_EQ(failed, 5);
    EXPECT_TRUE(PlayerProfile::GetBoolValue("ExtraChanceUsed"));
    EXPECT_EQ(PlayerProfile::GetLongValue("astep_fortune"), 2);
}

TEST_F(AchievementsTest, WeeklyPositions) {
    struct Case {
        int64_t Position;
        std::vector<std::string> Reported;
    };
    // The order matters, as one reporter serves all the cases: 0 means no position, 1001 is just
    // outside, 500 completes top1000, and 1 then adds only champion.
    const Case cases[] = {{0, {}},
                          {1001, {}},
                          {500, {P("top1000")}},
                          {1, {P("champion")}}};  // top1000 is already complete this run
    for (const Case& c : cases) {
        services->Reports.clear();
        PlayerProfile::SetLongValue("lastWeeklyPosition", c.Position);
        EXPECT_EQ(ReportedIds(), c.Reported) << c.Position;
    }
}

TEST_F(AchievementsTest, ExtraTimeAndTheLinkedAccount) {
    extraTime.Fire();
    PlayerProfile::SetBoolValue("fb_linked", true);
    EXPECT_EQ(ReportedIds(),
              (std::vector<std::string>{P("extratime"), P("extratimemaster"), P("investments")}));
    EXPECT_TRUE(PlayerProfile::GetBoolValue("ExtraTimeUsed"));
    // The second report is the step achievement: one step of ten is 10 percent.
    EXPECT_DOUBLE_EQ(services->Reports[1].Percent, 10.0);
}

TEST_F(AchievementsTest, NothingIsReportedOrCountedWhenNotLoggedIn) {
    services->Authenticated = false;
    extraChance.Fire();
    PlayerProfile::SetLongValue("CurrentLevel", 20);
    EXPECT_TRUE(services->Reports.empty());
    // The step count stays at 0 as well, so what happens while logged out is not saved up for a
    // later login.
    EXPECT_EQ(PlayerProfile::GetLongValue("astep_fortune"), 0);
}

TEST_F(AchievementsTest, TheLoadedListStopsReportsOfCompletedAchievements) {
    // The list marks welcome as done before the level changes. Level 1 would otherwise report it,
    // as the late processor's test shows.
    services->List = std::vector<PlatformAchievement>{{P("welcome"), true}};
    Integration::NativeLogin::OnLoginSuccess();
    PlayerProfile::SetLongValue("CurrentLevel", 1);
    EXPECT_TRUE(services->Reports.empty());
    // Signing out empties the loaded list, so one account's completed achievements do not carry
    // over to the next.
    Integration::NativeLogin::SignoutSuccess().Fire();
    EXPECT_TRUE(boot->reporter->LoadedAchievements().empty());
}

TEST_F(AchievementsTest, AFailedListLoadIsRetriedFiveSecondsLater) {
    // An empty optional stands for a failed load, which differs from a list that loaded with
    // nothing in it.
    services->List = std::nullopt;
    boot->reporter->FetchAchievements();
    EXPECT_EQ(services->LoadCount, 1);
    auto& rt = engine::Runtime::Current();
    // 19 ticks of 0.25 s make 4.75 s, still too early, and the 20th reaches exactly 5 s. A quarter
    // is exact in binary, so no rounding shifts the retry by a frame.
    for (int i = 0; i < 19; ++i)
        rt.Tick(0.25f);
    EXPECT_EQ(services->LoadCount, 1);
    rt.Tick(0.25f);
    EXPECT_EQ(services->LoadCount, 2);
}

TEST_F(AchievementsTest, AProcessorStartedAfterTheProfileIsReadyStillListens) {
    auto* late = boot->object->AddComponent<AchievementProcessor>();
    late->Init();
    // Drops anything sent during setup, so only the level change below is counted.
    services->Reports.clear();
    PlayerProfile::SetLongValue("CurrentLevel", 1);
    EXPECT_EQ(ReportedIds(), std::vector<std::string>{P("welcome")})
        << "the reporter drops the second request";
}

TEST(AchievementMappingTest, LaterMapsWinAndUnmappedIdsFallBack) {
    // "a" is given twice: the later entry replaces its id and steps, and the list still holds it
    // once, ahead of "b". An unknown id comes back unchanged with 0 steps.
    AchievementMapping m({{"a", "A1", 1}, {"b", "B", 5}, {"a", "A2", 3}});
    m.Init();
    EXPECT_EQ(m.GetId("a"), "A2");
    EXPECT_EQ(m.GetNumberOfSteps("a"), 3);
    EXPECT_EQ(m.GetId("zzz"), "zzz");
    EXPECT_EQ(m.GetNumberOfSteps("zzz"), 0);
    ASSERT_EQ(m.IncrementalAchivements.size(), 2u);
    EXPECT_EQ(m.IncrementalAchivements[0].Id, "a");
    EXPECT_EQ(m.IncrementalAchivements[1].Id, "b");
}

TEST(AchievementMappingTest, AnUnmappedStepAchievementIsNotReported) {
    DataDir dir;
    auto services = std::make_shared<FakeGameServices>();
    GameServices::Use(services);
    Boot boot;
    // An unmapped id has 0 steps, so there is no total from which to work out a percentage for the
    // 3.
    boot.reporter->ReportIncrementalAchievement("unknown", 3);
    EXPECT_TRUE(services->Reports.empty());
}
