#pragma once
// The login to the platform's game service. There is no platform login in this game: every attempt
// ends in LoginFailed, synchronously, inside the call, which is what lets the boot go on. A platform
// login that fits calls OnLoginSuccess or OnLoginFailed when the platform answers.
#include <string>

#include "engine/core/Component.h"
#include "framework/Signal.h"

namespace Integration {

class NativeLogin : public engine::Component {
public:
    // Preferences: 1 = log in automatically at start.
    static constexpr const char* AutoLoginConst = "AutoLogin_ShouldAutoLog";
    // Preferences: non-zero = the player has answered the login prompt.
    static constexpr const char* LoginPopupConfirmation = "AutoLogin_Confirmation";

    static SignalsFramework::Signal<>& LoginSuccess();
    static SignalsFramework::Signal<std::string>& LoginFailed();
    static SignalsFramework::Signal<>& SignoutSuccess();
    static SignalsFramework::Signal<std::string>& SignoutFailed();
    // DisableAutoLogin asks the profile to become ready through this; the profile, which builds on
    // this layer, answers it.
    static SignalsFramework::Signal<>& ProfileReadyRequested();

    static bool IsLoggedIn();
    static NativeLogin* Instance();

    // Boot step: one login attempt.
    static void RequestLogin();
    static void PerformLogin();
    static void EnableAutoLogin();
    static void DisableAutoLogin();
    static void PerformSignout();
    static void OnLoginSuccess();
    static void OnLoginFailed();

    static bool PopupRequestedPreviously();
    static void SetPopupRequestedPreviously(bool value);
    static void SetShouldAutoLogin(bool value);

    void Awake() override;

    struct State;
};

}  // namespace Integration
