/*
 * Lays remotely delivered texts over the loaded locale table and adds fonts from a bundle as
 * fallbacks. ReceiveCultureData is the entry: without a bundle address the overlay is applied at
 * once, with one it waits until the bundle is downloaded and its fonts are in place. Accepted data
 * is kept per fallback id, written to the preferences when focus or pause changes, and read back
 * in Awake for the next run. Each table load wipes the overlay, so OnTableLoaded applies it again.
 * What an overlay replaced or added is recorded, so the next one starts from the file's texts.
 */
#include "localization/RemoteCultureLoader.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "content/AssetBundleLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "engine/text/Font.h"
#include "framework/Connectivity.h"
#include "framework/UpdateManager.h"
#include "localization/CultureManager.h"
#include "localization/LocalizationLoader.h"
#include "services/Prefs.h"
#include "services/Web.h"

namespace Localization {

namespace {

bool StartsWithHttps(std::string_view url) {
    if (url.size() < 8) return false;
    std::string scheme(url.substr(0, 8));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "https://" && url.size() > 8;
}

// The fonts the interface draws with: the fallbacks from a bundle go behind each of them.
std::vector<engine::Font*> InterfaceFonts() {
    engine::FontLibrary& fonts = engine::FontLibrary::Get();
    std::vector<engine::Font*> out;
    // Both requests may give the same font, or none; each font is listed once, so it gets its
    // fallbacks once.
    for (engine::Font* f : {fonts.GetFont({}, false), fonts.GetFont({}, true)})
        if (f && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    return out;
}

}  // namespace

std::string RemoteCultureLoader::Prefix() const {
    return TypeName() + ":: (" + (gameObject() ? gameObject()->name() : std::string()) + ") ";
}

void RemoteCultureLoader::Awake() {
    // Must come before the table is handled below: the first OnTableLoaded looks up the stored
    // data this fills.
    LoadLocalCulture();
    _focus = engine::Application::FocusChanged().Add([this](bool) { StoreLocalCultureData(); });
    _pause = engine::Application::PauseChanged().Add([this](bool) { StoreLocalCultureData(); });
    // Opens StoreLocalCultureData again for the next frame.
    _frameHook = engine::Runtime::Current().AddHook(engine::FramePhase::EndOfFrame, 0,
                                                    [this] { _savedThisFrame = false; });
    _tableLoaded = LocalizationLoader::LocalLocaleLoaded().Add(
        [this](const LocalizationLoader::Table&) { OnTableLoaded(); });
    // A table read before this component woke still gets its overlay.
    if (LocalizationLoader::IsLoaded()) OnTableLoaded();
}

void RemoteCultureLoader::OnDisable() {
    StopUpdating();
}

// The hook and the event handlers made in Awake hold a plain `this`, so they must be removed
// before the object goes.
void RemoteCultureLoader::OnDestroy() {
    StopUpdating();
    if (_frameHook >= 0) engine::Runtime::Current().RemoveHook(_frameHook);
    _frameHook = -1;
    if (_download) Integration::Web::Requests().Abort(_download);
    _download = 0;
    _focus.Disconnect();
    _pause.Disconnect();
    _tableLoaded.Disconnect();
}

// Built from the system culture, not the current one, so the id stays the same when the player
// picks another language: "German_Fallback" on a German desktop.
std::string RemoteCultureLoader::CurrentCultureFallbackId() {
    return CultureManager::SystemCulture() + "_Fallback";
}

void RemoteCultureLoader::LoadLocalCulture() {
    engine::IPreferencesStore& prefs = Integration::Prefs::Store();
    if (!prefs.HasKey(CacheKey)) return;
    std::string json = prefs.GetString(CacheKey);
    if (json.empty()) return;
    std::string error;
    // Unreadable data counts as none: the component goes on with an empty map, and the next store
    // replaces the bad text.
    if (!ParseCache(json, _localCultureData, &error)) {
        engine::Log::Warning(Prefix() + "Failed to deserialize local culture data. Reason: " + error);
        _localCultureData.clear();
    }
}

// Focus and pause may both change in one frame; the flag lets only the first of them write.
void RemoteCultureLoader::StoreLocalCultureData() {
    if (_savedThisFrame) return;
    _savedThisFrame = true;
    engine::IPreferencesStore& prefs = Integration::Prefs::Store();
    prefs.SetString(CacheKey, WriteCache(_localCultureData));
    prefs.Save();
    ++_storeCount;
}

void RemoteCultureLoader::OnTableLoaded() {
    // Every load refills the table from its file: nothing of an earlier overlay is left to undo.
    _initialValues.clear();
    _addedKeys.clear();
    // The first load seen takes its overlay from the stored data; later loads use the _localeJSON
    // held in memory.
    if (!_tableSeen) {
        _tableSeen = true;
        LoadCachedResources();
        return;
    }
    // The overlay is for the device's language: a language the player picked goes without it.
    if (CultureManager::CurrentCulture() == CultureManager::AutomaticCulture() && !_localeJSON.empty())
        CombineResources(_localeJSON);
}

void RemoteCultureLoader::LoadCachedResources() {
    auto it = _localCultureData.find(CurrentCultureFallbackId());
    if (it == _localCultureData.end()) return;
    _localeJSON = it->second.JSON;
    if (it->second.HasAssetBundle) {
        AssetBundles::BundleAssetsPtr assets =
            AssetBundles::AssetBundleLibrary::GetLocalAssets(it->second.BundleId);
        if (!assets || !AttemptToLoadBundle(assets, false)) return;
        return;  // the bundle applied the overlay
    }
    if (!_localeJSON.empty()) CombineResources(_localeJSON);
}

// The size test comes first so that memcmp has its four bytes to read. Only the signature is
// looked at; whether the font really loads is decided by LoadFontFile.
bool RemoteCultureLoader::LooksLikeFont(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12) return false;
    static const std::uint8_t kTrueType[] = {0x00, 0x01, 0x00, 0x00};
    return std::memcmp(bytes.data(), kTrueType, 4) == 0 || std::memcmp(bytes.data(), "OTTO", 4) == 0 ||
           std::memcmp(bytes.data(), "true", 4) == 0 || std::memcmp(bytes.data(), "ttcf", 4) == 0;
}

// True means at least one font was loaded. `sendRetry` is false for a bundle from the local cache
// and true for one just downloaded. The collected pointers refer to assets inside the bundle, so
// `assets` must stay alive during the call.
bool RemoteCultureLoader::AttemptToLoadBundle(const AssetBundles::BundleAssetsPtr& assets, bool sendRetry) {
    std::vector<const engine::BundleAsset*> fonts;
    if (assets) {
        for (const engine::BundleAsset* a : assets->OfType(AssetBundles::AssetTypes::Font))
            if (a->Bytes.size() <= MaxFontBytes && LooksLikeFont(a->Bytes)) fonts.push_back(a);
    }
    if (fonts.empty()) {
        if (sendRetry) Retry();
        return false;
    }
    // The font code reads files: each font goes to a file named by the bundle's label and its
    // position, never by a name from inside the bundle.
    const std::filesystem::path dir = engine::FileSystem::PersistentDataPath() / "FontFallbacks";
    engine::FileSystem::CreateDirectory(dir);
    std::vector<engine::Font*> loaded;
    for (size_t i = 0; i < fonts.size(); ++i) {
        std::string label = assets->Label();
        if (!AssetBundles::AssetBundleLibrary::IsValidBundleId(label)) label = "bundle";
        // A label "abc" with two fonts gives "abc-0" and "abc-1". The number is the position in
        // the filtered list, so a failed write leaves a gap and does not rename the others.
        const std::filesystem::path file = dir / (label + "-" + std::to_string(i));
        if (!engine::FileSystem::WriteAllBytesAtomic(file, fonts[i]->Bytes)) continue;
        if (engine::Font* f =
                engine::FontLibrary::Get().LoadFontFile(file.string(), label + "-" + std::to_string(i)))
            loaded.push_back(f);
    }
    if (loaded.empty()) {
        if (sendRetry) Retry();
        return false;
    }
    // The same bundle may be applied more than once in a run; a font already among the fallbacks
    // is not added again.
    for (engine::Font* target : InterfaceFonts())
        for (engine::Font* f : loaded)
            if (std::find(target->fallbacks().begin(), target->fallbacks().end(), f) ==
                target->fallbacks().end())
                target->AddFallback(f);
    // Comes after the fonts, because CombineResources fires CultureChanged and the labels that
    // refresh then may need their glyphs.
    if (!_localeJSON.empty()) CombineResources(_localeJSON);
    return true;
}

bool RemoteCultureLoader::CombineResources(std::string_view dataPayload) {
    // Parsed whole first: a payload that fails leaves the table, and the overlay on it, as they are.
    Overlay overlay;
    std::string error;
    if (!ParseOverlay(dataPayload, overlay, &error)) {
        engine::Log::Warning(Prefix() + "overlay refused: " + error);
        Retry();
        return false;
    }
    // Overlays don't pile up. If the first set "play" to "Go" and the second names only "level",
    // "play" is back to "Play" before the second is applied.
    RestoreInitialValues();
    LocalizationLoader::Table& table = LocalizationLoader::Localization();
    for (auto& [key, text] : overlay) {
        auto it = table.find(key);
        if (it == table.end()) {
            // A key the file does not have has no old text to keep; its name is recorded so that
            // it can be erased.
            _addedKeys.push_back(key);
            table.emplace(key, std::move(text));
            continue;
        }
        // try_emplace keeps the first saved text: if the overlay names a key twice, the file's
        // text is not replaced by the overlay's own first one.
        _initialValues.try_emplace(key, it->second);
        it->second = std::move(text);
    }
    // Fired once the whole overlay is in the table, so receivers see no mixture of old and new
    // texts. The name is copied because a receiver may change the culture.
    std::string culture = CultureManager::CurrentCulture();
    CultureManager::CultureChanged().Invoke(culture);
    return true;
}

// The erase must come second. A key that was added and then named again in the same overlay is in
// both records; writing its saved text last would leave it in the table.
void RemoteCultureLoader::RestoreInitialValues() {
    LocalizationLoader::Table& table = LocalizationLoader::Localization();
    for (auto& [key, text] : _initialValues)
        table[key] = std::move(text);
    for (const std::string& key : _addedKeys)
        table.erase(key);
    _initialValues.clear();
    _addedKeys.clear();
}

void RemoteCultureLoader::Retry() {
    _retryTimer = RetryDelay;
    StartUpdating();
}

void RemoteCultureLoader::OnSystemUpdate(float deltaTime) {
    _retryTimer -= deltaTime;
    if (_retryTimer <= 0.0f && Utility::Connectivity::HasConnection()) StopUpdating();
}

void RemoteCultureLoader::StartUpdating() {
    // _updating mirrors the registration with the UpdateManager, so repeated calls neither
    // register twice nor remove what was not registered. A disabled component does not register.
    if (_updating || !isActiveAndEnabled()) return;
    _updating = true;
    UpdateSystem::UpdateManager::StartUpdate(this);
}

void RemoteCultureLoader::StopUpdating() {
    if (!_updating) return;
    _updating = false;
    UpdateSystem::UpdateManager::StopUpdate(this);
}

// The address and the id are checked before a running download is touched, so a refused call
// leaves that download going.
void RemoteCultureLoader::FallbackDownload(const std::string& fallbackId, const std::string& fallbackUrl) {
    if (!StartsWithHttps(fallbackUrl) || !AssetBundles::AssetBundleLibrary::IsValidBundleId(fallbackId)) {
        engine::Log::Warning(Prefix() + "font bundle address refused (https only): " + fallbackUrl);
        Retry();
        return;
    }
    // One download at a time: a new request replaces the one still running.
    if (_download) Integration::Web::Requests().Abort(_download);
    engine::WebRequestOptions options;
    options.TimeoutSeconds = FallbackRequestTimeout;
    options.MaxBytes = MaxFontBundleBytes;
    // The response may arrive after the component is gone; the reference then gives null and the
    // response is dropped.
    engine::Ref<RemoteCultureLoader> self(this);
    _download = Integration::Web::Requests().Get(
        fallbackUrl, options, [self, fallbackId, fallbackUrl](const engine::WebResponse& response) {
            RemoteCultureLoader* loader = self.get();
            if (!loader) return;
            // Cleared first, so that nothing later tries to abort a request that has already
            // ended.
            loader->_download = 0;
            if (!response.Ok()) {
                loader->Retry();
                return;
            }
            AssetBundles::BundleAssetsPtr assets =
                AssetBundles::AssetBundleLibrary::CacheBundle(response.Bytes, fallbackId, fallbackUrl);
            if (!assets) {
                loader->Retry();
                return;
            }
            if (loader->AttemptToLoadBundle(assets, true))
                loader->_localCultureData[fallbackId] =
                    RemoteCultureData{true, fallbackId, loader->_localeJSON};
            engine::Log::Info("Set fallback id to " + fallbackId);
        });
}

// With a bundle address the overlay is only remembered here; AttemptToLoadBundle applies it once
// the fonts are in place, so texts don't appear before the glyphs they may need.
void RemoteCultureLoader::ReceiveCultureData(std::string overlayJson, const std::string& bundleUrl) {
    _localeJSON = std::move(overlayJson);
    const std::string id = CurrentCultureFallbackId();
    if (!bundleUrl.empty()) {
        FallbackDownload(id, bundleUrl);
        return;
    }
    // Stored only if the overlay was accepted. The record has no bundle, so on the next run
    // LoadCachedResources goes straight to the overlay.
    if (CombineResources(_localeJSON)) _localCultureData[id] = RemoteCultureData{false, {}, _localeJSON};
}

bool RemoteCultureLoader::ParseOverlay(std::string_view payload, Overlay& out, std::string* error) {
    return CultureData::ParseOverlay(payload, out, error);
}

bool RemoteCultureLoader::ParseCache(std::string_view json, CultureDataMap& out, std::string* error) {
    return CultureData::ParseCache(json, out, error);
}

// What this writes is what ParseCache must read at the next start, so a change of the format has
// to be made in both.
std::string RemoteCultureLoader::WriteCache(const CultureDataMap& data) {
    return CultureData::WriteCache(data);
}

}  // namespace Localization
