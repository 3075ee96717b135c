/*
 * Fills the settings' free drop-down slot with the shipped cultures and switches the language when
 * the player picks one. The names shown and the culture codes are parallel lists, so an option's
 * index is also its culture's index.
 */
#include "ui/settings/LanguageRow.h"

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "localization/CultureManager.h"
#include "localization/LanguageTags.h"
#include "localization/LocalizationLoader.h"
#include "ui/UIBridge.h"
#include "ui/settings/SettingsMenuUISection.h"

namespace UI::SettingsMenu {

void AddLanguageRow(SettingsMenuUISection& section) {
    engine::Dropdown* dropdown = section.AddDropdownRow("LanguageRow", Bridge::LocalText("language"));
    if (!dropdown) return;
    // The cultures whose tables ship, by their own names.
    std::vector<std::string> cultures = Localization::LocalizationLoader::ShippedCultures();
    // Keeps at least one option in the list, so the row is never empty.
    if (cultures.empty()) cultures.emplace_back(Localization::CultureManager::DefaultCulture);
    std::vector<std::string> names;
    for (const std::string& c : cultures)
        names.emplace_back(Localization::NativeNameOf(c));
    dropdown->AddOptions(names);
    const std::string& current = Localization::CultureManager::CurrentCulture();
    // Set without notifying, so building the row does not itself call SetLanguage.
    for (size_t i = 0; i < cultures.size(); ++i)
        if (cultures[i] == current) dropdown->SetValueWithoutNotify(static_cast<int>(i));
    engine::Ref<engine::Dropdown> self = dropdown;
    // The listener takes its own copy of the cultures, because the local list is gone by the time
    // a choice arrives.
    dropdown->onValueChanged.AddListener([self, cultures](int index) {
        if (index < 0 || static_cast<size_t>(index) >= cultures.size()) return;
        Localization::CultureManager::SetLanguage(cultures[static_cast<size_t>(index)]);
    });
}

}  // namespace UI::SettingsMenu
