#pragma once
// The authored settings assets: every tunable value's local default, and the kit colours.
#include <memory>

#include "services/SettingsRemoteAdapter.h"
#include "services/UISettings.h"

namespace RuntimeSettings::DefaultSettings {

std::shared_ptr<GameSettings> MakeGameSettings();
std::shared_ptr<MonetizationSettings> MakeMonetizationSettings();
std::shared_ptr<UISettings> MakeUISettings();

}  // namespace RuntimeSettings::DefaultSettings
