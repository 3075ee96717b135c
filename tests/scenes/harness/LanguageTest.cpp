// A change of language reaches every label of the running game: the menus, the HUD, the offers,
// the banner and the reward popup, built once at start, all show the new table's texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "localization/CultureManager.h"
#include "localization/Locale.h"
#include "localization/LocalizationLoader.h"
#include "profile/PlayerProfile.h"
#include "services/Prefs.h"
#include "tests/match/FlowFixtures.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Language, EveryLabelOfTheGameFollowsAChangeOfLanguage) {
    // A culture whose every text is its key in brackets.
    testsupport::TempDir dir("pd-language");
    auto english = engine::Resources::ReadText("Localization/English/locale");
    ASSERT_TRUE(english.Ok());
    Localization::LocalizationLoader::Table table;
    Localization::LocalizationLoader::Parse(english.Value, table);
    std::string bracketed;
    for (const auto& [key, value] : table)
        bracketed += key + ":[" + key + "]\n";
    engine::FileSystem::CreateDirectory(dir.Path() / "Localization" / "Bracketed");
    ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(dir.Path() / "Localization" / "Bracketed" / "locale",
                                                       bracketed));
    setenv("PD_RESOURCE_DIR", dir.Path().c_str(), 1);

    flow::Game g;
    ASSERT_TRUE(g.Start(0));
    g.harness.Step(30);
    g.harness.GoToMainMenu();
    g.harness.Step(120);
    Localization::CultureManager::SetLanguage("Bracketed");
    g.harness.Step(2);

    const std::string teamName = PlayerControl::PlayerProfile::GetStringValue("TeamName").value_or("");
    std::vector<engine::Text*> labels;
    engine::Runtime::Current().FindObjectsOfType(labels, true);
    ASSERT_GT(labels.size(), 20u);
    int bracketedLabels = 0;
    for (engine::Text* label : labels) {
        // What the player typed (the team name) is theirs, not the table's.
        if (engine::Transform* parent = label->transform()->parent())
            if (parent->gameObject()->GetComponent<engine::InputField>()) continue;
        if (label->text() == teamName) continue;
        // What is left once the new table's texts are taken out.
        std::string shown = label->text();
        if (shown.find('[') != std::string::npos) ++bracketedLabels;
        for (size_t open = shown.find('['); open != std::string::npos; open = shown.find('[')) {
            const size_t close = shown.find(']', open);
            if (close == std::string::npos) break;
            shown.erase(open, close - open + 1);
        }
        for (const auto& [key, value] : table) {
            // Short texts ("Go", a number) could be part of anything; the rest must be gone.
            if (value.size() < 4) continue;
            EXPECT_EQ(shown.find(value), std::string::npos)
                << "label '"
                << (label->transform()->parent() ? label->transform()->parent()->gameObject()->name() : "")
                << "/" << label->gameObject()->name() << "' still shows the English \"" << value
                << "\": " << shown;
        }
    }
    EXPECT_GT(bracketedLabels, 15);

    // The settings' language row: choosing English there goes back, and is kept for the next start.
    std::vector<engine::Dropdown*> dropdowns;
    engine::Runtime::Current().FindObjectsOfType(dropdowns, true);
    engine::Dropdown* languages = nullptr;
    for (engine::Dropdown* d : dropdowns)
        if (d->transform()->parent() && d->transform()->parent()->gameObject()->name() == "LanguageRow")
            languages = d;
    ASSERT_NE(languages, nullptr);
    languages->gameObject()->SetActive(true);
    g.harness.Step(2);
    int englishIndex = -1;
    for (size_t i = 0; i < languages->options().size(); ++i)
        if (languages->options()[i].text == "English") englishIndex = static_cast<int>(i);
    ASSERT_GE(englishIndex, 0) << "the options are the shipped languages by their own names";
    EXPECT_EQ(languages->captionText()->text(), "Bracketed");
    languages->SetValue(englishIndex);
    g.harness.Step(1);
    EXPECT_EQ(Localization::CultureManager::CurrentCulture(), "English");
    EXPECT_EQ(Integration::Prefs::Store().GetString(Localization::CultureManager::PlayerLanguageKey),
              "English");
    EXPECT_EQ(languages->captionText()->text(), "English") << "the caption follows the choice";
    unsetenv("PD_RESOURCE_DIR");
}

}  // namespace
