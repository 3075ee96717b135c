#include "ui/settings/LanguageRow.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "localization/CultureManager.h"
#include "localization/Locale.h"
#include "localization/TextLocalizer.h"
#include "ui/UIBridge.h"
#include "ui/settings/SettingsMenuUISection.h"

namespace UI::SettingsMenu {

void AddLanguageRow(SettingsMenuUISection& section) {
    engine::Dropdown* dropdown = section.AddDropdownRow("LanguageRow", Bridge::LocalText("language"));
    if (!dropdown) return;
    // The row's caption follows the language like every other label.
    if (engine::Transform* row = dropdown->transform()->parent())
        if (engine::Transform* caption = row->Find("Caption"))
            if (auto* text = caption->gameObject()->GetComponentInChildren<engine::Text>())
                Localization::Locale::Bind(text, "language");

    // The cultures whose tables ship, each by its own name ("Deutsch"), which no table translates:
    // the option texts are literal pieces for the localizer.
    std::vector<std::string> cultures;
    std::vector<std::string> names;
    for (auto& option : Localization::CultureManager::ShippedCultures()) {
        cultures.push_back(option.Culture);
        names.push_back("$" + option.OwnName + "$");
    }
    if (cultures.empty()) {
        cultures.emplace_back(Localization::CultureManager::DefaultCulture);
        names.emplace_back("$English$");
    }
    dropdown->AddOptions(std::vector<std::string>(cultures.size()));
    // The selection shows the current language, however it was set.
    auto select = [dropdown, cultures](const std::string& current) {
        for (size_t i = 0; i < cultures.size(); ++i)
            if (cultures[i] == current) dropdown->SetValueWithoutNotify(static_cast<int>(i));
    };
    select(Localization::CultureManager::CurrentCulture());
    Localization::CultureManager::CultureChanged().Add(dropdown, select);
    dropdown->gameObject()->AddComponent<Localization::DropdownLocalizer>()->Setup(dropdown,
                                                                                   std::move(names));
    dropdown->onValueChanged.AddListener([cultures](int index) {
        if (index < 0 || static_cast<size_t>(index) >= cultures.size()) return;
        // Kept for the next start too.
        Localization::CultureManager::ChooseLanguage(cultures[static_cast<size_t>(index)]);
    });
}

}  // namespace UI::SettingsMenu
