#include "ui/MainMenuUISection.h"

#include "ui/LevelMapSlot.h"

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

void MainMenuUISection::OnSettingsBtn() {}

void MainMenuUISection::Show() {
    UISection::Show();
}

}  // namespace UI
