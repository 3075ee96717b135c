/*
 * Makes typed settings entries and answers lookups by key, handing the remote-settings service a
 * local default with each query. The constructor only stores the entries; LocalLookup is empty
 * until PushLocalDefaults fills it, and a getter called earlier passes a zero value as its
 * default. Entries changed through MutableLocalProperties likewise reach the getters only after
 * another PushLocalDefaults.
 */
#include "services/SettingsRemoteAdapter.h"

#include "engine/core/Log.h"
#include "services/RemoteSettings.h"

namespace RuntimeSettings {

// Like the other factories, sets the type tag and only the value field that belongs to it.
LocalSettingsData LocalSettingsData::Float(std::string id, float v) {
    LocalSettingsData d;
    d.Id = std::move(id);
    d.SettingType = SettingType::Float;
    d.FloatValue = v;
    return d;
}
LocalSettingsData LocalSettingsData::Int(std::string id, int32_t v) {
    LocalSettingsData d;
    d.Id = std::move(id);
    d.SettingType = SettingType::Int;
    d.IntValue = v;
    return d;
}
LocalSettingsData LocalSettingsData::Long(std::string id, int64_t v) {
    LocalSettingsData d;
    d.Id = std::move(id);
    d.SettingType = SettingType::Long;
    d.LongValue = v;
    return d;
}
LocalSettingsData LocalSettingsData::Bool(std::string id, bool v) {
    LocalSettingsData d;
    d.Id = std::move(id);
    d.SettingType = SettingType::Bool;
    d.BoolValue = v;
    return d;
}
LocalSettingsData LocalSettingsData::String(std::string id, std::string v) {
    LocalSettingsData d;
    d.Id = std::move(id);
    d.SettingType = SettingType::String;
    d.StringValue = std::move(v);
    return d;
}

SettingsRemoteAdapter::SettingsRemoteAdapter(std::string name, std::vector<LocalSettingsData> localProperties)
    : _name(std::move(name)), _localProperties(std::move(localProperties)) {}

void SettingsRemoteAdapter::PushLocalDefaults() {
    // Without this, a second call would find the old keys still present, warn about them and keep
    // their old values.
    LocalLookup.clear();
    for (const LocalSettingsData& d : _localProperties) {
        // Entries are taken in list order: for "a" = 1 followed by "a" = 2 the lookup keeps 1.
        if (LocalLookup.count(d.Id)) {
            engine::Log::Warning(TypeName() + ":: (" + _name +
                                 ") Contains duplicate of local settings. Id - " + d.Id + " Ignoring.");
            continue;
        }
        LocalLookup.emplace(d.Id, d);
    }
}

// The pointer leads into LocalLookup, so the next PushLocalDefaults, which clears the map, leaves
// it dangling; the getters use it at once and do not keep it.
const LocalSettingsData* SettingsRemoteAdapter::Local(const std::string& key) const {
    auto it = LocalLookup.find(key);
    return it == LocalLookup.end() ? nullptr : &it->second;
}

// Reads FloatValue without looking at SettingType, so an entry made with Int does not hand on its
// IntValue here; the other getters work the same way with their own field.
float SettingsRemoteAdapter::GetFloat(const std::string& parameterName) const {
    const LocalSettingsData* d = Local(parameterName);
    return RemoteSettings::Service().GetFloat(parameterName, d ? d->FloatValue : 0.0f);
}
bool SettingsRemoteAdapter::GetBool(const std::string& parameterName) const {
    const LocalSettingsData* d = Local(parameterName);
    return RemoteSettings::Service().GetBool(parameterName, d ? d->BoolValue : false);
}
int32_t SettingsRemoteAdapter::GetInt(const std::string& parameterName) const {
    const LocalSettingsData* d = Local(parameterName);
    return RemoteSettings::Service().GetInt(parameterName, d ? d->IntValue : 0);
}
int64_t SettingsRemoteAdapter::GetLong(const std::string& parameterName) const {
    const LocalSettingsData* d = Local(parameterName);
    return RemoteSettings::Service().GetLong(parameterName, d ? d->LongValue : 0);
}
std::string SettingsRemoteAdapter::GetString(const std::string& parameterName) const {
    const LocalSettingsData* d = Local(parameterName);
    return RemoteSettings::Service().GetString(parameterName, d ? d->StringValue : std::string());
}

}  // namespace RuntimeSettings
