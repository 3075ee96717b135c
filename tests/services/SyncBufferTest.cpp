/*
 * Steps the sync buffers by hand and checks what they send and how they take answers. A buffer's
 * routine cuts its entries into JSON requests, waits for each answer before sending the next, and
 * waits for a timer between cycles. A fake transport records the requests, and a test answers them
 * by index. The earlier tests drive a single buffer with a fixed frame time; the last ones use the
 * GameSparksSync component, whose static calls reach three buffers that run on the runtime's
 * ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/FakeBackendTransport.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"
#include "services/SyncEntryBuffer.h"

using namespace Integration::SparkSync;

namespace {

// Drives one buffer's routine frame by frame with a fixed frame time.
struct Driver {
    LongSyncEntryBuffer buffer;
    FakeBackendTransport transport;
    int64_t frame = 0;
    float dt = 0.5f;

    Driver() {
        buffer.Initialize("sync_data_long", 5.0f);
        buffer.SetTransport(&transport);
        // Starts the routine at frame 0 with an empty table. Tests fill the buffer afterwards, and
        // the first Frames(1) sends the first request.
        buffer.StartRoutine(dt, frame, true);
    }
    void Frames(int n) {
        // The frame number is raised before each Resume and kept between calls, so the routine
        // never sees the same frame twice.
        for (int i = 0; i < n; ++i)
            buffer.Resume(dt, ++frame, true);
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            buffer.SetValue("k" + std::to_string(i), i, false);
    }
};

// Lists the keys of a request body in the order they were sent. It searches the text instead of
// parsing it, which works because the test keys contain no quotes.
std::vector<std::string> Keys(const std::string& body) {
    std::vector<std::string> keys;
    size_t at = 0;
    while ((at = body.find("\"k\":\"", at)) != std::string::npos) {
        // Skips the five characters of "k":" so that the position is at the key's first letter. It
        // also keeps the next search from finding the same match again.
        at += 5;
        keys.push_back(body.substr(at, body.find('"', at) - at));
    }
    return keys;
}

}  // namespace

TEST(SyncBuffer, CutsTheTableIntoRequestsOfFiftyLastEntriesFirst) {
    Driver d;
    d.Fill(120);
    d.Frames(1);
    ASSERT_EQ(d.transport.Sent().size(), 1u);
    // An answer lets the next chunk go out in the following frame. The third pass answers the last
    // chunk and then runs one more frame, in which a fourth request would show up if the cycle did
    // not end.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(d.transport.Succeed(d.transport.Sent().size() - 1));
        d.Frames(1);
    }
    const auto& sent = d.transport.Sent();
    ASSERT_EQ(sent.size(), 3u) << "the cycle ends after the last chunk and waits for its timer";
    EXPECT_EQ(sent[0].EntryCount, 50u);
    EXPECT_EQ(sent[1].EntryCount, 50u);
    EXPECT_EQ(sent[2].EntryCount, 20u);
    const std::vector<std::string> first = Keys(sent[0].Body);
    ASSERT_EQ(first.size(), 50u);
    // The table is sent from its end: k119 to k70, then k69 to k20, then the remaining 20 from k19
    // to k0.
    EXPECT_EQ(first.front(), "k119");
    EXPECT_EQ(first.back(), "k70");
    EXPECT_EQ(Keys(sent[2].Body).back(), "k0");
    EXPECT_EQ(sent[0].EventName, "sync_data_long");
    EXPECT_EQ(sent[0].Attribute, "data");
}

TEST(SyncBuffer, ANewCycleStartsOnlyAfterTheSyncTimer) {
    Driver d;
    d.Fill(3);
    d.Frames(1);
    ASSERT_TRUE(d.transport.Succeed(0));
    d.Frames(1);  // the cycle ends here, its timer starts counting in this frame
    int frames = 0;
    // The limit of 100 frames makes a request that never comes show as a wrong count instead of an
    // endless loop.
    while (d.transport.Sent().size() == 1 && frames < 100) {
        d.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 10) << "5 s at 0.5 s a frame, counted from the frame the cycle ended";
}

TEST(SyncBuffer, AFailedRequestWaitsFiveSecondsAndItsEntriesAreNotSentAgain) {
    Driver d;
    d.Fill(120);
    d.Frames(1);
    d.transport.Fail(0);
    int frames = 0;
    while (d.transport.Sent().size() == 1 && frames < 100) {
        d.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 11) << "the failure is seen one frame later, then 10 frames of 0.5 s";
    ASSERT_TRUE(d.transport.Succeed(1));
    d.Frames(1);
    ASSERT_TRUE(d.transport.Succeed(2));
    d.Frames(1);
    const auto& sent = d.transport.Sent();
    ASSERT_EQ(sent.size(), 3u);
    // The failed request held k119 to k70, and the next one starts at k69. The position moves on
    // whatever the answer was, so failed entries are left out of the rest of the cycle.
    EXPECT_EQ(Keys(sent[1].Body).front(), "k69");
    EXPECT_EQ(sent[2].EntryCount, 20u);
}

TEST(SyncBuffer, WithoutATransportTheFirstRequestStaysInFlight) {
    LongSyncEntryBuffer b;
    b.Initialize("sync_data_long", 5.0f);
    b.StartRoutine(0.5f, 0, true);
    b.SetValue("a", 1, false);
    // 99 frames of 0.5 s make 49.5 s, far more than the 5 s sync timer. An unanswered request has
    // no timeout here and keeps the buffer waiting.
    for (int f = 1; f < 100; ++f)
        b.Resume(0.5f, f, true);
    EXPECT_TRUE(b.SendingRequest);
    EXPECT_FALSE(b.DataSynced());
    EXPECT_EQ(b.LastRequestBody(), "{\"Buffer\":[{\"k\":\"a\",\"v\":1,\"o\":false}]}");
}

TEST(SyncBuffer, TheOverrideFlagStaysSetOnceSet) {
    LongSyncEntryBuffer b;
    b.SetValue("SoftCurrency", 10, true);
    b.SetValue("SoftCurrency", 20, false);
    ASSERT_NE(b.Find("SoftCurrency"), nullptr);
    // The second write changes the value to 20, but its false does not lower the flag that the
    // first one raised.
    EXPECT_EQ(*b.Find("SoftCurrency"), (SyncStructLong{"SoftCurrency", 20, true}));
}

TEST(SyncBuffer, AnAnswerWritesTheBackendsValuesAndNamesTheChangedKeys) {
    Driver d;
    d.buffer.SetValue("same", 4, false);
    d.buffer.SetValue("changed", 1, false);
    d.buffer.SetValue("mine", 3, false);
    std::vector<std::string> reported;
    // The handler receives a pointer to the key list and empties it, so the keys have to be copied
    // out first.
    SignalsFramework::ScopedSubscription responseSuccessSub =
        d.buffer.ResponseSuccess.Subscribe([&](std::vector<std::string>* const& keys) {
            reported = *keys;
            keys->clear();
        });
    d.Frames(1);
    // Written with the override flag while the request is in flight: the local value wins.
    d.buffer.SetValue("mine", 5, true);
    // Traced by key: "same" is 4 on both sides and is not reported, "changed" goes from 1 to 9 and
    // is, "mine" keeps 5 against the answer's 7, and "unknown" is not added to the table. All of
    // this happens inside Succeed, with no frame in between.
    ASSERT_TRUE(d.transport.Succeed(
        0,
        "{\"Data\":[{\"k\":\"same\",\"v\":4},{\"k\":\"changed\",\"v\":9},{\"k\":\"mine\",\"v\":7},"
        "{\"k\":\"unknown\",\"v\":1}]}"));
    EXPECT_EQ(reported, std::vector<std::string>{"changed"});
    EXPECT_TRUE(d.buffer.DataSynced());
    EXPECT_FALSE(d.buffer.SendingRequest);
    EXPECT_EQ(d.buffer.Find("changed")->v, 9);
    EXPECT_EQ(d.buffer.Find("mine")->v, 5);
    EXPECT_EQ(d.buffer.Find("unknown"), nullptr);
}

TEST(SyncBuffer, AnUnreadableAnswerCountsAsAFailure) {
    engine::CapturingLogSink log;
    Driver d;
    d.buffer.SetValue("a", 1, false);
    d.Frames(1);
    // 1.5 is not a whole number, so the answer cannot be read into a long buffer and is refused.
    // The local value stays at 1, and the request still ends, so the buffer is not left waiting.
    EXPECT_FALSE(d.transport.Succeed(0, "{\"Data\":[{\"k\":\"a\",\"v\":1.5}]}"));
    EXPECT_TRUE(d.buffer.LastRequestFailed);
    EXPECT_FALSE(d.buffer.SendingRequest);
    EXPECT_FALSE(d.buffer.DataSynced());
    EXPECT_EQ(d.buffer.Find("a")->v, 1);
    EXPECT_TRUE(log.Contains("sync_data_long"));
}

TEST(SyncBuffer, AClearDropsTheOldCycleAndAnyLateAnswer) {
    Driver d;
    d.Fill(120);
    d.Frames(1);
    // Called with one request in flight and 70 entries unsent. The old request's answer must then
    // be refused as a whole, which the false result and DataSynced show; the value of "fresh" is
    // also protected by its override flag.
    d.buffer.Reset();
    d.buffer.SetValue("fresh", 1, true);
    EXPECT_FALSE(d.transport.Succeed(0, "{\"Data\":[{\"k\":\"fresh\",\"v\":99}]}"));
    EXPECT_EQ(d.buffer.Find("fresh")->v, 1);
    EXPECT_FALSE(d.buffer.DataSynced());
    // Does not fix the frame in which the new cycle starts, but allows up to 20 frames, or 10 s,
    // for it.
    for (int i = 0; i < 20 && d.transport.Sent().size() < 2; ++i)
        d.Frames(1);
    ASSERT_EQ(d.transport.Sent().size(), 2u);
    EXPECT_EQ(Keys(d.transport.Sent()[1].Body), std::vector<std::string>{"fresh"})
        << "nothing from before the clear is sent";
}

TEST(SyncBuffer, StringKeysStartEmptyAndUnknownKeysHaveNoString) {
    StringSyncEntryBuffer b;
    b.AddKey("TeamName");
    ASSERT_NE(b.Find("TeamName"), nullptr);
    EXPECT_EQ(b.Find("TeamName")->v, std::optional<std::string>(""));
    b.AddKey("TeamName");
    EXPECT_EQ(b.Count(), 1u);
}

class GameSparksSyncTest : public testing::Test {
protected:
    void SetUp() override {
        // The transport is set before the component is created. It is a fixture member, so each
        // test starts with no sent requests.
        GameSparksSync::SetTransport(&transport);
        sync = engine::GameObject::Create("Sync")->AddComponent<GameSparksSync>();
    }
    FakeBackendTransport transport;
    GameSparksSync* sync = nullptr;
};

TEST_F(GameSparksSyncTest, StaticsGoThroughTheInstanceAndDefaultWithoutAnEntry) {
    GameSparksSync::Init();
    GameSparksSync::AddStringKey("TeamName");
    EXPECT_EQ(GameSparksSync::GetString("TeamName"), std::optional<std::string>(""));
    // A missing string is nullopt, which differs from the empty string of an added key. A missing
    // long is 0 and looks the same as a stored 0.
    EXPECT_EQ(GameSparksSync::GetString("nothing"), std::nullopt);
    EXPECT_EQ(GameSparksSync::GetLong("nothing"), 0);
    GameSparksSync::SetBool("noAds", true, false);
    EXPECT_TRUE(GameSparksSync::GetBool("noAds"));
}

TEST_F(GameSparksSyncTest, InitRunsOnceAndTheRoutinesSendEachBufferUnderItsEvent) {
    GameSparksSync::Init();
    GameSparksSync::AddBoolKey("b");
    GameSparksSync::AddLongKey("l");
    GameSparksSync::Init();  // must not empty the buffers again
    GameSparksSync::AddStringKey("s");
    engine::Runtime::Current().Tick(1.0f / 60.0f);
    // One tick gives three requests, so the buffers do not wait for each other's answers. The
    // indexes below also fix their order: bool, long, string.
    ASSERT_EQ(transport.Sent().size(), 3u);
    EXPECT_EQ(transport.Sent()[0].EventName, "sync_data_bool");
    EXPECT_EQ(transport.Sent()[1].EventName, "sync_data_long");
    EXPECT_EQ(transport.Sent()[2].EventName, "sync_data_string");
}

TEST_F(GameSparksSyncTest, AFailedLoginCountsAsSyncedForTheBoot) {
    GameSparksSync::Init();
    EXPECT_FALSE(GameSparksSync::BoolBufferSyncedOrFailed());
    // Firing the signal is enough; no login is attempted. Only the combined check turns true, so a
    // caller can still tell a real sync from a failed login.
    Integration::NativeLogin::LoginFailed().Fire("No internet");
    EXPECT_TRUE(GameSparksSync::BoolBufferSyncedOrFailed());
    EXPECT_FALSE(GameSparksSync::BoolBufferSynced());
}

TEST_F(GameSparksSyncTest, ClearDataEmptiesEveryBuffer) {
    GameSparksSync::Init();
    GameSparksSync::SetLong("a", 1, false);
    GameSparksSync::SetBool("b", true, false);
    GameSparksSync::SetString("c", std::string("x"), false);
    GameSparksSync::ClearData();
    // The counts are unsigned, so with such small tables the sum is zero only if each buffer is
    // empty.
    EXPECT_EQ(sync->LongBuffer().Count() + sync->BoolBuffer().Count() + sync->StringBuffer().Count(), 0u);
}
