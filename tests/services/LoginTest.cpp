/*
 * Drives native login and the age question through their static calls and hub signals, then reads
 * back the preferences, the login flag and the signals that fired. A login test first sets the
 * network state through a fake probe, and failure reasons are gathered by a subscription that
 * lives for one call. Stored integers are read with a default of -1, so a key that was not written
 * cannot pass for a stored 0 or 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/io/IConnectivityProbe.h"
#include "framework/Connectivity.h"
#include "framework/Hub.h"
#include "services/AgeVerification.h"
#include "services/NativeLogin.h"
#include "services/Prefs.h"

using Integration::AgeVerification;
using Integration::NativeLogin;
using Integration::Prefs;

namespace {

// The probe goes in before Start, so connectivity starts with the chosen answer in place. With
// false a login reports "No internet"; with true it gets as far as "In editor".
void Network(bool reachable) {
    Utility::Connectivity::SetProbe(std::make_shared<engine::FakeConnectivityProbe>(reachable));
    Utility::Connectivity::Start();
}

// The lambda holds the local vector by reference, so the subscription is disposed before the
// vector is returned. Only failures raised inside call() itself are collected, and a reason fired
// twice would show up as two entries.
std::vector<std::string> FailuresOf(void (*call)()) {
    std::vector<std::string> reasons;
    auto s = NativeLogin::LoginFailed().Subscribe([&](const std::string& r) { reasons.push_back(r); });
    call();
    s.Dispose();
    return reasons;
}

}  // namespace

TEST(NativeLoginTest, OfflineLoginFailsAtOnceAndLeavesAutoLoginAlone) {
    Network(false);
    EXPECT_EQ(FailuresOf(NativeLogin::PerformLogin), std::vector<std::string>{"No internet"});
    EXPECT_FALSE(Prefs::Store().HasKey(NativeLogin::AutoLoginConst));
    EXPECT_FALSE(NativeLogin::IsLoggedIn());
}

TEST(NativeLoginTest, OnlineLoginStoresAutoLoginThenFails) {
    Network(true);
    EXPECT_EQ(FailuresOf(NativeLogin::RequestLogin), std::vector<std::string>{"In editor"});
    EXPECT_EQ(Prefs::Store().GetInt(NativeLogin::AutoLoginConst, -1), 1);
    EXPECT_FALSE(NativeLogin::IsLoggedIn());
}

TEST(NativeLoginTest, PlatformAnswersSetTheLoginState) {
    int successes = 0;
    auto s = NativeLogin::LoginSuccess().Subscribe([&] { ++successes; });
    NativeLogin::OnLoginSuccess();
    EXPECT_TRUE(NativeLogin::IsLoggedIn());
    EXPECT_EQ(successes, 1);
    // Runs while the state is logged in, so the check below shows that a failure clears the flag
    // rather than finding it false from the start.
    EXPECT_EQ(FailuresOf(NativeLogin::OnLoginFailed),
              std::vector<std::string>{"Login failed with PlayGamesServices plugin"});
    EXPECT_FALSE(NativeLogin::IsLoggedIn());
}

TEST(NativeLoginTest, DisablingAutoLoginRecordsTheAnswerAndAsksForTheProfile) {
    int asked = 0;
    auto s = NativeLogin::ProfileReadyRequested().Subscribe([&] { ++asked; });
    NativeLogin::DisableAutoLogin();
    EXPECT_EQ(Prefs::Store().GetInt(NativeLogin::LoginPopupConfirmation, -1), 1);
    EXPECT_EQ(Prefs::Store().GetInt(NativeLogin::AutoLoginConst, -1), 0);
    EXPECT_TRUE(NativeLogin::PopupRequestedPreviously());
    EXPECT_EQ(asked, 1);
}

TEST(NativeLoginTest, EnablingAutoLoginRecordsTheAnswerAndLogsIn) {
    Network(false);
    // The login attempt is part of this call and fails offline, yet both preferences stay at 1.
    // Only the sign-out further down turns auto-login to 0.
    EXPECT_EQ(FailuresOf(NativeLogin::EnableAutoLogin), std::vector<std::string>{"No internet"});
    EXPECT_EQ(Prefs::Store().GetInt(NativeLogin::LoginPopupConfirmation, -1), 1);
    EXPECT_EQ(Prefs::Store().GetInt(NativeLogin::AutoLoginConst, -1), 1);
    NativeLogin::PerformSignout();
    EXPECT_EQ(Prefs::Store().GetInt(NativeLogin::AutoLoginConst, -1), 0);
}

class AgeVerificationTest : public testing::Test {
protected:
    void SetUp() override {
        engine::GameObject::Create("Age")->AddComponent<AgeVerification>();
        _popup =
            Data::Hub::OpenAgeVerificationPopup().Subscribe([this](int limit) { opened.push_back(limit); });
    }
    SignalsFramework::Subscription _popup;
    std::vector<int> opened;
};

TEST_F(AgeVerificationTest, AsksOnceAndKeepsTheAnswer) {
    Data::Hub::RequestAgeVerification().Fire(18);
    EXPECT_EQ(opened, std::vector<int>{18});
    Data::Hub::SendAgeVerificationStateRequest().Fire(true);
    EXPECT_EQ(Prefs::Store().GetInt(AgeVerification::ValueKey, -1), 1);
    Data::Hub::RequestAgeVerification().Fire(18);
    EXPECT_EQ(opened.size(), 1u) << "answered before: no second popup";
}

TEST_F(AgeVerificationTest, ANoIsStoredAsZeroAndCountsAsAsked) {
    // No popup was requested first, so PromptedBefore turns true from the answer alone. The stored
    // 0 is a real answer, distinct from the -1 of a missing key.
    Data::Hub::SendAgeVerificationStateRequest().Fire(false);
    EXPECT_EQ(Prefs::Store().GetInt(AgeVerification::ValueKey, -1), 0);
    EXPECT_TRUE(AgeVerification::PromptedBefore());
    EXPECT_FALSE(AgeVerification::StoredIsAdult());
}
