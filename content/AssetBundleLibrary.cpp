/*
 * Keeps two maps in step: an index from bundle id to source URL, stored in the preferences as
 * JSON, and the decoded assets of the same ids. Initialize reads the index, then
 * LoadAllLocalBundles opens the file of each indexed id and drops the entries it cannot load. New
 * bytes enter through CacheBundle, which hands them to OverrideBundle unless the id is already
 * loaded from the same URL. A new entry reaches the preferences only when StoreBundleData runs,
 * which Initialize ties to focus and pause changes.
 */
#include "content/AssetBundleLibrary.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "content/ContentServices.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/FileSystem.h"

namespace AssetBundles {

// Each id in LocalBundles also has an entry in _dataLookup. Buffer is scratch space for
// LoadAllLocalBundles and is empty between its runs. std::less<> allows lookups by string_view
// without building a string.
struct AssetBundleLibrary::State {
    std::map<std::string, AssetBundleData, std::less<>> _dataLookup;
    std::map<std::string, BundleAssetsPtr, std::less<>> LocalBundles;
    bool _savedThisFrame = false;
    std::vector<std::string> Buffer;
    bool initialized = false;
    // Saved whenever the game loses focus or pauses, for as long as the runtime lives.
    engine::ScopedConnection focusChanged, pauseChanged;
};

namespace {

using Json = nlohmann::json;
constexpr const char* kPrefix = "AssetBundleLibrary:: ";

AssetBundleLibrary::State& S() {
    return engine::Runtime::Current().State<AssetBundleLibrary::State>();
}

// The id must have passed IsValidBundleId: operator/ does not check it, so "../x" would lead out
// of the folder and an absolute path would replace it.
std::filesystem::path FileOf(std::string_view id) {
    return AssetBundleLibrary::DirPath() / std::string(id);
}

// Bundle problems that are not the player's business still belong in the log.
void LogDecodeProblems(const BundleAssets& assets) {
    assets.Report().Log(std::string(kPrefix) + "bundle " + assets.Label() + ": ");
}

}  // namespace

void AssetBundleLibrary::Initialize() {
    State& s = S();
    // A second run would add the hook again and reload the cache over what this run has gathered.
    if (s.initialized) return;
    s.initialized = true;
    engine::IPreferencesStore& prefs = ContentServices::Preferences();
    LoadLocalCache(prefs.HasKey(JSONKey) ? prefs.GetString(JSONKey) : std::string());
    engine::Runtime& rt = engine::Runtime::Current();
    // Clearing the flag lets StoreBundleData save again in the next frame.
    rt.AddHook(engine::FramePhase::EndOfFrame, 0, [] { S()._savedThisFrame = false; });
    s.focusChanged = engine::Application::FocusChanged().Add([](bool) { StoreBundleData(); });
    s.pauseChanged = engine::Application::PauseChanged().Add([](bool) { StoreBundleData(); });
}

void AssetBundleLibrary::LoadLocalCache(std::string_view json) {
    if (json.empty()) return;
    State& s = S();
    s._dataLookup.clear();
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so takes
    // the warning branch. LoadAllLocalBundles still runs afterwards and empties LocalBundles to
    // match the cleared index.
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Warning(std::string(kPrefix) +
                             "the stored bundle index is unreadable; the cache starts empty");
    } else {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const Json& entry = it.value();
            auto url = entry.is_object() ? entry.find("CacheUrl") : entry.end();
            // The test against end() must come before url is dereferenced. A bad entry costs only
            // itself: of {"a": {"CacheUrl": "u1"}, "b": 5}, a is kept and b dropped.
            if (!IsValidBundleId(it.key()) || !entry.is_object() || url == entry.end() || !url->is_string()) {
                engine::Log::Warning(std::string(kPrefix) + "dropped an unusable index entry '" + it.key() +
                                     "'");
                continue;
            }
            s._dataLookup[it.key()] = AssetBundleData{url->get<std::string>()};
        }
    }
    LoadAllLocalBundles();
}

void AssetBundleLibrary::LoadAllLocalBundles() {
    State& s = S();
    s.LocalBundles.clear();
    for (const auto& [id, data] : s._dataLookup) {
        const std::filesystem::path file = FileOf(id);
        if (!engine::FileSystem::Exists(file)) {
            // Erasing from _dataLookup here would invalidate the iterator of the running loop, so
            // the id is noted and removed afterwards.
            s.Buffer.push_back(id);
            continue;
        }
        auto bundle = engine::AssetBundle::LoadFromFile(file);
        if (!bundle) {
            // A cache copy that cannot be read (cut short, overwritten) is worth nothing: drop it and
            // let the next download bring it again.
            engine::Log::Warning(std::string(kPrefix) + "dropped the damaged asset bundle " + id + ": " +
                                 bundle.Error);
            engine::FileSystem::DeleteFile(file);
            s.Buffer.push_back(id);
            continue;
        }
        BundleAssetsPtr assets = BundleAssets::FromBundle(id, std::move(bundle.Value));
        LogDecodeProblems(*assets);
        s.LocalBundles[id] = std::move(assets);
    }
    for (const std::string& id : s.Buffer) {
        auto it = s._dataLookup.find(id);
        if (it != s._dataLookup.end()) s._dataLookup.erase(it);
    }
    s.Buffer.clear();
}

