#pragma once
// A cross-promotion picture on the stadium stand: it replaces the main texture of the stand's
// screen through a per-renderer override, rotating through the stand's banner list as the
// interstitial does through its own, and falls back to the stand's own look when a picture fails.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "meta/crosspromo/CrossPromoData.h"
#include "meta/crosspromo/PromoContent.h"

namespace engine {
class MeshRenderer;
class Texture2D;
}  // namespace engine

namespace CrossPromo {

class InGamePromoBanner final : public engine::Component {
public:
    static constexpr const char* CurrentBannerPrefKey = "inGameStandBannerIndex";
    static constexpr float RefreshSeconds = 5.0f;

    void SetDefaultTexture(std::shared_ptr<engine::Texture2D> texture) {
        _defaultTexture = std::move(texture);
    }
    void AddRenderer(engine::MeshRenderer* renderer);

    bool HasBanners() const;
    void FetchData();
    void ResetDefaultBanner();

    static int BannerIndex();
    static void ResetBannerIndex();
    // Tests: the picture on the stand (null: its own look), the banner shown.
    const std::shared_ptr<engine::Texture2D>& AppliedTexture() const { return _applied; }
    const InGameCrossPromoData* CurrentData() const { return _hasTexture ? &_currentData : nullptr; }
    std::size_t CachedPictures() const { return _textureLookup.size(); }
    ContentLimits _limits;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void TakeList();
    void Refresh();
    bool Usable(const InGameCrossPromoData& data) const;
    void Apply(const std::shared_ptr<engine::Texture2D>& texture);

    std::shared_ptr<engine::Texture2D> _defaultTexture;
    std::vector<engine::Ref<engine::MeshRenderer>> _allRenderers;
    InGameCrossPromoData _currentData;
    bool _hasTexture = false;
    std::vector<InGameCrossPromoData> _availableBanners;
    engine::MaterialPropertyBlock _matBlock;
    std::shared_ptr<engine::Texture2D> _applied;
    float _timer = 0.0f;
    bool _hasData = false;
    bool _sendingDataRequest = false;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> _textureLookup;
    ContentLoad _load;
};

}  // namespace CrossPromo
