#pragma once
// The full-screen cross-promotion banner of the interstitial popup: it rotates through the banner
// list (remembering its place in the preferences), skips banners for adults unless the player is
// one, loads a picture or a clip ahead of time, plays it while the popup shows, and unlocks the skip
// button after "ads_skip_timer" seconds of real time (the game may be paused under it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/video/VideoPlayer.h"
#include "framework/Signal.h"
#include "meta/crosspromo/CrossPromoData.h"
#include "meta/crosspromo/PromoContent.h"
#include "ui/PromoBanner.h"

namespace engine {
class Texture2D;
}

namespace CrossPromo {

class PromoBanner final : public UI::PromoBanner {
public:
    static constexpr const char* CurrentBannerPrefKey = "currentBannerIndexKey";
    static constexpr const char* ExtraParamsFormat = "&pid={0}&v={1}";
    static constexpr float RefreshSeconds = 5.0f;

    bool _shouldLoop = true;
    ContentLimits _limits;

    bool Ready() const override;
    bool HasBanners() const;
    bool LoadingContent() const;
    void FetchData();
    void StartInterstitial() override;
    void StopInterstitial() override;
    void OnInterstitialClick() override;
    bool IsPlaying() const override { return _isPlaying; }
    void SetViews(const Views& views) override;

    // Position in the rotation (shared by every banner of the run, as the stored key is).
    static int BannerIndex();
    static void ResetBannerIndex();

    // Tests and tools: the banner being shown, whether content is chosen, the skip countdown.
    const CrossPromoData* CurrentData() const { return _hasContentOnUrl ? &_currentData : nullptr; }
    bool HasContent() const { return _hasContentOnUrl; }
    bool SkipUnlocked() const;
    engine::IVideoPlayer* VideoPlayer() const { return _videoPlayer.get(); }
    std::size_t CachedPictures() const { return _textureLookup.size(); }
    // Runs a refresh now instead of at the next 5-second tick.
    void RefreshNow() { _timer = 0.0f; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    bool CanShowAdsHere() const override;

private:
    void RefreshBannerState();
    void SettleRotation();
    // The banner at the next position the player may see, and its index; false when none fits.
    bool FindAppropriateBanner(CrossPromoData& found, int& index) const;
    void SetInterstitialDataTo(const CrossPromoData& data, int index);
    void ShowPicture(const std::shared_ptr<engine::Texture2D>& texture);
    void ShowVideoTarget();
    void ClearContent();
    void UpdateSkip();
    void ReadSkipTime();
    bool Usable(const CrossPromoData& data) const;
    void FitImage();

    engine::Ref<engine::RawImage> _interstitialImage;
    engine::Ref<engine::GameObject> _skipCloseIcon, _skipTimerGO, _loadingObj;
    engine::Ref<engine::Text> _skipTimerText;
    engine::Ref<engine::Button> _skipButton;
    std::unique_ptr<engine::IVideoPlayer> _videoPlayer;
    std::vector<engine::ScopedConnection> _videoEvents;
    SignalsFramework::Subscription _settingsUpdated;

    std::string _currentStoreLink;
    CrossPromoData _currentData;
    float _startPlayTime = 0.0f;
    bool _hasContentOnUrl = false;
    bool _isPlaying = false;
    bool _loadingImage = false;
    bool _videoSetup = false;
    bool _loadingClip = false;
    std::vector<CrossPromoData> _availableBanners;
    float _timer = 0.0f;
    int _previousSkipTime = INT32_MIN;
    float _skipTime = 5.0f;
    std::function<void()> _skipBtnInvoking;
    bool _hasData = false;
    bool _sendingDataRequest = false;
    std::string _extraCustomParams;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> _textureLookup;
    // The last clip fetched, so a rotation back to it needs no new download.
    std::string _clipAddress;
    std::shared_ptr<const std::vector<std::uint8_t>> _clipBytes;
    ContentLoad _load;
};

}  // namespace CrossPromo
