/*
 * Keeps typed preference values in memory and mirrors them to one JSON file. The constructor reads
 * the file through Load; getters, setters and deletes then work on _values alone, and changes
 * reach the disk only through Save. On the way in, each entry passes FromJson, which gives either
 * a value or the reason it is dropped; on the way out, ToJson writes the same tagged form. A file
 * that exists but cannot be fully used goes to KeepAside, and if that move fails, _saveBlocked
 * stops Save from writing for the rest of the object's life.
 */
#include "engine/io/PreferencesStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/io/FileSystem.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* FormatName = "pitchdash-preferences";

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Only warns: the text still goes into memory as given, and the replacement happens in Save's
// dump, so memory and file can differ until the next load.
void WarnIfNotUtf8(std::string_view what, std::string_view text) {
    if (!IsValidUtf8(text)) {
        Log::Warning("Preferences: " + std::string(what) +
                     " is not valid UTF-8; its invalid bytes are replaced when saved");
    }
}

// The type is written beside the value because a bare JSON 3 would not tell an int from a float;
// an int 3 becomes {"type": "int", "value": 3}. Widening a finite float to double loses nothing,
// so FromJson narrows it back to the same float.
json ToJson(const PreferenceValue& value) {
    if (auto s = std::get_if<std::string>(&value)) return {{"type", "string"}, {"value", *s}};
    if (auto i = std::get_if<std::int32_t>(&value)) return {{"type", "int"}, {"value", *i}};
    return {{"type", "float"}, {"value", static_cast<double>(std::get<float>(value))}};
}

// The entry's value, or why it cannot be one.
std::variant<PreferenceValue, std::string> FromJson(const json& entry) {
    if (!entry.is_object()) return std::string("not an object");
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || !type->is_string()) return std::string("no type");
    if (value == entry.end()) return std::string("no value");
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "string") {
        if (value->is_string()) return PreferenceValue(value->get<std::string>());
        return std::string("a string entry without a string value");
    }
    if (t == "int") {
        if (value->is_number_integer()) {
            // Signed and unsigned parses both land here; compare wide before narrowing.
            if (value->is_number_unsigned()) {
                // A parsed number without a minus sign is unsigned: 2147483647 is accepted, while
                // 2147483648 falls through to the error below instead of wrapping to a negative
                // value.
                auto u = value->get<std::uint64_t>();
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    return PreferenceValue(static_cast<std::int32_t>(u));
            } else {
                auto v = value->get<std::int64_t>();
                if (v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max())
                    return PreferenceValue(static_cast<std::int32_t>(v));
            }
        }
        return std::string("an int entry without a 32-bit integer value");
    }
    if (t == "float") {
        if (value->is_number()) {
            // Integers count as numbers too, so a float entry holding 3 reads as 3.0. The range is
            // checked on the double because 1e39 is finite there but too large for a float.
            double d = value->get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                return PreferenceValue(static_cast<float>(d));
        }
        return std::string("a float entry without a finite float value");
    }
    return "unknown type '" + t + "'";
}

}  // namespace

fs::path PreferencesStore::DefaultPath() {
    return FileSystem::ConfigPath() / "preferences.json";
}

PreferencesStore::PreferencesStore(fs::path file) : _file(std::move(file)) {
    Load();
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _values.GetString(key, defaultValue);
}
void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    WarnIfNotUtf8("the key '" + std::string(key) + "'", key);
    WarnIfNotUtf8("the value of '" + std::string(key) + "'", value);
    _values.SetString(key, value);
}
std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return _values.GetInt(key, defaultValue);
}
void PreferencesStore::SetInt(std::string_view key, std::int32_t value) {
    WarnIfNotUtf8("the key '" + std::string(key) + "'", key);
    _values.SetInt(key, value);
}
float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    return _values.GetFloat(key, defaultValue);
}
void PreferencesStore::SetFloat(std::string_view key, float value) {
    WarnIfNotUtf8("the key '" + std::string(key) + "'", key);
    _values.SetFloat(key, value);
}
bool PreferencesStore::HasKey(std::string_view key) const {
    return _values.HasKey(key);
}
void PreferencesStore::DeleteKey(std::string_view key) {
    _values.DeleteKey(key);
}
void PreferencesStore::DeleteAll() {
    _values.DeleteAll();
}

