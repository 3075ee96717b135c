#pragma once
// A full-screen promotional banner, as the interstitial popup plays it. The real one rotates the
// cross-promotion banners (meta/crosspromo); the stand-in below is a card made from our own content,
// used where no banner is built (interface tests).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
class Text;
}  // namespace engine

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

    // The popup's widgets the banner drives: the picture (or the video's frames), the skip button
    // with its close icon and countdown shown in turn, and the loading indicator.
    struct Views {
        engine::RawImage* Image = nullptr;
        engine::GameObject* SkipCloseIcon = nullptr;
        engine::GameObject* SkipTimerGO = nullptr;
        engine::Text* SkipTimerText = nullptr;
        engine::Button* SkipButton = nullptr;
        engine::GameObject* Loading = nullptr;
    };
    virtual void SetViews(const Views& views) = 0;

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
    // No countdown: the close icon shows and the button works at once.
    void SetViews(const Views& views) override;

protected:
    bool CanShowAdsHere() const override { return true; }

private:
    bool _isPlaying = false;
    engine::Ref<engine::Button> _skip;
};

}  // namespace UI
