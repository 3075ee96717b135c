/*
 * Drives the connection state with a fake probe and counted frames, and records each signalled
 * change in a vector. The state starts out false, so a successful first test already counts as a
 * change. While a level is reported as running, a lost network does not show.
 */
#include "framework/Connectivity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/IConnectivityProbe.h"

using Utility::Connectivity;

namespace {

class ConnectivityTest : public testing::Test {
protected:
    void SetUp() override {
        Connectivity::SetProbe(probe);
        Connectivity::SetLevelRunningQuery([this] { return levelRunning; });
        _changed = Connectivity::ConnectionStateChanged().Subscribe([this](bool v) { changes.push_back(v); });
    }
    // Eight frames make exactly one second.
    void Frames(int n) { engine::Runtime::Current().Run(n, 0.125f); }

    std::shared_ptr<engine::FakeConnectivityProbe> probe =
        std::make_shared<engine::FakeConnectivityProbe>(true);
    bool levelRunning = false;
    std::vector<bool> changes;
    // Declared after `changes`, so it is destroyed before the vector its handler writes to.
    SignalsFramework::ScopedSubscription _changed;
};

}  // namespace

TEST_F(ConnectivityTest, TheFirstTestHappensAtStartUp) {
    EXPECT_FALSE(Connectivity::HasConnection());
    Connectivity::Start();
    EXPECT_TRUE(Connectivity::HasConnection());
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_EQ(probe->ProbeCount(), 1);
    Connectivity::Start();  // once only
    EXPECT_EQ(probe->ProbeCount(), 1);
}

TEST_F(ConnectivityTest, ItTestsAboutOncePerSecondAndSignalsOnlyChanges) {
    Connectivity::Start();
    // 25 frames are 3.125 s, just past the third one-second test.
    Frames(25);
    EXPECT_EQ(probe->ProbeCount(), 4);  // start-up, then after 1, 2 and 3 s
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    probe->SetReachable(false);
    Frames(8);
    EXPECT_FALSE(Connectivity::HasConnection());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ConnectivityTest, LosingTheNetworkDuringALevelShowsOnlyAfterASecondOfMenuTime) {
    Connectivity::Start();
    levelRunning = true;
    probe->SetReachable(false);
    Frames(100);
    EXPECT_TRUE(Connectivity::HasConnection());
    levelRunning = false;
    // Eight frames are exactly 1 s, which is not yet enough after the level; the ninth makes the
    // loss show.
    Frames(8);
    EXPECT_TRUE(Connectivity::HasConnection());
    Frames(1);
    EXPECT_FALSE(Connectivity::HasConnection());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ConnectivityTest, WithoutAProbeNothingIsReachable) {
    Connectivity::SetProbe(nullptr);
    Connectivity::Start();
    Frames(20);
    EXPECT_FALSE(Connectivity::HasConnection());
    // The state was false and stays false, so there is no change to signal.
    EXPECT_TRUE(changes.empty());
}
