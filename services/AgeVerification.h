#pragma once
// Asks the player once whether they are an adult and keeps the answer, which decides whether
// promotions for adults may be shown. Sending the answer to the backend needs a transport this game
// does not have: the retry timer runs down and nothing is sent.
#include "engine/core/Component.h"
#include "framework/IUpdatable.h"

namespace Integration {

class AgeVerification : public engine::Component, public UpdateSystem::IUpdatable {
public:
    // Preferences integer: 1 adult, 0 not, absent when never asked.
    static constexpr const char* ValueKey = "AgeVerification_Value";
    static constexpr const char* AgeVerificationUpdateEvent = "age_verification_update";
    static constexpr const char* IsAdultAttribute = "is_adult";
    static constexpr float RetryDelay = 3.0f;

    static bool PromptedBefore();
    // The stored answer (what the profile's IsAdult reads and writes).
    static bool StoredIsAdult();
    static void StoreIsAdult(bool isAdult);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;

private:
    void OnRequest(int limit);

    float _retryTimer = 0.0f;
};

}  // namespace Integration
