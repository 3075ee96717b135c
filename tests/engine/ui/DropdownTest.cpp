/*
 * Runs a dropdown through its whole cycle: a press opens a list of options, a tap on one sets the
 * value and caption, tells the listeners and closes the list again. Presses are made by object
 * name or path, so they also depend on where the list is placed and scrolled. The fixture keeps
 * each notified value, which lets the tests tell a silent change from an announced one.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;

class DropdownTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        dropdown = Make("Language", {100, 1200});
        dropdown->AddOptions({"English", "Deutsch", "Español", "Français"});
        // Added after the options, so the record holds only what happens once the dropdown is
        // filled.
        dropdown->onValueChanged.AddListener([this](int v) { chosen.push_back(v); });
    }
    // The caption lies inside the box with 30 units free at each side. It takes no raycasts, so
    // touches land on the box, and its name differs from the box's, so a press by name finds the
    // box.
    Dropdown* Make(const std::string& name, Vector2 at) {
        Image* box = uitest::ImageBox(name, canvas->transform(), at, {600, 110});
        auto* d = box->gameObject()->AddComponent<Dropdown>();
        auto* caption = uitest::Box(name + "Caption", box->transform(), {30, 0}, {540, 110})
                            ->gameObject()
                            ->AddComponent<Text>();
        caption->SetRaycastTarget(false);
        d->SetCaptionText(caption);
        return d;
    }
    // Valid only while the list is open.
    RectTransform* ListRect() const { return dropdown->list()->GetComponent<RectTransform>(); }
    Canvas* canvas = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> chosen;
};

TEST_F(DropdownTest, PressingOpensTheListAndAnOptionIsChosenByATap) {
    EXPECT_EQ(dropdown->captionText()->text(), "English");
    ASSERT_TRUE(ui::Press("Language"));
    ASSERT_TRUE(dropdown->isExpanded());
    // Under the dropdown, as wide as it.
    Vector3 c[4];
    ListRect()->GetWorldCorners(c);
    // Corner 1 is the upper left: the list's top meets the dropdown's lower edge at y = 1200.
    EXPECT_NEAR(c[1].y, 1200, 0.5f);
    EXPECT_NEAR(c[2].x - c[1].x, 600, 0.5f);
    ASSERT_TRUE(ui::Press("Dropdown List/Viewport/Content/Option 2"));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText()->text(), "Español");
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(dropdown->isExpanded());
    // The dropdown reports itself closed at once; a frame is run before the list's objects are
    // looked for.
    Runtime::Current().Run(1);
    EXPECT_EQ(ui::FindUIObject("Option 2"), nullptr);  // the list is gone
}

TEST_F(DropdownTest, ATapBesideTheListClosesItUnchanged) {
    ui::Press("Language");
    // This point is right of the dropdown, which ends at x = 700, and far below it.
    ui::PressAt({1000, 100});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(chosen.empty());
    // Pressing the dropdown again while open closes it too.
    ui::Press("Language");
    ui::Press("Language");
    EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownTest, TheValueStaysWithinTheOptions) {
    // With four options, 10 is clamped to 3 and -1 to 0, and listeners hear the clamped values.
    dropdown->SetValue(10);
    EXPECT_EQ(dropdown->value(), 3);
    dropdown->SetValue(-1);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(chosen, (std::vector<int>{3, 0}));
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->captionText()->text(), "Deutsch");
    EXPECT_EQ(chosen.size(), 2u);
    // With no options left the value rests at 0 and the caption is empty.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText()->text(), "");
    ui::Press("Language");
    EXPECT_FALSE(dropdown->isExpanded());  // nothing to choose from
}

TEST_F(DropdownTest, NearTheBottomItOpensUpwardsAndALongListScrollsToTheChoice) {
    // Only 150 units are free below this dropdown, whose top is at 150 + 110 = 260.
    Dropdown* low = Make("Country", {100, 150});
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i)
        many.push_back("Country " + std::to_string(i));
    low->AddOptions(many);
    // Chosen before opening: the list shows six rows, so from the top it would reach only options
    // 0 to 5.
    low->SetValue(10);
    ui::Press("Country");
    ASSERT_TRUE(low->isExpanded());
    Vector3 c[4];
    low->list()->GetComponent<RectTransform>()->GetWorldCorners(c);
    EXPECT_NEAR(c[0].y, 260, 0.5f);  // resting on the dropdown's top
    // Twelve options are given, but the height stops at six rows plus 16 units.
    EXPECT_NEAR(c[1].y - c[0].y, 6 * low->style().itemHeight + 16, 0.5f);
    EXPECT_TRUE(ui::Press("Option 10"));
    EXPECT_EQ(low->value(), 10);
    // Switched off while open: the list goes with it.
    ui::Press("Language");
    dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(dropdown->isExpanded());
}

}  // namespace
