#pragma once
// The full-screen promotional banner shown before an action is carried out: as the "watch" choice
// of the continue offers (always), and between levels from the reward popup (held back by the time
// limit and by the no-ads purchase). It also offers that purchase.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "framework/Signal.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace UI {
class PromoBanner;
}

namespace UI::Game {

class InterstitialAdPopUp : public engine::Component {
public:
    // (the action to run afterwards, ignoreTimer)
    static SignalsFramework::Signal<std::function<void()>, bool>& Open();

    float _fadeDuration = 0.25f;
    const char* _noAdsKey = "noAds";

    struct Parts {
        engine::CanvasGroup* Root = nullptr;
        UI::PromoBanner* Banner = nullptr;
        engine::GameObject* NoAdsButtonGO = nullptr;
        engine::Button* NoAdsBtn = nullptr;
        engine::Text* NoAdsText = nullptr;
        engine::Button* CloseBtn = nullptr;
        engine::Button* DownloadBtn = nullptr;
    };
    void SetParts(const Parts& parts);

    void Show(bool ignoreTimer);
    void Hide();
    void Close();
    void OnDownloadNowBtn();
    void EnableNoAdsBtn();
    void DisableNoAdsBtn();

    bool IsShowing() const { return _showing; }
    bool HasPendingAction() const { return static_cast<bool>(_lastAction); }
    double TimerValue() const { return _timer; }

    void Awake() override;
    void Update() override;

private:
    void OnOpen(std::function<void()> action, bool ignoreTimer);
    // Runs the pending action once and forgets it.
    void RunLastAction();

    Parts _parts;
    engine::Ref<engine::CanvasGroup> _root;
    engine::Ref<UI::PromoBanner> _promoBanner;
    // Seconds since the last time-limited banner; starts huge so the first is never held back.
    double _timer = 9.223372e18;
    std::function<void()> _lastAction;
    bool _showing = false;
    engine::TweenHandle _fade;
    SignalsFramework::Subscription _open;
    SignalsFramework::Subscription _purchase;
};

}  // namespace UI::Game
