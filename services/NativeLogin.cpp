/*
 * Keeps the login flag and the login signals per runtime and reports the outcome of an attempt by
 * signal, not by return value. RequestLogin and EnableAutoLogin both lead to PerformLogin, which
 * fires LoginFailed before it returns, so a listener has to subscribe before the call. The
 * player's choices are stored in the preferences, apart from the in-memory login flag.
 */
#include "services/NativeLogin.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "framework/Connectivity.h"
#include "services/Prefs.h"

namespace Integration {

struct NativeLogin::State {
    SignalsFramework::Signal<> loginSuccess;
    SignalsFramework::Signal<std::string> loginFailed;
    SignalsFramework::Signal<> signoutSuccess;
    SignalsFramework::Signal<std::string> signoutFailed;
    SignalsFramework::Signal<> profileReadyRequested;
    bool isLoggedIn = false;
    engine::Ref<NativeLogin> instance;
};

namespace {
NativeLogin::State& S() {
    return engine::Runtime::Current().State<NativeLogin::State>();
}
}  // namespace

SignalsFramework::Signal<>& NativeLogin::LoginSuccess() {
    return S().loginSuccess;
}
SignalsFramework::Signal<std::string>& NativeLogin::LoginFailed() {
    return S().loginFailed;
}
SignalsFramework::Signal<>& NativeLogin::SignoutSuccess() {
    return S().signoutSuccess;
}
SignalsFramework::Signal<std::string>& NativeLogin::SignoutFailed() {
    return S().signoutFailed;
}
SignalsFramework::Signal<>& NativeLogin::ProfileReadyRequested() {
    return S().profileReadyRequested;
}

bool NativeLogin::IsLoggedIn() {
    return S().isLoggedIn;
}
NativeLogin* NativeLogin::Instance() {
    return S().instance.get();
}

void NativeLogin::Awake() {
    // The component that woke last becomes the instance.
    S().instance = this;
}

void NativeLogin::RequestLogin() {
    PerformLogin();
}

void NativeLogin::PerformLogin() {
    // Offline, the attempt ends here, with the stored preference and the login flag left as they
    // were.
    if (!Utility::Connectivity::HasConnection()) {
        LoginFailed().Fire("No internet");
        return;
    }
    // An attempt made online turns automatic login on, even if DisableAutoLogin had stored 0
    // before.
    Prefs::Store().SetInt(AutoLoginConst, 1);
    S().isLoggedIn = false;
    LoginFailed().Fire("In editor");
}

void NativeLogin::EnableAutoLogin() {
    Prefs::Store().SetInt(LoginPopupConfirmation, 1);
    Prefs::Store().SetInt(AutoLoginConst, 1);
    PerformLogin();
}

void NativeLogin::DisableAutoLogin() {
    Prefs::Store().SetInt(LoginPopupConfirmation, 1);
    Prefs::Store().SetInt(AutoLoginConst, 0);
    // No attempt is made on this path, so no login signal follows; this signal is what moves the
    // profile on instead.
    ProfileReadyRequested().Fire();
}

void NativeLogin::PerformSignout() {
    Prefs::Store().SetInt(AutoLoginConst, 0);
}

void NativeLogin::OnLoginSuccess() {
    // The flag changes before the signal fires, so a listener that asks IsLoggedIn already gets
    // true.
    S().isLoggedIn = true;
    LoginSuccess().Fire();
}

void NativeLogin::OnLoginFailed() {
    S().isLoggedIn = false;
    LoginFailed().Fire("Login failed with PlayGamesServices plugin");
}

bool NativeLogin::PopupRequestedPreviously() {
    // A missing key reads as 0, so a new player counts as not yet asked.
    return Prefs::Store().GetInt(LoginPopupConfirmation, 0) != 0;
}
void NativeLogin::SetPopupRequestedPreviously(bool value) {
    Prefs::Store().SetInt(LoginPopupConfirmation, value ? 1 : 0);
}
void NativeLogin::SetShouldAutoLogin(bool value) {
    Prefs::Store().SetInt(AutoLoginConst, value ? 1 : 0);
}

}  // namespace Integration
