#pragma once
// The main menu's overlays and the buttons that open them: the player's stats (bottom left) and
// the settings (bottom right), built in the menu's look.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace UI {

class MainMenuUISection;
namespace SettingsMenu {
class SettingsMenuUISection;
}
namespace Stats {
class StatsUISection;
}

// Built hidden under `parent` (a stretched object).
SettingsMenu::SettingsMenuUISection* BuildSettingsMenu(engine::Transform* parent);
Stats::StatsUISection* BuildStatsScreen(engine::Transform* parent);

// The two menu buttons on `column` (the menu's 1080-wide column) and both overlays on `menuRoot`.
void BuildMenuOverlays(engine::GameObject* menuRoot, engine::GameObject* column, MainMenuUISection* menu);

}  // namespace UI
