// The stats overlay and the team name: counting only upwards, a name field that never stores a
// blank, a control character or more than the backend takes, and the date checks that read any
// text without failing.
#include "ui/stats/PlayerStatsUI.h"

#include <gtest/gtest.h>

#include <string>

#include "ScreensSettingsSupport.h"
#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"
#include "profile/PlayerProfile.h"
#include "services/SettingsConst.h"
#include "ui/ChangeNumberEffect.h"
#include "ui/MenuOverlays.h"
#include "ui/stats/StatsUISection.h"
#include "ui/stats/TeamName.h"
#include "ui/widgets/BlinkAnimation.h"

namespace {

using PlayerControl::PlayerProfile;
using screenstest::Screen;
using UI::Stats::PlayerStatsUI;

// Each test stores its profile values and settings first and calls Build afterwards, so the first
// texts it checks come from what was stored by then. The three pointers are null until Build has
// run.
struct StatsFixture : ::testing::Test {
    Screen screen;
    UI::Stats::StatsUISection* section = nullptr;
    PlayerStatsUI* stats = nullptr;
    engine::InputField* field = nullptr;

    void SetUp() override { screenstest::PublishSettings(); }
    void Build() {
        section = UI::BuildStatsScreen(screen.canvas->transform());
        stats = section->Stats();
        field = stats->_teamNameInputField.get();
        Screen::Frames(2);
        section->Show();
        Screen::Seconds(0.3f);
    }
    // Reads the profile, not the field, so a test can compare the stored name with the shown one.
    // A name that was never set reads as empty.
    std::string Name() const { return PlayerProfile::GetStringValue("TeamName").value_or(""); }
    // Types `text` into the name field as a player does and presses Return.
    void Type(const std::string& text) {
        // A failed ASSERT leaves this helper, not the calling test, so the test's later checks
        // still run.
        ASSERT_TRUE(engine::ui::Press("TeamNameField"));
        field->SetText(text);
        // Submits the field's own text, not the argument, so the handler gets whatever SetText
        // left in the field.
        field->onSubmit.Invoke(field->text());
        field->DeactivateInputField();
        Screen::Frames(1);
    }
};

TEST_F(StatsFixture, GrowthCountsUpAndADecreaseShowsAtOnce) {
    PlayerProfile::SetLongValue("Points", 100, true);
    PlayerProfile::SetLongValue("SoftCurrency", 500, true);
    Build();
    EXPECT_EQ(stats->_pointsText.get()->text(), "100");
    EXPECT_EQ(stats->_softCurrencyText.get()->text(), "500");

    PlayerProfile::SetLongValue("SoftCurrency", 900, true);
    Screen::Seconds(0.5f);
    // Half a second into the count from 500 to 900 the value must lie strictly between: above 500
    // it has started, below 900 it has not finished.
    const int64_t midway = stats->_currencyChangeEffect.get()->ShownValue();
    EXPECT_GT(midway, 500);
    EXPECT_LT(midway, 900) << "counting, not jumping";
    // Spent while the count still runs: the lower value shows at once and stays.
    PlayerProfile::AddValue("SoftCurrency", -600);
    // 900 - 600 = 300, checked before another frame runs, so the drop may not wait for the
    // effect's next update.
    EXPECT_EQ(stats->_softCurrencyText.get()->text(), "300");
    Screen::Seconds(3.0f);
    // Three more seconds would let a count towards 900 overwrite the text if it were still
    // running.
    EXPECT_EQ(stats->_softCurrencyText.get()->text(), "300");
    EXPECT_EQ(stats->_leaderboardPositionText.get()->text(), "---");
}

TEST_F(StatsFixture, ABlankNameKeepsTheNameThereWasAndShowsIt) {
    PlayerProfile::SetStringValue("TeamName", std::string("Dash United"), true);
    Build();
    EXPECT_EQ(field->text(), "Dash United");
    Type("   ");
    EXPECT_EQ(Name(), "Dash United");
    EXPECT_EQ(field->text(), "Dash United") << "the kept name, not the blank entry";
    // Spaces at both ends go, the one between the words stays.
    Type("  Night Owls ");
    EXPECT_EQ(Name(), "Night Owls");
    EXPECT_EQ(field->text(), "Night Owls");
}

TEST_F(StatsFixture, WithoutAnyNameABlankEntryGivesPlayer) {
    PlayerProfile::SetStringValue("TeamName", std::string(""), true);
    Build();
    EXPECT_EQ(field->text(), "Player");
    Type("");
    EXPECT_EQ(Name(), "Player");
    // Puts a blank straight into the profile, past the field, so TestNameValidity has to repair
    // the stored value itself.
    PlayerProfile::SetStringValue("TeamName", std::string(" "), true);
    PlayerStatsUI::TestNameValidity();
    EXPECT_EQ(Name(), "Player");
}

TEST_F(StatsFixture, AChangeFromElsewhereWaitsWhileThePlayerTypes) {
    PlayerProfile::SetStringValue("TeamName", std::string("Old"), true);
    Build();
    ASSERT_TRUE(engine::ui::Press("TeamNameField"));
    ASSERT_TRUE(field->isFocused());
    field->SetText("New na");
    // The profile changes while the field has the focus; the half-typed "New na" must survive it.
    PlayerProfile::SetStringValue("TeamName", std::string("From the backend"), true);
    EXPECT_EQ(field->text(), "New na");
    // Leaving the field without Return also stores the entry, and it replaces the name that came
    // in meanwhile.
    field->DeactivateInputField();
    EXPECT_EQ(Name(), "New na");
}

TEST_F(StatsFixture, StoredNamesAreCleanedAndCutToTheBackendLimit) {
    // Set before Build, so that the new field takes 8 as its character limit.
    screenstest::SetUISetting(
        RuntimeSettings::SettingsConst::NameSize,
        RuntimeSettings::LocalSettingsData::Int(RuntimeSettings::SettingsConst::NameSize, 8));
    // The literal is split after \x01 because a B right behind it would be read as part of the hex
    // escape. Bytes 01, 1b and 7f go; the printable "[31m" stays, which leaves seven characters,
    // under the limit of 8.
    PlayerProfile::SetStringValue("TeamName",
                                  std::string("A\x01"
                                              "B\x1b[31mC\x7f"),
                                  true);
    Build();
    EXPECT_EQ(field->characterLimit(), 8);
    EXPECT_EQ(field->text(), "AB[31mC") << "control characters never show";
    // Tab and newline vanish without a space in their place, giving "Tabbedname that is long",
    // which is then cut after eight characters.
    stats->OnTeamNameChanged("Tab\tbed\nname that is long");
    EXPECT_EQ(Name(), "Tabbedna");
}

TEST(TeamName, RulesForTheBackend) {
    using UI::Stats::CleanTeamName;
    using UI::Stats::TeamNameLimit;
    // Zero and negative limits fall back to the default; a positive one is used as it is.
    EXPECT_EQ(TeamNameLimit(0), UI::Stats::kDefaultNameSize);
    EXPECT_EQ(TeamNameLimit(-3), UI::Stats::kDefaultNameSize);
    EXPECT_EQ(TeamNameLimit(20), 20);
    // The bytes c2 85 encode U+0085, a control character. The zero-width space e2 80 8b is not one
    // and stays.
    EXPECT_EQ(CleanTeamName("\xc2\x85zé\xe2\x80\x8b!", 16), "zé\xe2\x80\x8b!") << "C1 control gone";
    // ff and fe cannot occur in UTF-8, and the final c3 opens a two-byte character that the text
    // ends before completing.
    EXPECT_EQ(CleanTeamName("\xff\xfe"
                            "ok\xc3",
                            16),
              "ok")
        << "broken UTF-8 dropped";
    // Each of these letters takes two bytes, so a limit of 3 keeps six bytes: the limit counts
    // characters.
    EXPECT_EQ(CleanTeamName("ÄÖÜäöü", 3), "ÄÖÜ") << "cut at whole characters";
    // The cut leaves "ab " and the trim comes after it, so the result is shorter than the limit.
    EXPECT_EQ(CleanTeamName("ab cd", 3), "ab") << "no space left at the cut";
}

TEST(TeamName, CheckedNumbers) {
    using UI::Stats::ParseInt32;
    EXPECT_EQ(ParseInt32("31"), 31);
    EXPECT_EQ(ParseInt32("-4"), -4);
    // The whole text must be a number that fits: 2147483648 is one above the largest 32-bit value,
    // and a space on either side is refused.
    for (const char* bad : {"", "+", "12a", "abc", "99999999999", "2147483648", " 1", "1 "})
        EXPECT_FALSE(ParseInt32(bad).has_value()) << bad;
}

TEST(CheckInputField, DaysMonthsAndYearsOutOfRangeOrUnreadableBlinkAndClear) {
    Screen screen;
    // A fixed year makes 2026 the last accepted one, whatever the clock says.
    UI::Stats::CheckInputField::SetCurrentYearSource([] { return 2026; });
    engine::GameObject* go = engine::CreateUIObject("Day", screen.canvas->transform());
    auto* field = go->AddComponent<engine::InputField>();
    auto* blink = go->AddComponent<UI::BlinkAnimation>();
    auto* check = go->AddComponent<UI::Stats::CheckInputField>();
    check->_tmpInputField = field;
    check->_blinkAnimation = blink;
    // The default has to be in place before the first frame, after which the field shows it.
    check->_defaultValue = 1;
    Screen::Frames(1);
    EXPECT_EQ(field->text(), "1");
    struct Case {
        UI::Stats::CheckInputField::Type type;
        const char* text;
        bool correct;
    };
    using T = UI::Stats::CheckInputField::Type;
    // The limits are tested in pairs, the last accepted value beside the first refused one,
    // followed by a number too large to parse and a word.
    const Case cases[] = {
        {T::Day, "31", true},      {T::Day, "32", false},
        {T::Day, "0", false},      {T::Month, "12", true},
        {T::Month, "13", false},   {T::Year, "1900", true},
        {T::Year, "1899", false},  {T::Year, "2026", true},
        {T::Year, "2027", false},  {T::Day, "999999999999", false},
        {T::Day, "twelve", false},
    };
    for (const Case& c : cases) {
        check->_type = c.type;
        // Sets the text without raising the field's events, so the verdict comes from the direct
        // call to OnEndEdit.
        field->SetTextWithoutNotify(c.text);
        check->OnEndEdit(c.text);
        EXPECT_EQ(check->IsCorrectValue(), c.correct) << c.text;
        EXPECT_EQ(field->text(), c.correct ? c.text : "") << c.text;
    }
    // An empty value is ignored: the last verdict stays.
    check->OnEndEdit("");
    // The last case, "twelve", left the verdict at false.
    EXPECT_FALSE(check->IsCorrectValue());
}

}  // namespace
