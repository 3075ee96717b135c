/*
 * Runs the profile printer against three states of the disk and checks both its exit code and its
 * text: no file gives 1, a file that cannot be decoded gives 3, and a readable one gives 0 with
 * text that parses as JSON. Each test makes its own temporary data folder and derives the printed
 * path from it.
 */
#include "profile/PrintProfile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "tests/profile/ProfileHarness.h"

using PlayerControl::PrintProfileJson;
using PlayerControl::ProfileFilePath;

TEST(PrintProfile, SaysSoWhenThereIsNoFile) {
    profiletest::DataDir dir;
    auto [code, text] = PrintProfileJson(ProfileFilePath(dir.Path()));
    EXPECT_EQ(code, 1);
    EXPECT_NE(text.find("There is no profile at"), std::string::npos) << text;
}

TEST(PrintProfile, SaysWhyAFileCannotBeReadAndLeavesItAlone) {
    profiletest::DataDir dir;
    profiletest::WriteBytes(dir.ProfileFile(), {0, 1, 0, 0, 0, 0xFF});
    auto [code, text] = PrintProfileJson(ProfileFilePath(dir.Path()));
    EXPECT_EQ(code, 3);
    EXPECT_NE(text.find("is damaged and cannot be read"), std::string::npos) << text;
    // The whole list is compared, so a file renamed or copied aside by the printer would fail
    // here.
    EXPECT_EQ(dir.PersistenceNames(), std::vector<std::string>{"LocalData.dat"});
}

TEST(PrintProfile, PrintsEveryKeyWithItsTypeFlagAndValue) {
    profiletest::DataDir dir;
    {
        profiletest::Boot boot;
        PlayerControl::PlayerProfile::AddValue("SoftCurrency", 250);
        PlayerControl::PlayerProfile::SetStringValue("TeamName", std::string("Reds \"FC\""));
        // Pausing is the last step before the file is read, so both writes above must be on disk
        // once this block ends.
        engine::Application::SetPaused(true);
    }
    auto [code, text] = PrintProfileJson(ProfileFilePath(dir.Path()));
    ASSERT_EQ(code, 0) << text;
    const nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_EQ(j["LastMaxLevel"], 100);
    EXPECT_EQ(j["levelCoun"], 1);
    EXPECT_EQ(j["vibrationEnabled"], true);
    ASSERT_EQ(j["keys"].size(), 433u);
    EXPECT_EQ(j["keyCount"], 433);
    // The whole object is compared, so an extra member in this entry fails as surely as a wrong
    // one.
    EXPECT_EQ(j["keys"][2],
              (nlohmann::json{{"key", "lscw_0"}, {"type", "long"}, {"serverOnly", true}, {"value", 0}}));
    // These start false, so a key missing from the array fails below just like a wrong value.
    bool coins = false, team = false, link = false;
    for (const auto& k : j["keys"]) {
        if (k["key"] == "SoftCurrency") coins = k["value"] == 250 && k["type"] == "long";
        if (k["key"] == "TeamName") team = k["value"] == "Reds \"FC\"" && k["overrideValue"] == false;
        if (k["key"] == "deepLink") link = k["value"].is_null() && k["type"] == "string";
    }
    EXPECT_TRUE(coins);
    EXPECT_TRUE(team);
    EXPECT_TRUE(link);
}
