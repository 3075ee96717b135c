// Labels bound to keys, the localizer components, and a change of language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MemoryPreferencesStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/CultureManager.h"
#include "localization/Locale.h"
#include "localization/LocalizationLoader.h"
#include "localization/TextLocalizer.h"
#include "services/Prefs.h"

namespace {

using Localization::CultureManager;
using Localization::Locale;
using Localization::LocalizationLoader;

// The label belongs to the object made here, so callers hold a plain pointer and never delete it.
engine::Text* MakeLabel(const char* name = "Label") {
    return engine::CreateUIObject(name)->AddComponent<engine::Text>();
}

// A resource folder with a second culture beside the shipped English one.
class WithTestCulture : public testing::Test {
protected:
    // The table must be on disk and the variable set before a test makes its first lookup. All
    // tests here reach their second culture through this folder.
    void SetUp() override {
        const auto dir = _dir.Path() / "Localization" / "Klingon";
        engine::FileSystem::CreateDirectory(dir);
        ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(
            dir / "locale", "level:Patlh\nplay:Quj\nfirst:wa'\nsecond:cha'\ngreeting:{0} nuqneH {1}\n"));
        setenv("PD_RESOURCE_DIR", _dir.Path().c_str(), 1);
    }
    // The environment belongs to the whole process, so a variable left set would point later tests
    // at a folder that is gone.
    void TearDown() override { unsetenv("PD_RESOURCE_DIR"); }
    testsupport::TempDir _dir{"pd-locale"};
};

// UseTable puts a table in place without a file. The change to Klingon then replaces it with the
// file's, so the label goes from "two" to "cha'" rather than keeping a text from the hand-made
// table.
TEST_F(WithTestCulture, ABoundLabelFollowsTheLanguageAndTheLastBindingWins) {
    Locale::UseTable({{"first", "one"}, {"second", "two"}});
    engine::Text* label = MakeLabel();
    Locale::Bind(label, "first");
    EXPECT_EQ(label->text(), "one");
    Locale::Bind(label, "second");
    // Binding a label again replaces its binding. If both stayed, a culture change would write the
    // label twice and the order would decide the text.
    EXPECT_EQ(Locale::BindingCount(), 1u);
    CultureManager::SetLanguage("Klingon");
    EXPECT_EQ(CultureManager::CurrentCulture(), "Klingon");
    EXPECT_EQ(label->text(), "cha'") << "from the second key, the table reloaded for the new culture";
    Locale::Unbind(label);
    CultureManager::SetLanguage("English");
    EXPECT_EQ(label->text(), "cha'") << "an unbound label is left alone";
}

TEST_F(WithTestCulture, RebindingDuringACultureChangeSilencesTheOldBinding) {
    engine::Text* label = MakeLabel();
    // Subscribed before the label's binding, so it runs first in the same delivery and the old
    // binding's receiver is still reached afterwards.
    engine::ScopedConnection rebind =
        CultureManager::CultureChanged().Add([&](const std::string&) { Locale::Bind(label, "second"); });
    Locale::Bind(label, "first");
    // The delivery first runs the handler, which binds the label to "second", and then reaches the
    // receiver made for "first". If that one still wrote, the label would end as "wa'".
    CultureManager::SetLanguage("Klingon");
    EXPECT_EQ(label->text(), "cha'");
}

TEST_F(WithTestCulture, FormatsAndMultikeysRebindToo) {
    engine::Text* formatted = MakeLabel();
    engine::Text* localized = MakeLabel();
    engine::Text* multi = MakeLabel();
    Locale::UseTable({{"greeting", "{0} hello {1}"}, {"first", "one"}, {"level", "Level"}});
    // With false the parameters are plain text, so {0} becomes the word "first" itself and stays
    // so in every language.
    Locale::BindFormat(formatted, "greeting", false, {"first"});
    // With true the parameters are keys, looked up anew at each culture change. The hand-made
    // table has no "second", so {1} becomes empty and leaves the trailing space in "one hello ";
    // the Klingon table has it and gives "cha'". The third parameter has no placeholder and is
    // ignored.
    Locale::BindFormat(localized, "greeting", true, {"first", "second", "third"});
    // The text is split at the bar: "level" is looked up, and "$ 3" is the literal " 3", which
    // survives the change of language.
    Locale::BindMultikey(multi, "level|$ 3", '|');
    EXPECT_EQ(formatted->text(), "first hello {1}") << "a placeholder without a parameter stays as text";
    EXPECT_EQ(localized->text(), "one hello ");
    EXPECT_EQ(multi->text(), "Level 3");
    CultureManager::SetLanguage("Klingon");
    EXPECT_EQ(formatted->text(), "first nuqneH {1}");
    EXPECT_EQ(localized->text(), "wa' nuqneH cha'");
    EXPECT_EQ(multi->text(), "Patlh 3");
}

TEST_F(WithTestCulture, DestroyedLabelsLeaveTheirBindingsBehindOnASceneChange) {
    engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}, {"Other", [](engine::Scene&) {}}});
    engine::SceneManager::LoadScene(0);
    engine::Text* kept = MakeLabel("Kept");
    // This label outlives the scene change, so its binding must outlive it too, while the one of
    // the other label goes.
    kept->gameObject()->DontDestroyOnLoad();
    engine::Text* dropped = MakeLabel("Dropped");
    Locale::Bind(kept, "level");
    Locale::Bind(dropped, "level");
    EXPECT_EQ(Locale::BindingCount(), 2u);
    engine::SceneManager::LoadScene(1);
    EXPECT_EQ(Locale::BindingCount(), 1u);
    EXPECT_TRUE(Locale::IsBound(kept));
    // The change comes after one bound label was destroyed, so a binding still pointing at it
    // would be reached now.
    CultureManager::SetLanguage("Klingon");
    EXPECT_EQ(kept->text(), "Patlh");
}

