/*
 * Checks how long, bool and string properties settle a local value against the buffers of
 * GameSparksSync. A test fills a buffer through the static setters, marks it synced or not, then
 * writes to the property or calls GSSync. It compares the local value with what the buffer holds
 * and, in several tests, with the signals fired. The synced mark and the override argument decide
 * which side wins.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "profile/BoolSynchronizedProperty.h"
#include "profile/LongSynchronizedProperty.h"
#include "profile/StringSynchronizedProperty.h"
#include "services/GameSparksSync.h"

using namespace PlayerControl::Synchronization;
using Integration::SparkSync::GameSparksSync;

namespace {

class SyncedProperty : public testing::Test {
protected:
    // The component is created before Init is called. The static setters used in the tests and the
    // buffers reached through sync must be the same ones, or the checks would look at the wrong
    // data.
    void SetUp() override {
        sync = engine::GameObject::Create("Sync")->AddComponent<GameSparksSync>();
        GameSparksSync::Init();
    }
    GameSparksSync* sync = nullptr;
};

struct LongWriteCase {
    const char* Name;
    bool Synced;
    bool Override;
    int64_t Expected;  // local value and pushed value
    bool PushedOverride;
    // The values in firing order, repeats included, so the number of signals is checked along with
    // their content.
    std::vector<int64_t> Fired;
};

void PrintTo(const LongWriteCase& c, std::ostream* os) {
    *os << c.Name;
}

// The fixture base already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class LongWrite : public SyncedProperty, public testing::WithParamInterface<LongWriteCase> {};

}  // namespace

// Local value 10, buffer 15, a write of 12.
TEST_P(LongWrite, MergesWithTheBufferAsItsRegimeSays) {
    const LongWriteCase& c = GetParam();
    LongSynchronizedProperty p("Points", false, 10);
    GameSparksSync::SetLong("Points", 15, false);
    // With 10 held locally, 15 in the buffer and 12 written, an unsynced buffer yields to 12. A
    // synced one keeps the larger number, 15, unless the override is given, which forces 12 and
    // marks the pushed entry as an override.
    sync->LongBuffer().SetDataSynced(c.Synced);
    std::vector<int64_t> fired;
    // The subscription lasts as long as this variable, so it needs a name. Being declared after
    // fired, it ends first, and the handler never refers to a destroyed vector.
    SignalsFramework::ScopedSubscription propertyChangedSub =
        p.PropertyChanged().Subscribe([&](const int64_t& v) { fired.push_back(v); });
    p.SetValue(12, c.Override);
    EXPECT_EQ(p.Value(), c.Expected);
    const auto* e = sync->LongBuffer().Find("Points");
    EXPECT_EQ(e->v, c.Expected);
    EXPECT_EQ(e->o, c.PushedOverride);
    EXPECT_EQ(fired, c.Fired);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongWrite,
    testing::Values(LongWriteCase{"NotSyncedLocalWins", false, false, 12, false, {12}},
                    // The merge raises the value: GSSync announces it, then SetValue again.
                    LongWriteCase{"SyncedKeepsTheLarger", true, false, 15, false, {15, 15}},
                    LongWriteCase{"OverrideReplaces", true, true, 12, true, {12}}),
    [](const testing::TestParamInfo<LongWriteCase>& info) { return info.param.Name; });

TEST_F(SyncedProperty, ARepeatedLongWriteFiresEachTimeWhileNotSynced) {
    LongSynchronizedProperty p("Stars", false, 4);
    int fired = 0;
    SignalsFramework::ScopedSubscription propertyChangedSub2 =
        p.PropertyChanged().Subscribe([&](const int64_t&) { ++fired; });
    // The property already holds 4, so neither write changes anything, yet both are announced
    // while the buffer is not synced.
    p.SetValue(4, false);
    p.SetValue(4, false);
    EXPECT_EQ(fired, 2);
    sync->LongBuffer().SetDataSynced(true);
    p.SetValue(4, false);
    EXPECT_EQ(fired, 2) << "an unchanged write is skipped once synced";
}

TEST_F(SyncedProperty, AServerOnlyLongIgnoresWritesAndShowsTheBuffer) {
    LongSynchronizedProperty p("PointsWeekly", true, 0);
    GameSparksSync::AddLongKey("PointsWeekly");
    // The override is passed on purpose: even that must not get 99 into a server-only property or
    // its buffer.
    p.SetValue(99, true);
    EXPECT_EQ(p.Value(), 0);
    EXPECT_EQ(GameSparksSync::GetLong("PointsWeekly"), 0) << "nothing is pushed";
    GameSparksSync::SetLong("PointsWeekly", 321, false);
    std::vector<int64_t> fired;
    SignalsFramework::ScopedSubscription propertyChangedSub3 =
        p.PropertyChanged().Subscribe([&](const int64_t& v) { fired.push_back(v); });
    // The property takes over 321 when it reconciles with the buffer, and announces it once.
    p.GSSync(false);
    EXPECT_EQ(p.Value(), 321);
    EXPECT_EQ(fired, std::vector<int64_t>{321});
}

TEST_F(SyncedProperty, ABoolTrueInASyncedBufferNeedsTheOverrideToGoFalse) {
    BoolSynchronizedProperty p("noAds", false, true);
    GameSparksSync::SetBool("noAds", true, false);
    sync->BoolBuffer().SetDataSynced(true);
    // Where longs keep the larger number, a synced true outlasts a plain false. Only the second
    // write, with the override, turns both sides false.
    p.SetValue(false, false);
    EXPECT_TRUE(p.Value());
    p.SetValue(false, true);
    EXPECT_FALSE(p.Value());
    EXPECT_TRUE(sync->BoolBuffer().Find("noAds")->o);
}

TEST_F(SyncedProperty, AStringOverrideHoldsForItsOwnSyncOnly) {
    StringSynchronizedProperty p("TeamName", false, std::string("Old"));
    GameSparksSync::SetString("TeamName", std::string("Remote"), false);
    sync->StringBuffer().SetDataSynced(true);
    // The override wins over Remote, but it is used up by this write because the buffer is already
    // synced.
    p.SetValue(std::string("Mine"), true);
    EXPECT_EQ(p.Value(), std::optional<std::string>("Mine"));
    EXPECT_FALSE(p.OverrideValue) << "reconciled against a synced buffer";
    // Gives the buffer a value that differs from the local one again. With no override left, the
    // following GSSync must take Remote and drop Mine.
    GameSparksSync::SetString("TeamName", std::string("Remote"), false);
    p.GSSync(false);
    EXPECT_EQ(p.Value(), std::optional<std::string>("Remote"));
}

TEST_F(SyncedProperty, NoStringAndTheEmptyStringDiffer) {
    StringSynchronizedProperty p("deepLink", false, std::string(""));
    sync->StringBuffer().SetDataSynced(true);
    // Local value and buffer both hold the empty string, so the only difference the write below
    // can make is from empty to none. Code that treated the two as equal would fire nothing.
    GameSparksSync::SetString("deepLink", std::string(""), false);
    std::vector<std::optional<std::string>> fired;
    SignalsFramework::ScopedSubscription propertyChangedSub4 =
        p.PropertyChanged().Subscribe([&](const std::optional<std::string>& v) { fired.push_back(v); });
    p.SetValue(std::nullopt, true);
    EXPECT_EQ(p.Value(), std::nullopt);
    EXPECT_EQ(GameSparksSync::GetString("deepLink"), std::nullopt);
    EXPECT_EQ(fired, (std::vector<std::optional<std::string>>{std::nullopt}));
}

TEST_F(SyncedProperty, AHandlerMayWriteAnotherKey) {
    LongSynchronizedProperty coins("SoftCurrency", false);
    LongSynchronizedProperty mirror("Points", false);
    // The handler runs inside coins.SetValue, so this is a write nested in another one on the same
    // long buffer. When the outer call returns, 21 must have become 42 in both the mirror and the
    // buffer.
    SignalsFramework::ScopedSubscription propertyChangedSub5 =
        coins.PropertyChanged().Subscribe([&](const int64_t& v) { mirror.SetValue(v * 2, false); });
    coins.SetValue(21, false);
    EXPECT_EQ(mirror.Value(), 42);
    EXPECT_EQ(GameSparksSync::GetLong("Points"), 42);
}
