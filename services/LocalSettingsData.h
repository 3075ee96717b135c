#pragma once
#include <cstdint>
#include <string>

#include "services/SettingType.h"

namespace RuntimeSettings {

// One authored setting: its key and a default of every type (the getter picks the one it needs).
struct LocalSettingsData {
    std::string Id;
    bool UseRemoteSettings = true;
    RuntimeSettings::SettingType SettingType = RuntimeSettings::SettingType::Undefined;
    float FloatValue = 0.0f;
    int32_t IntValue = 0;
    int64_t LongValue = 0;
    bool BoolValue = false;
    std::string StringValue;

    static LocalSettingsData Float(std::string id, float v);
    static LocalSettingsData Int(std::string id, int32_t v);
    static LocalSettingsData Long(std::string id, int64_t v);
    static LocalSettingsData Bool(std::string id, bool v);
    static LocalSettingsData String(std::string id, std::string v);
};

}  // namespace RuntimeSettings