TEST_F(WithTestCulture, DropdownCaptionFollowsTheSelectionAcrossCultureChanges) {
    engine::GameObject* canvas = engine::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::CreateUIObject("Dropdown", canvas->transform());
    auto* dropdown = go->AddComponent<engine::Dropdown>();
    dropdown->SetCaptionText(MakeLabel("Caption"));
    dropdown->AddOptions({"", ""});
    auto* localizer = go->AddComponent<Localization::DropdownLocalizer>();
    // The keys stand in the order of the options: option 0 shows "first" and option 1 shows
    // "second".
    localizer->Setup(dropdown, {"first", "second"});
    engine::Runtime::Current().Run(1);  // Start
    Locale::UseTable({{"first", "one"}, {"second", "two"}});
    // The table was swapped after Start, without a culture change, so the options are filled again
    // by hand.
    localizer->Fill();
    EXPECT_EQ(dropdown->captionText()->text(), "one");
    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->captionText()->text(), "two");
    // The list is opened before the language changes, because its items hold labels of their own
    // besides the option texts. All must change while the list stays open.
    dropdown->Show();
    CultureManager::SetLanguage("Klingon");
    ASSERT_TRUE(dropdown->isExpanded());
    engine::Transform* item = dropdown->list()->transform()->Find("Viewport/Content/Option 0");
    // The item is found by its path in the list's hierarchy; a renamed node would give null, and
    // this stops the test before it is used.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gameObject()->GetComponentInChildren<engine::Text>()->text(), "wa'")
        << "the open list too";
    EXPECT_EQ(dropdown->options()[0].text, "wa'");
    // Value 1 is still selected, so the caption must read "cha'". A refill that reset the
    // selection would show "wa'".
    EXPECT_EQ(dropdown->captionText()->text(), "cha'") << "the caption shows the chosen option";
}

TEST_F(WithTestCulture, TextLocalizerBindsWhenItStarts) {
    engine::Text* label = MakeLabel();
    label->gameObject()->AddComponent<Localization::TextLocalizer>()->Setup(label, "play");
    // Setup only hands over the label and key; the binding is made in Start, which needs a frame.
    engine::Runtime::Current().Run(1);
    EXPECT_EQ(label->text(), "Play");
    CultureManager::SetLanguage("Klingon");
    EXPECT_EQ(label->text(), "Quj");
}

TEST_F(WithTestCulture, TheFirstCultureReadInsideTheFirstLoadLoadsOnce) {
    int loads = 0;
    std::vector<std::string> seen;
    engine::ScopedConnection counter =
        LocalizationLoader::LocalLocaleLoaded().Add([&](const LocalizationLoader::Table&) { ++loads; });
    // A label answering the first culture change reads the table while the first lookup is under way.
    engine::ScopedConnection reader = CultureManager::CultureChanged().Add(
        [&](const std::string&) { seen.push_back(Locale::GetLocal("level")); });
    // This lookup settles the culture, which runs the reader above, which looks up the same table.
    // The nested read must find the loaded text without starting a load of its own, or the count
    // would be 2.
    EXPECT_EQ(Locale::GetLocal("level"), "Level");
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"Level"});
}

TEST_F(WithTestCulture, ShippedCulturesComeFromTheFoldersAndThePlayersChoiceIsKept) {
    const auto shipped = CultureManager::ShippedCultures();
    std::vector<std::string> names;
    for (const auto& c : shipped)
        names.push_back(c.Culture);
    EXPECT_NE(std::find(names.begin(), names.end(), "Klingon"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "English"), names.end());
    // The order must not depend on how the file system lists folders.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(CultureManager::OwnName("German"), "Deutsch");

    // The store is shared and outlives both runtimes, which lets it stand in for preferences kept
    // between two starts.
    auto prefs = std::make_shared<engine::MemoryPreferencesStore>();
    Integration::Prefs::Use(prefs);
    CultureManager::ChooseLanguage("Klingon");
    EXPECT_EQ(prefs->GetString(CultureManager::PlayerLanguageKey), "Klingon");
    {
        engine::Runtime next;  // the next start, same preferences
        // The store must be in use before the first question about the culture, since that is when
        // the saved choice is read.
        Integration::Prefs::Use(prefs);
        EXPECT_EQ(CultureManager::CurrentCulture(), "Klingon");
        EXPECT_EQ(Locale::GetLocal("play"), "Quj");
    }
    // An empty name takes the choice back: the key is removed rather than stored empty, and the
    // culture is again the system's.
    CultureManager::ChooseLanguage("");
    EXPECT_FALSE(Integration::Prefs::Store().HasKey(CultureManager::PlayerLanguageKey));
    EXPECT_EQ(CultureManager::CurrentCulture(), "English");
}

TEST_F(WithTestCulture, ALanguageWithoutATableShowsEnglish) {
    engine::Text* label = MakeLabel();
    Locale::Bind(label, "level");
    // Starting from Klingon makes the first fallback a real change of text; from English the label
    // would prove nothing.
    CultureManager::SetLanguage("Klingon");
    std::vector<std::string> fired;
    engine::ScopedConnection c =
        CultureManager::CultureChanged().Add([&](const std::string& s) { fired.push_back(s); });
    for (const char* bad : {"Vulcan", "../Klingon", ""})
        CultureManager::SetLanguage(bad);
    // Each call reports a change, even the later two, which find English already in force, and the
    // name passed on is the fallback, not the one asked for.
    EXPECT_EQ(fired, (std::vector<std::string>{"English", "English", "English"}));
    EXPECT_EQ(label->text(), "Level");
}

}  // namespace
