/*
 * Checks that a signal reached through Hub carries its payload from the code that fires it to a
 * subscriber, and that the signals belong to the current runtime. Subscriptions are held in scoped
 * objects for the length of each test.
 */
#include "framework/Hub.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using Data::Hub;

TEST(HubTest, SignalsConnectWhoeverSubscribesToWhoeverFires) {
    int wins = 0, strikes = 0;
    SignalsFramework::ScopedSubscription winSub = Hub::Win().Subscribe([&] { ++wins; });
    SignalsFramework::ScopedSubscription addBonusStrikeSub =
        Hub::AddBonusStrike().Subscribe([&](int n) { strikes += n; });
    Hub::Win().Fire();
    Hub::AddBonusStrike().Fire(3);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(strikes, 3);

    auto* keeper = engine::GameObject::Create("keeper");
    engine::GameObject* attachedTo = nullptr;
    SignalsFramework::ScopedSubscription setPositionSub =
        Hub::SetPosition().Subscribe([&](const auto& p) { attachedTo = p.X2; });
    // The second argument reaches the subscriber as `X2` of one combined value.
    Hub::SetPosition().Fire({0, 2, 40}, keeper);
    EXPECT_EQ(attachedTo, keeper);

    // The configuration's type is only declared here; a null one still travels.
    bool configSeen = false;
    SignalsFramework::ScopedSubscription gameConfigLoadedSub =
        Hub::GameConfigLoaded().Subscribe([&](const auto& config) { configSeen = config == nullptr; });
    Hub::GameConfigLoaded().Fire(nullptr);
    EXPECT_TRUE(configSeen);
}

TEST(HubTest, EachRuntimeHasItsOwnSignals) {
    int outer = 0;
    SignalsFramework::ScopedSubscription winSub2 = Hub::Win().Subscribe([&] { ++outer; });
    {
        engine::Runtime inner;
        // Inside the braces Hub::Win() gives the inner runtime's own signal, which the outer
        // subscription never joined; once `inner` is gone the outer signal answers again.
        EXPECT_EQ(Hub::Win().ReceiverCount(), 0u);
        Hub::Win().Fire();
    }
    EXPECT_EQ(outer, 0);
    Hub::Win().Fire();
    EXPECT_EQ(outer, 1);
}
