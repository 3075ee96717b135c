#pragma once
// A settings asset: authored defaults by key, each of which the remote-settings service may override.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/LocalSettingsData.h"

namespace RuntimeSettings {

class SettingsRemoteAdapter {
public:
    SettingsRemoteAdapter(std::string name, std::vector<LocalSettingsData> localProperties);
    virtual ~SettingsRemoteAdapter() = default;

    // Rebuilds the lookup; of two entries with one key the first stays, with a warning.
    virtual void PushLocalDefaults();

    // The remote value, or the local default of that type, or 0 / false / "" without either.
    float GetFloat(const std::string& parameterName) const;
    bool GetBool(const std::string& parameterName) const;
    int32_t GetInt(const std::string& parameterName) const;
    int64_t GetLong(const std::string& parameterName) const;
    std::string GetString(const std::string& parameterName) const;

    const std::vector<LocalSettingsData>& LocalProperties() const { return _localProperties; }
    std::vector<LocalSettingsData>& MutableLocalProperties() { return _localProperties; }
    const std::string& Name() const { return _name; }
    virtual std::string TypeName() const { return "SettingsRemoteAdapter"; }
    const std::string& FloatFormat() const { return _floatFormat; }

    std::unordered_map<std::string, LocalSettingsData> LocalLookup;

protected:
    const LocalSettingsData* Local(const std::string& key) const;

    std::string _name;
    std::vector<LocalSettingsData> _localProperties;
    std::string _floatFormat = "0.##";
};

class GameSettings : public SettingsRemoteAdapter {
public:
    using SettingsRemoteAdapter::SettingsRemoteAdapter;
    std::string TypeName() const override { return "GameSettings"; }
};

class MonetizationSettings : public SettingsRemoteAdapter {
public:
    using SettingsRemoteAdapter::SettingsRemoteAdapter;
    std::string TypeName() const override { return "MonetizationSettings"; }
};

}  // namespace RuntimeSettings
