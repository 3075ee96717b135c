#include "ui/PromoBanner.h"

#include "engine/core/Runtime.h"
#include "ui/PhysicalBackButton.h"

namespace UI {

namespace {
struct BannerState {
    engine::Ref<PromoBanner> instance;
};
BannerState& S() {
    return engine::Runtime::Current().State<BannerState>();
}
}  // namespace

bool PromoBanner::CanShowAds() {
    PromoBanner* banner = S().instance.get();
    return banner && banner->CanShowAdsHere();
}

void PromoBanner::Awake() {
    S().instance = this;
}

void PromoBanner::OnDestroy() {
    if (S().instance.get() == this) S().instance = nullptr;
}

void OwnPromoBanner::StartInterstitial() {
    _isPlaying = true;
    // The banner owns the back key while it plays; the popup's close button ends it.
    PhysicalBackButton::ResetBackButtonCallback();
}

void OwnPromoBanner::StopInterstitial() {
    _isPlaying = false;
}

}  // namespace UI
