#pragma once
// The offer after a lost level: continue for coins, continue after a promotional interstitial, or
// close it, which restarts the level. The two offers (out of moves, out of time) differ only in
// their price and in what continuing does. Each showing acts once: after the first choice every
// button is dead until the next Show, so a double tap never charges or restarts twice.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace UI::Game {

class ContinueOfferPopup : public engine::Component {
public:
    static constexpr const char* ReloadAdsTimerKey = "reloadAdsTimerKey";

    float _fadeDuration = 0.25f;

    struct Parts {
        engine::CanvasGroup* Root = nullptr;
        engine::CanvasGroup* ShadowBG = nullptr;
        engine::Text* LevelNumberText = nullptr;
        engine::Text* PriceText = nullptr;
        engine::Text* TimerText = nullptr;
        engine::Text* SoftCurrencyText = nullptr;
        engine::Button* SoftCurrencyBtn = nullptr;
        engine::GameObject* NotEnoughSoftCurrencyRoot = nullptr;
        engine::Button* WatchAdsBtn = nullptr;
        engine::GameObject* TimerBtn = nullptr;
        engine::Button* CloseBtn = nullptr;
    };
    void SetParts(const Parts& parts);

    void Init(std::int64_t levelNumber);
    void Show();
    void Hide();
    void OnCloseBtn();
    void OnPayBtnClick();
    void OnWatchAdsBtn();

    bool IsShowing() const { return _showing; }
    std::int64_t Price() const;
    float TimerLeft() const { return _timerLeft; }
    bool TimerRunning() const { return _timerRunning; }
    const std::string& TimerTextValue() const;

    // "HH:MM:SS" of a time left, rounded up to whole seconds.
    static std::string FormatCountdown(float secondsLeft);
    // Unix seconds now; tests put a clock of their own in.
    static std::int64_t Now();
    static void SetClock(std::function<std::int64_t()> clock);

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    virtual const char* PriceKey() const = 0;
    // The settings' own default, for a game running without the settings service (as the match does).
    virtual std::int64_t DefaultPrice() const = 0;
    virtual void ContinueWithPayment() = 0;
    virtual void ContinueFree() = 0;
    virtual void OnClosed() {}

private:
    void ToggleButtons();
    // The first choice of a showing; false for any later one.
    bool TakeAction();
    void FadeGroup(engine::CanvasGroup* group, float alpha, bool deactivateAfter);
    static std::int64_t StoredTimerStart(bool& found);

    Parts _parts;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::CanvasGroup> _shadowBGCanvasGroup;
    engine::TweenHandle _fade;
    engine::TweenHandle _shadowFade;
    bool _timerRunning = false;
    float _timerLeft = -1.0f;
    std::int64_t _prevTimer = -1;
    bool _initialized = false;
    bool _showing = false;
    bool _acted = false;
    std::string _timerString;
};

class HealthEndPopup : public ContinueOfferPopup {
protected:
    const char* PriceKey() const override;
    std::int64_t DefaultPrice() const override;
    void ContinueWithPayment() override;
    void ContinueFree() override;
    void OnClosed() override;
};

class LevelTimeEndPopup : public ContinueOfferPopup {
protected:
    const char* PriceKey() const override;
    std::int64_t DefaultPrice() const override;
    void ContinueWithPayment() override;
    void ContinueFree() override;
};

}  // namespace UI::Game
