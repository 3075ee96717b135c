/*
 * Prepares one banner ahead of time and runs it as an interstitial with a timed skip button.
 * Update polls the feed for the list, then RefreshBannerState picks the next usable banner and
 * SetInterstitialDataTo loads its picture or clip. _hasContentOnUrl marks the banner as taken and
 * blocks further picks until StopInterstitial or a failure clears it. StartInterstitial starts the
 * skip clock and the video, and StopInterstitial drops the content so that the next Update
 * prepares another. The place in the list lives in the runtime's state and in the preferences, not
 * in the component.
 */
#include "meta/crosspromo/PromoBanner.h"

#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Connectivity.h"
#include "meta/crosspromo/BannerFeed.h"
#include "profile/PlayerProfile.h"
#include "services/AgeVerification.h"
#include "services/Prefs.h"
#include "services/PropConst.h"
#include "services/RemoteSettings.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "ui/PhysicalBackButton.h"

#ifndef PD_APP_VERSION
// Used when the build defines no version; it ends up in the "v" parameter of the store link.
#define PD_APP_VERSION "0"
#endif

namespace CrossPromo {

namespace {
// -1 means the place has not been read from the preferences yet; SettleRotation does that on first
// use.
struct RotationState {
    int bannerIndex = -1;
};
RotationState& R() {
    return engine::Runtime::Current().State<RotationState>();
}
constexpr const char* kAppId = "com.brightoak.pitchdash";

bool PlayerIsAdult() {
    return Integration::AgeVerification::StoredIsAdult();
}
}  // namespace

int PromoBanner::BannerIndex() {
    return R().bannerIndex;
}

void PromoBanner::ResetBannerIndex() {
    R().bannerIndex = -1;
}

void PromoBanner::Awake() {
    UI::PromoBanner::Awake();
    _videoPlayer = engine::Video::CreatePlayer();
    // The back button keeps this action and may run it after the banner is gone, so it holds a
    // reference that can be checked instead of a plain this. A locked skip button is not
    // interactable, so going back does nothing until the countdown ends.
    engine::Ref<PromoBanner> self = this;
    _skipBtnInvoking = [self] {
        PromoBanner* b = self.get();
        engine::Button* button = b ? b->_skipButton.get() : nullptr;
        if (button && button->IsInteractable()) button->onClick.Invoke();
    };
}

void PromoBanner::SetViews(const Views& views) {
    _interstitialImage = views.Image;
    _skipCloseIcon = views.SkipCloseIcon;
    _skipTimerGO = views.SkipTimerGO;
    _skipTimerText = views.SkipTimerText;
    _skipButton = views.SkipButton;
    _loadingObj = views.Loading;
    if (engine::GameObject* loading = _loadingObj.get()) loading->SetActive(false);
}

void PromoBanner::Start() {
    ReadSkipTime();
    _settingsUpdated =
        RuntimeSettings::RemoteSettings::Service().Updated().Subscribe([this] { ReadSkipTime(); });
    _settingsUpdated.AddTo(this);
    // Covers a clip that becomes ready while the popup is already open. One that is ready earlier
    // stays still until StartInterstitial plays it.
    _videoEvents.emplace_back(_videoPlayer->prepareCompleted.Add([this] {
        if (_isPlaying && _videoSetup) _videoPlayer->Play();
    }));
    // Giving up the content lets the next refresh tick move on to another banner.
    _videoEvents.emplace_back(_videoPlayer->errorReceived.Add([this](const std::string& why) {
        engine::Log::Warning("PromoBanner: the banner's video cannot be played: " + why);
        _hasContentOnUrl = false;
        _videoSetup = false;
        _videoPlayer->ClearTarget();
    }));
    // Looping is done here because the player's own isLooping is switched off when a clip is
    // prepared.
    _videoEvents.emplace_back(_videoPlayer->loopPointReached.Add([this] {
        if (!_shouldLoop) return;
        if (_videoPlayer->isPrepared()) {
            _videoPlayer->Rewind();
            _videoPlayer->Play();
        } else {
            _videoPlayer->Prepare();
        }
    }));
    FetchData();
}

// The load and the video handlers hold this, so both are dropped before the base class is torn
// down.
void PromoBanner::OnDestroy() {
    _load.Cancel();
    _videoEvents.clear();
    UI::PromoBanner::OnDestroy();
}

// Without monetization settings the last value stays, 5 seconds at first.
void PromoBanner::ReadSkipTime() {
    if (auto* settings = RuntimeSettings::Settings::MonetizationSettings())
        _skipTime = settings->GetFloat(RuntimeSettings::SettingsConst::AdsSkipTimer);
}

bool PromoBanner::Usable(const CrossPromoData& data) const {
    if (data.IsAdult && !PlayerIsAdult()) return false;
    // Our own banners need no network; the others wait for it.
    return KindOf(data.Url) == AddressKind::Bundled || Utility::Connectivity::HasConnection();
}

bool PromoBanner::HasBanners() const {
    if (_availableBanners.empty()) return false;
    if (PlayerIsAdult()) return true;
    for (const auto& b : _availableBanners)
        if (!b.IsAdult) return true;
    return false;
}

// Stricter than HasBanners: a list with nothing but web banners passes there but fails here while
// there is no connection.
bool PromoBanner::CanShowAdsHere() const {
    if (!HasBanners()) return false;
    for (const auto& b : _availableBanners)
        if (Usable(b)) return true;
    return false;
}

// A clip counts as loading until the player has prepared it, not just until its bytes have
// arrived.
bool PromoBanner::LoadingContent() const {
    return (_videoSetup && !_videoPlayer->isPrepared()) || _loadingImage || _loadingClip;
}

// Ready means there is something to show now: a banner is chosen and loaded. The popup runs its
// action at once otherwise, rather than opening on an empty banner.
bool PromoBanner::Ready() const {
    return CanShowAdsHere() && _hasContentOnUrl && !LoadingContent();
}

bool PromoBanner::SkipUnlocked() const {
    return _isPlaying && engine::Time::realtimeSinceStartup() - _startPlayTime >= _skipTime;
}

void PromoBanner::FetchData() {
    if (_hasData || _sendingDataRequest) return;
    _sendingDataRequest = true;
    BannerFeed::Request();
}

void PromoBanner::Update() {
    // The clip is decoded here, a frame's worth at a time, on real time: the game may be paused.
    _videoPlayer->Update(engine::Time::unscaledDeltaTime());
    // The feed gives null until its list is there, so it is asked each frame. The list is copied,
    // and an empty one also ends the polling.
    if (_sendingDataRequest) {
        if (const PromoDataContainer* list = BannerFeed::Interstitial()) {
            _availableBanners = list->Data;
            _hasData = true;
            _sendingDataRequest = false;
        }
    }
    UpdateSkip();
    if (_timer > 0.0f) {
        _timer -= engine::Time::unscaledDeltaTime();
    } else {
        RefreshBannerState();
        _timer = RefreshSeconds;
    }
}

void PromoBanner::UpdateSkip() {
    if (engine::GameObject* loading = _loadingObj.get()) {
        const bool show = _isPlaying && LoadingContent();
        if (loading->activeSelf() != show) loading->SetActive(show);
        // The spinner turns on real time, a full turn a second.
        if (show)
            loading->transform()->SetLocalRotation(engine::Quaternion::Euler(
                0, 0, -360.0f * std::fmod(engine::Time::realtimeSinceStartup(), 1.0f)));
    }
    if (!_isPlaying) return;
    // Real time since the banner opened: a time scale of 0 must not keep the skip locked.
    const float elapsed = engine::Time::realtimeSinceStartup() - _startPlayTime;
    const bool locked = _skipTime > elapsed;
    if (locked) {
        // Rounded up so that the countdown ends on 1, not 0: with a skip time of 5 and 3.2 seconds
        // gone, 1.8 is left and 2 is shown. The text is rewritten just when this number changes.
        const int left = static_cast<int>(std::ceil(_skipTime - elapsed));
        if (left != _previousSkipTime) {
            _previousSkipTime = left;
            if (engine::Text* t = _skipTimerText.get()) t->SetText(std::to_string(left));
        }
    } else if (!UI::PhysicalBackButton::HasCallback()) {
        UI::PhysicalBackButton::SetBackButtonCallback(_skipBtnInvoking);
    }
    // The timer shows while locked, the close icon and a working button afterwards. Each is
    // touched only when its state differs, since this runs every frame.
    if (engine::GameObject* timer = _skipTimerGO.get(); timer && timer->activeSelf() != locked)
        timer->SetActive(locked);
    if (engine::GameObject* icon = _skipCloseIcon.get(); icon && icon->activeSelf() == locked)
        icon->SetActive(!locked);
    if (engine::Button* button = _skipButton.get(); button && button->IsInteractable() == locked)
        button->SetInteractable(!locked);
}

void PromoBanner::RefreshBannerState() {
    if (!_hasData) FetchData();
    // A chosen banner stays until it has been shown or has failed, so the ticks do not rotate past
    // it.
    if (_hasContentOnUrl || !CanShowAdsHere()) return;
    // Must come before the search, which would otherwise count on from -1 and ignore the stored
    // place.
    SettleRotation();
    CrossPromoData data;
    int index = 0;
    if (FindAppropriateBanner(data, index)) SetInterstitialDataTo(data, index);
}

void PromoBanner::SettleRotation() {
    RotationState& r = R();
    if (r.bannerIndex < 0) {
        r.bannerIndex = Integration::Prefs::Store().GetInt(CurrentBannerPrefKey, 0) + 1;
        if (r.bannerIndex < 0) r.bannerIndex = 0;
    }
    Integration::Prefs::Store().SetInt(CurrentBannerPrefKey, r.bannerIndex);
}

// Although const, it moves the shared position, even when it finds nothing. On false, the two
// outputs are left as they were.
bool PromoBanner::FindAppropriateBanner(CrossPromoData& found, int& index) const {
    const int n = static_cast<int>(_availableBanners.size());
    if (n == 0) return false;
    RotationState& r = R();
    // Far from overflowing: the position is kept modulo the list from here on.
    r.bannerIndex = (r.bannerIndex % n + n) % n + 1;
    int candidate = r.bannerIndex % n;
    // At most n - 1 steps after the first candidate, so no banner is tried twice; the last one is
    // checked after the loop.
    for (int tries = 0; tries < n - 1 && !Usable(_availableBanners[static_cast<std::size_t>(candidate)]);
         ++tries) {
        ++r.bannerIndex;
        candidate = r.bannerIndex % n;
    }
    const CrossPromoData& data = _availableBanners[static_cast<std::size_t>(candidate)];
    if (!Usable(data)) return false;
    found = data;
    index = candidate;
    return true;
}

void PromoBanner::SetInterstitialDataTo(const CrossPromoData& data, int index) {
    R().bannerIndex = index;
    Integration::Prefs::Store().SetInt(CurrentBannerPrefKey, index);
    // The flags are set before loading because a bundled file reports back inside the load call.
    // Set afterwards, they would hide a failure or leave the banner loading for good.
    _hasContentOnUrl = true;
    _currentStoreLink = data.PlayStoreURL;
    _currentData = data;
    _videoSetup = !data.IsImage;
    if (data.IsImage) {
        _load.Cancel();
        _loadingImage = false;
        if (auto it = _textureLookup.find(data.Url); it != _textureLookup.end()) {
            ShowPicture(it->second);
            return;
        }
        _loadingImage = true;
        const std::string address = data.Url;
        _load.LoadPicture(address, _limits, [this, address](const PictureResult& r) {
            _loadingImage = false;
            if (!r.Texture) {
                engine::Log::Warning("PromoBanner: the banner's picture cannot be shown: " + r.Error);
                _hasContentOnUrl = false;
                return;
            }
            _textureLookup[address] = r.Texture;
            ShowPicture(r.Texture);
        });
        return;
    }
    ShowVideoTarget();
    // No clip to fetch: the banner is given up, and the next tick goes on from its index.
    if (data.Url.empty()) {
        _hasContentOnUrl = false;
        _videoSetup = false;
        return;
    }
    // Shared by the cached and the downloaded clip. It names the source from _currentData, so that
    // must be set first.
    auto prepare = [this](std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
        _videoPlayer->isLooping = false;
        _videoPlayer->SetSource(std::move(bytes), _currentData.Url);
        _videoPlayer->Prepare();
    };
    // Just the last clip is kept, while pictures stay in _textureLookup for the life of the
    // banner.
    if (_clipAddress == data.Url && _clipBytes) {
        prepare(_clipBytes);
        return;
    }
    _loadingClip = true;
    const std::string address = data.Url;
    _load.LoadClip(address, _limits, [this, address, prepare](const ClipResult& r) {
        _loadingClip = false;
        if (!r.Bytes) {
            engine::Log::Warning("PromoBanner: the banner's video cannot be fetched: " + r.Error);
            _hasContentOnUrl = false;
            _videoSetup = false;
            return;
        }
        _clipAddress = address;
        _clipBytes = r.Bytes;
        prepare(r.Bytes);
    });
}

void PromoBanner::ShowPicture(const std::shared_ptr<engine::Texture2D>& texture) {
    if (engine::RawImage* image = _interstitialImage.get()) {
        image->SetTexture(texture);
        image->SetColor(engine::Color::white());
        FitImage();
    }
}

void PromoBanner::ShowVideoTarget() {
    if (engine::RawImage* image = _interstitialImage.get()) {
        image->SetTexture(_videoPlayer->targetTexture());
        image->SetColor(engine::Color::white());
        FitImage();
    }
}

// The picture covers the banner's rectangle: what sticks out of its shape is cropped, never
// stretched.
void PromoBanner::FitImage() {
    engine::RawImage* image = _interstitialImage.get();
    if (!image || !image->texture()) return;
    const engine::Rect rect = image->rectTransform()->rect();
    const float tw = static_cast<float>(image->texture()->width());
    const float th = static_cast<float>(image->texture()->height());
    if (rect.width <= 0 || rect.height <= 0 || tw <= 0 || th <= 0) return;
    const float rectAspect = rect.width / rect.height, texAspect = tw / th;
    // A wider picture loses its sides: a 2:1 picture in a square gives w = 0.5 and starts at 0.25,
    // showing the middle half. A taller one loses top and bottom in the same way.
    if (texAspect > rectAspect) {
        const float w = rectAspect / texAspect;
        image->SetUvRect({(1 - w) * 0.5f, 0, w, 1});
    } else {
        const float h = texAspect / rectAspect;
        image->SetUvRect({0, (1 - h) * 0.5f, 1, h});
    }
}

void PromoBanner::StartInterstitial() {
    // If the clip is not prepared yet, the prepareCompleted handler plays it, as _isPlaying is
    // true by then.
    if (_videoSetup && _videoPlayer->isPrepared()) _videoPlayer->Play();
    if (_videoSetup) FitImage();
    _startPlayTime = engine::Time::realtimeSinceStartup();
    // No countdown value equals this, so the first UpdateSkip writes the text even if the last
    // popup ended on the same number.
    _previousSkipTime = INT_MIN;
    _isPlaying = true;
    // UpdateSkip registers the skip action only when no callback is set, so an older one must go
    // first.
    UI::PhysicalBackButton::ResetBackButtonCallback();
    UpdateSkip();
}

void PromoBanner::StopInterstitial() {
    if (engine::RawImage* image = _interstitialImage.get()) image->SetTexture(nullptr);
    _load.Cancel();
    // Reset by hand, because a cancelled load is not expected to report back and Ready would stay
    // false.
    _loadingImage = _loadingClip = false;
    _videoPlayer->Stop();
    _videoPlayer->Rewind();
    _videoPlayer->ClearTarget();
    _videoSetup = false;
    _hasContentOnUrl = false;
    _isPlaying = false;
    if (engine::GameObject* loading = _loadingObj.get()) loading->SetActive(false);
    // The next banner is made ready at once: the player may lose again within seconds.
    _timer = 0.0f;
}

void PromoBanner::OnInterstitialClick() {
    if (!_hasContentOnUrl || _currentStoreLink.empty()) return;
    const std::string deepLink =
        PlayerControl::PlayerProfile::GetStringValue(RuntimeSettings::PropConst::DeepLink).value_or("");
    // Built at the first click and kept, as the id and the version do not change during a run.
    if (_extraCustomParams.empty()) _extraCustomParams = ExtraParams(kAppId, PD_APP_VERSION);
    const std::string link = BuildStoreLink(_currentStoreLink, deepLink, _extraCustomParams);
    // The desktop opens web pages only; a market:// link is for the phone's store.
    if (link.empty()) return;
    engine::Url::Open(link);
}

}  // namespace CrossPromo