BundleAssetsPtr AssetBundleLibrary::CacheBundle(std::span<const std::uint8_t> assetBundleData,
                                                const std::string& assetBundleId,
                                                const std::string& fetchedUrl) {
    if (assetBundleData.empty()) return nullptr;
    State& s = S();
    // An id held from "u1" is returned as it is for "u1", ignoring the new bytes, but replaced for
    // "u2". An empty stored URL never matches, so such a bundle is replaced each time.
    auto loaded = s.LocalBundles.find(assetBundleId);
    auto indexed = s._dataLookup.find(assetBundleId);
    if (loaded != s.LocalBundles.end() && indexed != s._dataLookup.end() &&
        !indexed->second.CacheUrl.empty() && indexed->second.CacheUrl == fetchedUrl)
        return loaded->second;
    return OverrideBundle(assetBundleData, assetBundleId, fetchedUrl);
}

BundleAssetsPtr AssetBundleLibrary::OverrideBundle(std::span<const std::uint8_t> assetBundleData,
                                                   const std::string& assetBundleId, const std::string& url) {
    if (!IsValidBundleId(assetBundleId)) {
        engine::Log::Warning(std::string(kPrefix) + "refused the asset bundle id '" + assetBundleId +
                             "': it must be a plain file name");
        return nullptr;
    }
    if (assetBundleData.empty()) return nullptr;
    // Bytes that are not a bundle (an error page, a cut download) change neither the index nor the file.
    auto bundle = engine::AssetBundle::LoadFromMemory(assetBundleData);
    if (!bundle) {
        engine::Log::Warning(std::string(kPrefix) + "Failed to load asset bundle " + assetBundleId +
                             ". Reason: " + bundle.Error);
        return nullptr;
    }
    BundleAssetsPtr assets = BundleAssets::FromBundle(assetBundleId, std::move(bundle.Value));
    LogDecodeProblems(*assets);

    // The maps change only after the id and the bytes have passed, so a refused download leaves
    // the earlier bundle in use. Holders of a replaced pointer keep its assets alive.
    State& s = S();
    s.LocalBundles[assetBundleId] = assets;
    s._dataLookup[assetBundleId] = AssetBundleData{url};

    const std::filesystem::path file = FileOf(assetBundleId);
    std::string error;
    // A failure of either step costs only the warning: the assets are already in memory and are
    // still returned. Without the folder the write is not tried.
    if (engine::FileSystem::CreateDirectory(DirPath(), &error) &&
        engine::FileSystem::WriteAllBytesAtomic(file, assetBundleData, &error)) {
        engine::Log::Info("Written AB " + assetBundleId + "to " + file.string());
    } else {
        engine::Log::Warning(std::string(kPrefix) + "Failed to write asset bundle " + assetBundleId +
                             ". Reason: " + error);
    }
    return assets;
}

BundleAssetsPtr AssetBundleLibrary::GetLocalAssets(std::string_view bundleId) {
    State& s = S();
    auto it = s.LocalBundles.find(bundleId);
    return it == s.LocalBundles.end() ? nullptr : it->second;
}

// Asks the index alone, not the file. Two empty URLs do not count as a match.
bool AssetBundleLibrary::HasBundleWithUrl(std::string_view assetBundleId, std::string_view url) {
    State& s = S();
    auto it = s._dataLookup.find(assetBundleId);
    return it != s._dataLookup.end() && !it->second.CacheUrl.empty() && it->second.CacheUrl == url;
}

void AssetBundleLibrary::StoreBundleData() {
    State& s = S();
    // A focus and a pause change in the same frame lead to one save.
    if (s._savedThisFrame) return;
    engine::IPreferencesStore& prefs = ContentServices::Preferences();
    if (!s._dataLookup.empty()) {
        Json doc = Json::object();
        for (const auto& [id, data] : s._dataLookup)
            doc[id] = Json{{"CacheUrl", data.CacheUrl}};
        prefs.SetString(JSONKey, doc.dump());
    } else {
        // With nothing cached the key goes away, and the next Initialize passes an empty string to
        // LoadLocalCache.
        prefs.DeleteKey(JSONKey);
    }
    prefs.Save();
    s._savedThisFrame = true;
}

std::filesystem::path AssetBundleLibrary::DirPath() {
    return ContentServices::PersistentDataPath() / BundleDirectory;
}

bool AssetBundleLibrary::IsValidBundleId(std::string_view id) {
    return engine::FileSystem::IsPlainFileName(id);
}

// Refers to the live map, so later loads and downloads show through it.
const std::map<std::string, AssetBundleData, std::less<>>& AssetBundleLibrary::DataLookup() {
    return S()._dataLookup;
}

const std::map<std::string, BundleAssetsPtr, std::less<>>& AssetBundleLibrary::LocalBundles() {
    return S().LocalBundles;
}

}  // namespace AssetBundles
