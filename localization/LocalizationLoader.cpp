/*
 * Reads locale files and keeps the table all lookups share. The first call of Localization() asks
 * CultureManager for the culture and loads it; LoadResources reads the file through
 * LoadCheckCulture, parses the cached text into the table and then signals its receivers.
 * CultureManager in turn uses LoadCheckCulture to test a culture before choosing it. The `loaded`
 * and `loading` flags keep reads made during a load or from a receiver from starting another load.
 */
#include "localization/LocalizationLoader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "localization/CultureManager.h"

namespace Localization {

namespace {

struct LoaderState {
    engine::Event<const LocalizationLoader::Table&> localLocaleLoaded;
    LocalizationLoader::Table localeKvp;
    // The text last read for each culture; a culture without a file has no entry.
    std::unordered_map<std::string, std::string> preLoadedCache;
    bool loaded = false;
    bool loading = false;
};

LoaderState& S() {
    return engine::Runtime::Current().State<LoaderState>();
}

}  // namespace

engine::Event<const LocalizationLoader::Table&>& LocalizationLoader::LocalLocaleLoaded() {
    return S().localLocaleLoaded;
}

LocalizationLoader::Table& LocalizationLoader::Localization() {
    LoaderState& s = S();
    // A read made while a load runs gets the table as it is at that moment, perhaps only partly
    // filled.
    if (s.loaded || s.loading) return s.localeKvp;
    // The first read of the culture fires CultureChanged, and a bound label answering it reads the
    // table: that nested read does the load, and this one then finds it done.
    std::string culture = CultureManager::CurrentCulture();
    if (!s.loaded && !s.loading) LoadResources(culture);
    return s.localeKvp;
}

bool LocalizationLoader::IsLoaded() {
    return S().loaded;
}

void LocalizationLoader::ReloadResources() {
    LoadResources(CultureManager::CurrentCulture());
}

// A culture without a table still ends as loaded, with an empty table and no signal. Otherwise
// every later lookup would try the disk again.
void LocalizationLoader::LoadResources(std::string_view culture) {
    LoaderState& s = S();
    s.loading = true;
    s.localeKvp.clear();
    if (!LoadCheckCulture(culture)) {
        engine::Log::Error("LocalizationLoader: no locale table for '" + std::string(culture) + "'");
        s.loading = false;
        s.loaded = true;
        return;
    }
    // LoadCheckCulture has just stored this entry, so the subscript finds it and does not add an
    // empty one.
    Parse(s.preLoadedCache[std::string(culture)], s.localeKvp);
    s.loading = false;
    // Marked before the signal: its receivers read the table.
    s.loaded = true;
    s.localLocaleLoaded.Invoke(s.localeKvp);
}

// Reads the file anew on each call and does not answer from the cache, so a changed file is seen
// at the next load.
bool LocalizationLoader::LoadCheckCulture(std::string_view culture) {
    LoaderState& s = S();
    std::string path = ResourcePath(culture);
    if (path.empty()) return false;
    auto text = engine::Resources::ReadText(path, MaxFileBytes);
    if (!text) {
        // Drops the text of an earlier read, since the file can no longer be read. A missing file
        // is an ordinary answer when a culture is being tested, so only other failures are logged.
        s.preLoadedCache.erase(std::string(culture));
        if (text.Status != engine::IoStatus::NotFound)
            engine::Log::Warning("LocalizationLoader: " + text.Error);
        return false;
    }
    s.preLoadedCache[std::string(culture)] = std::move(text.Value);
    return true;
}

// Adds to `into` without clearing it; LoadResources does that first. A "\r" before the line end
// stays in the value, and Locale::GetValue removes it on lookup.
void LocalizationLoader::Parse(std::string_view text, Table& into) {
    std::vector<std::string_view> pieces;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.empty()) continue;

        pieces.clear();
        size_t p = 0;
        while (p <= line.size()) {
            size_t q = line.find(':', p);
            if (q == std::string_view::npos) q = line.size();
            // "time:10::30" gives the pieces "time", "10" and "30", so the value becomes "10:30":
            // doubled colons shrink to one. A line with only a key gets an empty value.
            if (q > p) pieces.push_back(line.substr(p, q - p));
            p = q + 1;
        }
        if (pieces.empty()) continue;
        std::string_view key = pieces.front();
        if (key.substr(0, 2) == "//") continue;

        std::string value;
        for (size_t i = 1; i < pieces.size(); ++i) {
            if (i > 1) value.push_back(':');
            value.append(pieces[i]);
        }
        into.insert_or_assign(std::string(key), std::move(value));
    }
}

// Letters only means no "/", "\" or "." can reach the path that ResourcePath builds. The explicit
// ranges don't depend on the C locale.
bool LocalizationLoader::IsCultureName(std::string_view culture) {
    if (culture.empty() || culture.size() > 64) return false;
    return std::all_of(culture.begin(), culture.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::string LocalizationLoader::ResourcePath(std::string_view culture) {
    if (!IsCultureName(culture)) return {};
    std::string path(LocalizationDir);
    path += '/';
    path += culture;
    path += '/';
    path += LocaleFileName;
    return path;
}

std::vector<std::string> LocalizationLoader::ShippedCultures() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const fs::path& root : engine::Resources::SearchRoots()) {
        std::error_code ec;
        fs::directory_iterator it(root / LocalizationDir, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (!IsCultureName(name)) continue;
            if (!fs::is_regular_file(it->path() / LocaleFileName, ec)) continue;
            // The same culture may lie under several search roots; it is listed once.
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Localization
