#pragma once
// A full-screen promotional banner, as the interstitial popup plays it. The cross-promotion banners
// fetched from the backend come later; until then the game shows one made from its own content.
#include "engine/core/Component.h"

namespace UI {

class PromoBanner : public engine::Component {
public:
    // A banner is loaded and can be shown now.
    virtual bool Ready() const = 0;
    // Banners exist and can be reached (the live banner's answer; false without one).
    static bool CanShowAds();
    virtual void StartInterstitial() = 0;
    virtual void StopInterstitial() = 0;
    // The banner's call to action.
    virtual void OnInterstitialClick() = 0;
    virtual bool IsPlaying() const = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual bool CanShowAdsHere() const = 0;
};

// The banner made from our own content: a card for Pitch Dash itself, always ready, no network.
class OwnPromoBanner : public PromoBanner {
public:
    bool Ready() const override { return true; }
    void StartInterstitial() override;
    void StopInterstitial() override;
    void OnInterstitialClick() override {}
    bool IsPlaying() const override { return _isPlaying; }

protected:
    bool CanShowAdsHere() const override { return true; }

private:
    bool _isPlaying = false;
};

}  // namespace UI
