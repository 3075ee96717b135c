/*
 * Passes the level list on to the level map and opens the settings and stats overlays through
 * their Instance() accessors. The map must be set before Init runs, because a list that arrives
 * without a map is dropped and not kept for later.
 */
#include "ui/MainMenuUISection.h"

#include "ui/LevelMapSlot.h"
#include "ui/settings/SettingsMenuUISection.h"
#include "ui/stats/StatsUISection.h"

namespace UI {

void MainMenuUISection::SetLevelMap(LevelMapSlot* levelMap) {
    _levelScrollManager = levelMap;
}

LevelMapSlot* MainMenuUISection::LevelMap() const {
    return _levelScrollManager.get();
}

void MainMenuUISection::Init(const std::vector<std::shared_ptr<const Configs::LevelConfig>>& levelConfigs) {
    if (LevelMapSlot* map = _levelScrollManager.get()) map->SetData(levelConfigs);
}

void MainMenuUISection::OnSettingsBtn() {
    if (auto* s = SettingsMenu::SettingsMenuUISection::Instance()) s->Show();
}

void MainMenuUISection::OnStatsBtn() {
    if (auto* s = Stats::StatsUISection::Instance()) s->Show();
}

void MainMenuUISection::Show() {
    UISection::Show();
}

}  // namespace UI
