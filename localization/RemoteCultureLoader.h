#pragma once
// Texts and fonts delivered from outside for the device's language, laid over the locale table.
// What arrived is kept in the preferences under "LocalizationCache", so the overlay applies again at
// the next start, as soon as the table first loads.
//
// Everything here is outside input: the overlay is parsed whole (a JSON object of strings, size
// capped) before the table changes, so a bad payload changes nothing; the font bundle is fetched
// over https only, size capped, and read by the bounds-checked bundle reader; fonts inside it are
// checked for a font header before the font code sees them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/BundleAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/io/IWebRequests.h"
#include "framework/IUpdatable.h"
#include "localization/CultureData.h"

namespace Localization {

class RemoteCultureLoader : public engine::Component, public UpdateSystem::IUpdatable {
public:
    using CultureDataMap = CultureData::CultureDataMap;
    using Overlay = CultureData::Overlay;

    static constexpr std::string_view CultureFetchRequest = "culture_fetch";
    static constexpr std::string_view SystemCulture = "system_culture";
    static constexpr std::string_view CacheKey = "LocalizationCache";
    static constexpr float RetryDelay = 3.0f;
    static constexpr float FallbackRequestTimeout = 4.0f;
    static constexpr std::size_t MaxFontBundleBytes = 32u << 20;
    static constexpr std::size_t MaxFontBytes = 24u << 20;

    std::string TypeName() const override { return "RemoteCultureLoader"; }
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;

    // "<system culture>_Fallback".
    static std::string CurrentCultureFallbackId();
    CultureDataMap& LocalCultureData() { return _localCultureData; }

    void LoadLocalCulture();
    // At most once a frame: the culture data as JSON under "LocalizationCache", then a flush.
    void StoreLocalCultureData();
    void LoadCachedResources();
    bool AttemptToLoadBundle(const AssetBundles::BundleAssetsPtr& assets, bool sendRetry);
    // Undoes the previous overlay and lays `dataPayload` over the table, then fires CultureChanged.
    // A payload that does not parse as a whole changes nothing and starts the retry timer.
    bool CombineResources(std::string_view dataPayload);
    void RestoreInitialValues();
    void Retry();
    // Fetches the font bundle at `fallbackUrl` (https only) and keeps it under `fallbackId`.
    void FallbackDownload(const std::string& fallbackId, const std::string& fallbackUrl);
    // What a culture fetch would hand over: the overlay text, and the font bundle's address or
    // nothing for data without fonts.
    void ReceiveCultureData(std::string overlayJson, const std::string& bundleUrl);

    bool IsRetrying() const { return _updating; }
    float RetryTimer() const { return _retryTimer; }
    int StoreCount() const { return _storeCount; }
    const std::unordered_map<std::string, std::string>& InitialValues() const { return _initialValues; }

    // The parsers on their own (tests and fuzzers). False, with the reason, for anything but a JSON
    // object of strings (overlay) or of culture records (cache); `out` is then left empty.
    static bool ParseOverlay(std::string_view payload, Overlay& out, std::string* error = nullptr);
    static bool ParseCache(std::string_view json, CultureDataMap& out, std::string* error = nullptr);
    static std::string WriteCache(const CultureDataMap& data);
    // True for bytes that start like a TrueType, OpenType or collection font file.
    static bool LooksLikeFont(const std::vector<std::uint8_t>& bytes);

private:
    void StartUpdating();
    void StopUpdating();
    void OnTableLoaded();
    std::string Prefix() const;

    std::unordered_map<std::string, std::string> _initialValues;
    // Keys the overlay added that the table did not have: removed again on undo.
    std::vector<std::string> _addedKeys;
    float _retryTimer = 0.0f;
    std::string _localeJSON;
    CultureDataMap _localCultureData;
    bool _savedThisFrame = false;
    bool _updating = false;
    bool _tableSeen = false;
    int _storeCount = 0;
    int _frameHook = -1;
    engine::WebRequestId _download = 0;
    engine::ScopedConnection _focus, _pause, _tableLoaded;
};

}  // namespace Localization
