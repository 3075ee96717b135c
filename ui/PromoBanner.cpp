/*
 * Keeps the live banner in the runtime's state: Awake registers it, OnDestroy withdraws it, and
 * the static CanShowAds asks whichever banner is registered. The own-content banner needs SetViews
 * before StartInterstitial, which takes a copy of the skip button stored there for the back key to
 * press.
 */
#include "ui/PromoBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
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
    // If a second banner has woken since, the slot belongs to it, and destroying the earlier one
    // must leave it alone.
    if (S().instance.get() == this) S().instance = nullptr;
}

void OwnPromoBanner::StartInterstitial() {
    _isPlaying = true;
    // Our own card needs no countdown: the back key presses the close button at once.
    engine::Ref<engine::Button> skip = _skip;
    PhysicalBackButton::SetBackButtonCallback([skip] {
        if (engine::Button* b = skip.get()) b->onClick.Invoke();
    });
}

void OwnPromoBanner::SetViews(const Views& views) {
    _skip = views.SkipButton;
    if (views.SkipTimerGO) views.SkipTimerGO->SetActive(false);
    if (views.SkipCloseIcon) views.SkipCloseIcon->SetActive(true);
    if (views.Loading) views.Loading->SetActive(false);
}

void OwnPromoBanner::StopInterstitial() {
    _isPlaying = false;
}

}  // namespace UI
