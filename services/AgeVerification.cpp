/*
 * Answers age requests by opening the popup when no answer is stored, and otherwise by running one
 * timer step that ends at once. The popup's answer comes back through a second signal and is
 * stored in the preferences.
 */
#include "services/AgeVerification.h"

#include "engine/core/Time.h"
#include "framework/Hub.h"
#include "framework/UpdateManager.h"
#include "services/Prefs.h"

namespace Integration {

bool AgeVerification::PromptedBefore() {
    // Tests for the key, not its value, because a stored 0 is also an answer.
    return Prefs::Store().HasKey(ValueKey);
}
bool AgeVerification::StoredIsAdult() {
    // An absent answer reads as 0, so an unasked player counts as not adult.
    return Prefs::Store().GetInt(ValueKey, 0) == 1;
}
void AgeVerification::StoreIsAdult(bool isAdult) {
    Prefs::Store().SetInt(ValueKey, isAdult ? 1 : 0);
}

void AgeVerification::Awake() {
    Data::Hub::RequestAgeVerification().Subscribe([this](int limit) { OnRequest(limit); }).AddTo(this);
    Data::Hub::SendAgeVerificationStateRequest()
        .Subscribe([](bool isAdult) { StoreIsAdult(isAdult); })
        .AddTo(this);
}

void AgeVerification::OnRequest(int limit) {
    if (!PromptedBefore()) {
        Data::Hub::OpenAgeVerificationPopup().Fire(limit);
        return;
    }
    _retryTimer = 0.0f;
    OnSystemUpdate(engine::Time::deltaTime());
}

// One send attempt; with no transport there is nothing to send once the wait is over.
void AgeVerification::OnSystemUpdate(float deltaTime) {
    _retryTimer -= deltaTime;
    if (_retryTimer <= 0.0f) UpdateSystem::UpdateManager::StopUpdate(this);
}

void AgeVerification::OnDisable() {
    UpdateSystem::UpdateManager::StopUpdate(this);
}
void AgeVerification::OnDestroy() {
    UpdateSystem::UpdateManager::StopUpdate(this);
}

}  // namespace Integration
