/*
 * Keeps typed preferences in a sorted table and tracks whether they differ from what was last
 * saved or loaded. The getters share Find and the setters share Put, so type checks and change
 * tracking each sit in one place. Save writes nothing itself: it counts the call and clears the
 * dirty flag if it is set to succeed.
 */
#include "engine/io/MemoryPreferencesStore.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Null for a missing key and for a value of another type, so GetFloat on a stored int gives the
// default. The pointer leads into the table and must not outlive a change to that entry.
template <class T>
const T* Find(const MemoryPreferencesStore::Table& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

std::string MemoryPreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(_values, key);
    return v ? *v : std::string(defaultValue);
}

void MemoryPreferencesStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

std::int32_t MemoryPreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const std::int32_t* v = Find<std::int32_t>(_values, key);
    return v ? *v : defaultValue;
}

void MemoryPreferencesStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}

float MemoryPreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(_values, key);
    return v ? *v : defaultValue;
}

void MemoryPreferencesStore::SetFloat(std::string_view key, float value) {
    // NaN never equals itself, so Put would see a change on every call.
    if (!std::isfinite(value)) {
        Log::Warning("Preferences: refused a non-finite value for '" + std::string(key) + "'");
        return;
    }
    Put(key, value);
}

bool MemoryPreferencesStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPreferencesStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Removing a key that is not there leaves the store clean, so no save is triggered.
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void MemoryPreferencesStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

bool MemoryPreferencesStore::Save() {
    ++_saveCount;
    // A failed save keeps the dirty flag, so the changes still count as unsaved.
    if (_saveSucceeds) _dirty = false;
    return _saveSucceeds;
}

void MemoryPreferencesStore::Load(Table values) {
    _values = std::move(values);
    _dirty = false;
}

// Variants are equal only if type and value both match: storing int 1 over float 1.0 replaces the
// value and its type, and marks the store dirty.
void MemoryPreferencesStore::Put(std::string_view key, PreferenceValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;  // unchanged: no write needed
    } else {
        it->second = std::move(value);
    }
    _dirty = true;
}

}  // namespace engine
