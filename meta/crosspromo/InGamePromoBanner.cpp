/*
 * Shows one picture from the stand's list on the added renderers each time the component is
 * enabled. FetchData asks the feed, TakeList copies the answer once it is there, and Refresh picks
 * the next usable banner and loads it, or reuses a cached texture. The position in the list is
 * shared between stands and saved in the preferences. A choice holds until OnDisable or a failed
 * load clears _hasTexture; Update tries again every RefreshSeconds.
 */
#include "meta/crosspromo/InGamePromoBanner.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "framework/Connectivity.h"
#include "meta/crosspromo/BannerFeed.h"
#include "services/AgeVerification.h"
#include "services/Prefs.h"

namespace CrossPromo {

namespace {
// Kept outside the component so that the stands share one position. -1 means the stored one has
// not been read yet.
struct StandRotation {
    int bannerIndex = -1;
};
StandRotation& R() {
    return engine::Runtime::Current().State<StandRotation>();
}
}  // namespace

int InGamePromoBanner::BannerIndex() {
    return R().bannerIndex;
}

void InGamePromoBanner::ResetBannerIndex() {
    R().bannerIndex = -1;
}

// A renderer added after a picture was applied gets it at the next Apply, not here.
void InGamePromoBanner::AddRenderer(engine::MeshRenderer* renderer) {
    if (renderer) _allRenderers.emplace_back(renderer);
}

void InGamePromoBanner::Awake() {
    _matBlock = engine::MaterialPropertyBlock();
}

bool InGamePromoBanner::Usable(const InGameCrossPromoData& data) const {
    if (data.IsAdult && !Integration::AgeVerification::StoredIsAdult()) return false;
    return KindOf(data.Url) == AddressKind::Bundled || Utility::Connectivity::HasConnection();
}

bool InGamePromoBanner::HasBanners() const {
    if (_availableBanners.empty()) return false;
    if (Integration::AgeVerification::StoredIsAdult()) return true;
    for (const auto& b : _availableBanners)
        if (!b.IsAdult) return true;
    return false;
}

void InGamePromoBanner::FetchData() {
    if (_hasData || _sendingDataRequest) return;
    // Set before TakeList, which returns at once without it; a list the feed already holds is then
    // taken within this call.
    _sendingDataRequest = true;
    BannerFeed::Request();
    TakeList();
}

void InGamePromoBanner::TakeList() {
    if (!_sendingDataRequest) return;
    if (const InGamePromoDataContainer* list = BannerFeed::Stand()) {
        _availableBanners = list->Data;
        // An empty list counts as an answer too, so it is not requested again.
        _hasData = true;
        _sendingDataRequest = false;
    }
}

void InGamePromoBanner::OnEnable() {
    FetchData();
    // A stand taken from its pool shows the next banner at once.
    if (_hasData) Refresh();
    _timer = RefreshSeconds;
}

void InGamePromoBanner::OnDisable() {
    // Back in the pool: what was loading is dropped, and the next level picks again.
    _load.Cancel();
    _hasTexture = false;
}

void InGamePromoBanner::OnDestroy() {
    _load.Cancel();
}

void InGamePromoBanner::Update() {
    TakeList();
    if (_timer > 0.0f) {
        _timer -= engine::Time::unscaledDeltaTime();
        return;
    }
    _timer = RefreshSeconds;
    Refresh();
}

void InGamePromoBanner::Refresh() {
    if (_hasTexture || !HasBanners()) return;
    const int n = static_cast<int>(_availableBanners.size());
    bool any = false;
    for (const auto& b : _availableBanners)
        any = any || Usable(b);
    if (!any) return;

    StandRotation& r = R();
    if (r.bannerIndex < 0) {
        r.bannerIndex = Integration::Prefs::Store().GetInt(CurrentBannerPrefKey, 0) + 1;
        if (r.bannerIndex < 0) r.bannerIndex = 0;
    }
    // Wraps the position and steps on by one: with 3 banners, position 2 becomes 3 and gives
    // candidate 0; if that one is not usable, 4 gives candidate 1.
    r.bannerIndex = (r.bannerIndex % n + n) % n + 1;
    int candidate = r.bannerIndex % n;
    for (int tries = 0; tries < n - 1 && !Usable(_availableBanners[static_cast<std::size_t>(candidate)]);
         ++tries) {
        ++r.bannerIndex;
        candidate = r.bannerIndex % n;
    }
    const InGameCrossPromoData data = _availableBanners[static_cast<std::size_t>(candidate)];
    if (!Usable(data)) return;
    r.bannerIndex = candidate;
    Integration::Prefs::Store().SetInt(CurrentBannerPrefKey, candidate);
    // Set before the load because a bundled picture reports back inside LoadPicture: set
    // afterwards, it would overwrite the false of a failure.
    _hasTexture = true;
    _currentData = data;
    if (auto it = _textureLookup.find(data.Url); it != _textureLookup.end()) {
        Apply(it->second);
        return;
    }
    const std::string address = data.Url;
    _load.LoadPicture(address, _limits, [this, address](const PictureResult& result) {
        if (!result.Texture) {
            engine::Log::Warning("InGamePromoBanner: the stand's banner cannot be shown: " + result.Error);
            _hasTexture = false;
            Apply(_defaultTexture);
            return;
        }
        _textureLookup[address] = result.Texture;
        Apply(result.Texture);
    });
}

void InGamePromoBanner::ResetDefaultBanner() {
    Apply(_defaultTexture);
}

void InGamePromoBanner::Apply(const std::shared_ptr<engine::Texture2D>& texture) {
    // Null stands for the stand's own look, whether the default texture or none was asked for.
    _applied = texture == _defaultTexture ? nullptr : texture;
    if (texture)
        _matBlock.SetTexture(engine::ShaderIds::MainTex, texture);
    else
        _matBlock.Clear();
    for (auto& ref : _allRenderers)
        if (engine::MeshRenderer* renderer = ref.get()) renderer->SetPropertyBlock(_matBlock);
}

}  // namespace CrossPromo
