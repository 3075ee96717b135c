#include "engine/ui/ToggleUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/ToggleGroupUI.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;

// "Global" and "Weekly", as the leaderboard's pair, each with a check mark, and a group for them.
class ToggleTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        global = Make("Global", {100, 1000});
        weekly = Make("Weekly", {500, 1000});
        group = CreateUIObject("Tabs", canvas->transform())->AddComponent<ToggleGroupUI>();
    }
    ToggleUI* Make(const std::string& name, Vector2 at) {
        Image* bg = uitest::ImageBox(name, canvas->transform(), at, {300, 120});
        auto* t = bg->gameObject()->AddComponent<ToggleUI>();
        Image* mark = uitest::ImageBox(name + "Check", bg->transform(), {10, 10}, {60, 60});
        mark->SetRaycastTarget(false);
        t->SetGraphic(mark);
        t->ValueChanged.AddListener([this, name](bool on) { calls.push_back(name + (on ? " on" : " off")); });
        t->OnValueChanged.AddListener([this, name](bool) { calls.push_back(name + " event"); });
        return t;
    }
    static float Alpha(ToggleUI* t) { return t->Graphic()->color().a; }

    Canvas* canvas = nullptr;
    ToggleUI* global = nullptr;
    ToggleUI* weekly = nullptr;
    ToggleGroupUI* group = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ToggleTest, AClickFlipsItAndTheCheckMarkFadesOnUnscaledTime) {
    EXPECT_EQ(Alpha(global), 0.0f);
    ASSERT_TRUE(ui::Press("Global"));
    EXPECT_TRUE(global->IsOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"Global on", "Global event"}));
    Time::SetTimeScale(0.0f);  // paused: the fade still runs
    Runtime::Current().Run(3);
    EXPECT_GT(Alpha(global), 0.0f);
    EXPECT_LT(Alpha(global), 1.0f);
    Runtime::Current().Run(10);
    EXPECT_EQ(Alpha(global), 1.0f);
    // Setting the value it already has calls back again.
    global->SetIsOn(true);
    EXPECT_EQ(calls.size(), 4u);
    // No transition: the mark switches at once; and hidden with its object when asked.
    global->toggleTransition = ToggleTransition::None;
    global->ToggleCheckmarkObject = true;
    global->SetIsOn(false);
    EXPECT_EQ(Alpha(global), 0.0f);
    EXPECT_FALSE(global->Graphic()->gameObject()->activeSelf());
    global->SetInteractable(false);
    ui::Press("Global");
    EXPECT_FALSE(global->IsOn());
}

TEST_F(ToggleTest, AGroupKeepsOneOnAndSwitchesTheOtherOff) {
    global->SetGroup(group);
    weekly->SetGroup(group);
    global->SetIsOn(true);
    calls.clear();
    ASSERT_TRUE(ui::Press("Weekly"));
    EXPECT_TRUE(weekly->IsOn());
    EXPECT_FALSE(global->IsOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"Global off", "Global event", "Weekly on", "Weekly event"}));
    // The only one on cannot be switched off: it stays on and says so (and the others hear again
    // that they are off).
    calls.clear();
    ui::Press("Weekly");
    EXPECT_TRUE(weekly->IsOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"Global off", "Global event", "Weekly on", "Weekly event"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<ToggleUI*>{weekly});

    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_FALSE(group->AllowSwitchOff());
    group->SetAllowSwitchOff(true);
    ui::Press("Global");
    ui::Press("Global");
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, AStrangerIsRefusedWithALoggedErrorAndLeaversAreForgotten) {
    global->SetGroup(group);
    global->SetIsOn(true);
    CapturingLogSink log;
    group->NotifyToggleOn(weekly);
    EXPECT_TRUE(log.Contains("Toggle Weekly is not part of ToggleGroup Tabs"));
    EXPECT_TRUE(global->IsOn());

    // Joining a group while on switches its members off; a destroyed member leaves it.
    weekly->SetIsOn(true);
    weekly->SetGroup(group);
    EXPECT_FALSE(global->IsOn());
    EXPECT_EQ(group->toggleCount(), 2u);
    Destroy(weekly->gameObject());
    EXPECT_EQ(group->toggleCount(), 1u);
    weekly = nullptr;
    global->SetIsOn(true);
    EXPECT_TRUE(global->IsOn());
    // Moving to no group at all.
    global->SetGroup(nullptr);
    EXPECT_EQ(group->toggleCount(), 0u);
    global->SetIsOn(false);
    EXPECT_FALSE(global->IsOn());
}

}  // namespace
