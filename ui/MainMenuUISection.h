#pragma once
// The main menu: the level map, the player's totals and the menu buttons, over the 3D preview.
#include <memory>
#include <vector>

#include "content/LevelConfig.h"
#include "ui/UISection.h"

namespace UI {

class LevelMapSlot;

class MainMenuUISection : public UISection {
public:
    void SetLevelMap(LevelMapSlot* levelMap);
    LevelMapSlot* LevelMap() const;

    void Init(const std::vector<std::shared_ptr<const Configs::LevelConfig>>& levelConfigs);
    // The settings and the player's stats, over the menu.
    void OnSettingsBtn();
    void OnStatsBtn();

    void Show() override;

private:
    engine::Ref<LevelMapSlot> _levelScrollManager;
};

}  // namespace UI
