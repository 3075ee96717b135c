#include "ui/settings/LanguageRow.h"

#include "engine/ui/Dropdown.h"
#include "ui/UIBridge.h"
#include "ui/settings/SettingsMenuUISection.h"

namespace UI::SettingsMenu {

void AddLanguageRow(SettingsMenuUISection& section) {
    engine::Dropdown* dropdown = section.AddDropdownRow("LanguageRow", Bridge::LocalText("language"));
    if (!dropdown) return;
    // Only the English texts are built in so far.
    dropdown->AddOptions({"English"});
    dropdown->SetValueWithoutNotify(0);
}

}  // namespace UI::SettingsMenu
