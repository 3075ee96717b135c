#pragma once
// A small typed key-value store for settings and flags that outlive a run. A value has one type
// (string, 32-bit int or float); reading it as another type gives the caller's default.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class IPreferencesStore {
public:
    virtual ~IPreferencesStore() = default;

    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    // Only finite values can be stored; NaN and infinities are refused with a warning.
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes pending changes (nothing when there are none). False when they could not be written;
    // the values stay in memory and a later Save tries again.
    virtual bool Save() = 0;
};

}  // namespace engine
