#pragma once
// Watches profile values and match events and turns them into achievement events (game ids) for
// the reporter. It starts listening once the profile is ready.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "framework/Signal.h"

namespace PlayerControl::Achievements {

class AchievementProcessor : public engine::Component {
public:
    static constexpr int64_t Welcome = 1;
    static constexpr int64_t Level5 = 5;
    static constexpr int64_t Level20 = 20;
    static constexpr int64_t Level40 = 40;
    static constexpr int64_t Level60 = 60;
    static constexpr int64_t Level80 = 80;
    static constexpr int64_t Level100 = 100;

    // The match's continue signals; the match builds on the profile, so the scene hands them over
    // (before the profile is ready).
    void UseMatchSignals(SignalsFramework::Signal<>* extraChanceUsed,
                         SignalsFramework::Signal<>* extraTimeChanceUsed);

    // Boot step.
    void Init();

    static void ReportIfSet(const std::string& id, bool value);
    static void ReportIfAboveEqual(const std::string& id, int64_t value, int64_t goal);
    static void ReportIfAbove(const std::string& id, int64_t value, int64_t goal);
    static void ReportIfEqual(const std::string& id, int64_t value, int64_t goal);
    static void ReportIfLessEqual(const std::string& id, int64_t value, int64_t goal);
    static void ReportIncremental(const std::string& id, int addedSteps);

    // What a continue does to the achievements.
    void OnExtraChanceUsed();
    void OnExtraTimeChanceUsed();

private:
    void SubscribeTriggers();

    SignalsFramework::Signal<>* _extraChanceUsed = nullptr;
    SignalsFramework::Signal<>* _extraTimeChanceUsed = nullptr;
    bool _initialized = false;
    bool _subscribed = false;
};

}  // namespace PlayerControl::Achievements
