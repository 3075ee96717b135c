#pragma once
// Preferences held in memory only: the table behind the file-backed store, and the store for tests.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/io/IPreferencesStore.h"

namespace engine {

using PreferenceValue = std::variant<std::string, std::int32_t, float>;

class MemoryPreferencesStore : public IPreferencesStore {
public:
    using Table = std::map<std::string, PreferenceValue, std::less<>>;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Marks the changes as written; returns what SetSaveResult said (true by default).
    bool Save() override;

    const Table& Entries() const { return _values; }
    // Replaces every value without marking the store changed (a store just read from disk).
    void Load(Table values);
    bool IsDirty() const { return _dirty; }
    void MarkDirty() { _dirty = true; }
    void MarkClean() { _dirty = false; }

    // For tests of callers: how often Save ran, and whether it reports success.
    int SaveCount() const { return _saveCount; }
    void SetSaveResult(bool succeeds) { _saveSucceeds = succeeds; }

private:
    void Put(std::string_view key, PreferenceValue value);

    Table _values;
    bool _dirty = false;
    bool _saveSucceeds = true;
    int _saveCount = 0;
};

}  // namespace engine
