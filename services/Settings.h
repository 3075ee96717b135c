#pragma once
// The three settings assets of the current runtime, published by the settings manager.
#include <memory>

#include "services/SettingsRemoteAdapter.h"
#include "services/UISettings.h"

namespace RuntimeSettings {

class Settings {
public:
    // Null until published.
    static RuntimeSettings::GameSettings* GameSettings();
    static RuntimeSettings::UISettings* UISettings();
    static RuntimeSettings::MonetizationSettings* MonetizationSettings();

    static void Publish(std::shared_ptr<RuntimeSettings::GameSettings> settings);
    static void Publish(std::shared_ptr<RuntimeSettings::UISettings> settings);
    static void Publish(std::shared_ptr<RuntimeSettings::MonetizationSettings> settings);

    struct State;
};

}  // namespace RuntimeSettings
