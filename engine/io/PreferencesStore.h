#pragma once
// Preferences kept in a JSON file, read once at construction and written only by Save (the game
// flushes on pause and focus loss). A file we cannot understand is kept aside, never overwritten;
// a location we cannot write leaves the game running on the values in memory.
#include <cstddef>
#include <filesystem>

#include "engine/io/MemoryPreferencesStore.h"

namespace engine {

class PreferencesStore : public IPreferencesStore {
public:
    static constexpr std::size_t MaxFileBytes = 16u << 20;
    static constexpr int FormatVersion = 1;

    // FileSystem::ConfigPath() / "preferences.json".
    static std::filesystem::path DefaultPath();

    explicit PreferencesStore(std::filesystem::path file = DefaultPath());

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    const std::filesystem::path& FilePath() const { return _file; }
    bool IsDirty() const { return _values.IsDirty(); }

private:
    void Load();
    // Keeps the unusable original aside; if even that fails, never write over it.
    void KeepAside(const std::string& why, const char* outcome = "went on with defaults");

    std::filesystem::path _file;
    MemoryPreferencesStore _values;
    bool _saveBlocked = false;
};

}  // namespace engine