// Checks the document from the outside in and returns at the first failure, before _values is
// touched, so a refused file leaves the store empty and the getters answer with the caller's
// defaults.
void PreferencesStore::Load() {
    auto text = FileSystem::ReadAllText(_file, MaxFileBytes);
    // A missing file is the normal first run: there is nothing to move aside, and Save stays
    // allowed.
    if (text.Status == IoStatus::NotFound) return;
    if (!text) {
        KeepAside(text.Error);
        return;
    }

    json doc = json::parse(text.Value, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return KeepAside("it is not valid JSON");
    if (!doc.is_object()) return KeepAside("it is not a JSON object");
    auto format = doc.find("format");
    if (format == doc.end() || *format != FormatName) return KeepAside("it is not a preferences file");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || *version != FormatVersion) {
        return KeepAside("its version is not " + std::to_string(FormatVersion));
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return KeepAside("it has no values");

    // Good entries gather in a local table and bad ones in a message such as "'volume' (no type),
    // 'lives' (no value)", so one damaged entry does not cost the rest.
    MemoryPreferencesStore::Table table;
    std::string dropped;
    for (auto it = values->begin(); it != values->end(); ++it) {
        auto parsed = FromJson(it.value());
        if (auto* value = std::get_if<PreferenceValue>(&parsed)) {
            table.emplace(it.key(), std::move(*value));
        } else {
            dropped += (dropped.empty() ? "" : ", ") +
                       ("'" + it.key() + "' (" + std::get<std::string>(parsed) + ")");
        }
    }
    _values.Load(std::move(table));
    if (!dropped.empty()) {
        // Keep the readable entries; the original stays aside and the next Save rewrites the file.
        KeepAside("some entries are damaged: " + dropped, "went on with the others");
        // The original is no longer in place after a successful move, so without this mark a Save
        // with no further changes could return early and leave no preferences file behind.
        _values.MarkDirty();
    }
}

void PreferencesStore::KeepAside(const std::string& why, const char* outcome) {
    std::string error;
    if (auto aside = FileSystem::MoveAside(_file, "corrupt", &error)) {
        Log::Warning("Preferences file " + Quote(_file) + " could not be used: " + why + "; kept it as " +
                     Quote(*aside) + " and " + outcome);
        return;
    }
    _saveBlocked = true;
    Log::Error("Preferences file " + Quote(_file) + " could not be used: " + why + ", nor kept aside (" +
               error + "); preferences of this run stay in memory only");
}

bool PreferencesStore::Save() {
    // Comes before the blocked check, so a store with nothing unsaved reports success even when
    // writing is blocked.
    if (!_values.IsDirty()) return true;
    if (_saveBlocked) {
        Log::Error("Preferences not saved: " + Quote(_file) +
                   " could not be used nor kept aside, so it is not overwritten");
        return false;
    }

    std::string error;
    fs::path dir = _file.parent_path();
    if (!dir.empty() && !FileSystem::CreateDirectory(dir, &error)) {
        Log::Error("Preferences not saved to " + Quote(_file) + ": " + error);
        return false;
    }
    json values = json::object();
    for (const auto& [key, value] : _values.Entries())
        values[key] = ToJson(value);
    json doc = {{"format", FormatName}, {"version", FormatVersion}, {"values", std::move(values)}};
    // With the default handler dump throws on invalid UTF-8; replace puts U+FFFD in its place, so
    // one bad string cannot stop the whole save.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (!FileSystem::WriteAllTextAtomic(_file, text, &error)) {
        Log::Error("Preferences not saved: " + error);
        return false;
    }
    // Reached only after the write succeeded; the failures above return with the store still
    // dirty, so the next Save tries again.
    _values.MarkClean();
    return true;
}

}  // namespace engine
