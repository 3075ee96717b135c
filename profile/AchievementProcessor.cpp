/*
 * Turns profile changes and match continues into achievement events carrying the game's ids, fired
 * on the reporter's signals. UseMatchSignals comes first, then Init, which waits for the profile
 * before SubscribeTriggers attaches the listeners. Thresholds are tested on every change with no
 * memory of what was fired, so an id may fire many times; the reporter drops those already
 * complete.
 */
#include "profile/AchievementProcessor.h"

#include <algorithm>
#include <limits>

#include "profile/AchievementReporter.h"
#include "profile/PlayerProfile.h"
#include "services/AConst.h"
#include "services/PropConst.h"

namespace PlayerControl::Achievements {

using A = RuntimeSettings::AConst;
using P = RuntimeSettings::PropConst;

void AchievementProcessor::UseMatchSignals(SignalsFramework::Signal<>* extraChanceUsed,
                                           SignalsFramework::Signal<>* extraTimeChanceUsed) {
    // Only the pointers are kept. SubscribeTriggers reads them once, so both signals must still
    // exist then; a null one is skipped.
    _extraChanceUsed = extraChanceUsed;
    _extraTimeChanceUsed = extraTimeChanceUsed;
}

void AchievementProcessor::Init() {
    if (_initialized) return;
    _initialized = true;
    PlayerProfile::ProfileReady().Subscribe([this] { SubscribeTriggers(); }).AddTo(this);
    // The signal is fired once; a processor started late must not miss it.
    if (PlayerProfile::IsReady()) SubscribeTriggers();
}

void AchievementProcessor::SubscribeTriggers() {
    // The ready signal and the direct check in Init can both lead here. Attaching the listeners
    // twice would count every step double.
    if (_subscribed) return;
    _subscribed = true;
    PlayerProfile::GetLongPropertySignal(P::CurrentLevel)
        .Subscribe([](const int64_t& level) {
            // Every threshold reached so far fires: level 20 reports Welcome, Level5 and Level20.
            // A jump over several levels therefore misses none.
            ReportIfAboveEqual(A::Welcome, level, Welcome);
            ReportIfAboveEqual(A::Level5, level, Level5);
            ReportIfAboveEqual(A::Level20, level, Level20);
            ReportIfAboveEqual(A::Level40, level, Level40);
            ReportIfAboveEqual(A::Level60, level, Level60);
            ReportIfAboveEqual(A::Level80, level, Level80);
            ReportIfAboveEqual(A::Level100, level, Level100);
        })
        .AddTo(this);
    PlayerProfile::StarsIncremented()
        .Subscribe([](const int64_t& gain) {
            // The gain is 64-bit but steps are an int, so it is held to the int range and a
            // negative gain becomes 0. A gain of 3 adds 3 steps to each star achievement below.
            const int steps = static_cast<int>(std::clamp<int64_t>(gain, 0, std::numeric_limits<int>::max()));
            for (const char* id : {A::Stars45, A::Stars125, A::Stars240, A::Stars340, A::Stars425})
                ReportIncremental(id, steps);
        })
        .AddTo(this);
    // The link may have been made before listening began, so the current value is reported as well
    // as later changes.
    ReportIfSet(A::Investments, PlayerProfile::GetBoolValue(P::FBLinked));
    PlayerProfile::GetBoolPropertySignal(P::FBLinked)
        .Subscribe([](const bool& linked) { ReportIfSet(A::Investments, linked); })
        .AddTo(this);
    if (_extraChanceUsed) _extraChanceUsed->Subscribe([this] { OnExtraChanceUsed(); }).AddTo(this);
    if (_extraTimeChanceUsed)
        _extraTimeChanceUsed->Subscribe([this] { OnExtraTimeChanceUsed(); }).AddTo(this);
    PlayerProfile::GetLongPropertySignal(P::LastWeeklyPosition)
        .Subscribe([](const int64_t& position) {
            // A position of 0 would otherwise pass the at-most-1000 test. Position 1 fires both
            // achievements, position 500 only Top1000.
            if (position <= 0) return;
            ReportIfEqual(A::Top1, position, 1);
            ReportIfLessEqual(A::Top1000, position, 1000);
        })
        .AddTo(this);
}

void AchievementProcessor::OnExtraChanceUsed() {
    PlayerProfile::SetBoolValue(P::ExtraChanceUsed, true, false);
    AchievementReporter::AchievementComplete().Fire(A::ExtraChance);
    ReportIncremental(A::ExtraChanceMaster, 1);
    // One use advances two counters; in the default table ExtraChanceMaster takes 10 uses and
    // Fortune 25.
    ReportIncremental(A::Fortune, 1);
}

void AchievementProcessor::OnExtraTimeChanceUsed() {
    PlayerProfile::SetBoolValue(P::ExtraTimeUsed, true, false);
    AchievementReporter::AchievementComplete().Fire(A::ExtraTime);
    ReportIncremental(A::ExtraTimeMaster, 1);
}

void AchievementProcessor::ReportIfSet(const std::string& id, bool value) {
    if (value) AchievementReporter::AchievementComplete().Fire(id);
}
void AchievementProcessor::ReportIfAboveEqual(const std::string& id, int64_t value, int64_t goal) {
    if (value >= goal) AchievementReporter::AchievementComplete().Fire(id);
}
void AchievementProcessor::ReportIfAbove(const std::string& id, int64_t value, int64_t goal) {
    if (value > goal) AchievementReporter::AchievementComplete().Fire(id);
}
void AchievementProcessor::ReportIfEqual(const std::string& id, int64_t value, int64_t goal) {
    if (value == goal) AchievementReporter::AchievementComplete().Fire(id);
}
void AchievementProcessor::ReportIfLessEqual(const std::string& id, int64_t value, int64_t goal) {
    if (value <= goal) AchievementReporter::AchievementComplete().Fire(id);
}
void AchievementProcessor::ReportIncremental(const std::string& id, int addedSteps) {
    AchievementReporter::AchievementIncremented().Fire(id, addedSteps);
}

}  // namespace PlayerControl::Achievements
