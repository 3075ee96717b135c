#pragma once
// Changing an interface setting in a test, as a remote value would.
#include <string>

#include "engine/core/Runtime.h"
#include "services/LocalSettingsData.h"
#include "services/Settings.h"
#include "services/SettingsManager.h"

namespace screenstest {

// Publishes the settings with their defaults, as the boot does.
inline void PublishSettings() {
    RuntimeSettings::SettingsManager::StartInitialization();
    engine::Runtime::Current().Run(5, 1.0f / 60.0f);
}

inline void SetUISetting(const std::string& key, RuntimeSettings::LocalSettingsData value) {
    RuntimeSettings::UISettings* ui = RuntimeSettings::Settings::UISettings();
    if (!ui) return;
    bool found = false;
    for (auto& p : ui->MutableLocalProperties())
        if (p.Id == key) {
            p = value;
            found = true;
        }
    if (!found) ui->MutableLocalProperties().push_back(value);
    ui->PushLocalDefaults();
}

}  // namespace screenstest
