#pragma once
// The language row of the settings: a drop-down of the cultures the game has texts for.
namespace UI::SettingsMenu {

class SettingsMenuUISection;

void AddLanguageRow(SettingsMenuUISection& section);

}  // namespace UI::SettingsMenu
