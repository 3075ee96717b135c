/*
 * Sends achievement events to the platform's game service and keeps track of which are complete.
 * Init registers the instance, builds the mapping and subscribes to the two event signals and to
 * login and sign-out. A login loads the platform's list; a failed load is repeated after a wait
 * counted down in Update. An event is sent only while logged in and while neither the loaded list
 * nor this run's own marks show it complete.
 */
#include "profile/AchievementReporter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileUtility.h"
#include "services/NativeLogin.h"

namespace PlayerControl::Achievements {

// Held by the runtime rather than the component, so the signals can be subscribed to or fired
// before a reporter exists.
struct AchievementReporter::State {
    engine::Ref<AchievementReporter> instance;
    SignalsFramework::Signal<> reportSuccess;
    SignalsFramework::Signal<> reportFailed;
    SignalsFramework::Signal<std::string> achievementComplete;
    SignalsFramework::Signal<std::string, int> achievementIncremented;
    std::shared_ptr<AchievementMapping> fallbackMapping;
};

// Begins with the null service, and Use puts it back when given null, so Service has an object to
// dereference.
struct GameServices::State {
    std::shared_ptr<IGameServices> service = std::make_shared<NullGameServices>();
};

namespace {
AchievementReporter::State& S() {
    return engine::Runtime::Current().State<AchievementReporter::State>();
}
}  // namespace

IGameServices& GameServices::Service() {
    return *engine::Runtime::Current().State<State>().service;
}
void GameServices::Use(std::shared_ptr<IGameServices> service) {
    auto& s = engine::Runtime::Current().State<State>();
    s.service = service ? std::move(service) : std::make_shared<NullGameServices>();
}

SignalsFramework::Signal<>& AchievementReporter::ReportSuccess() {
    return S().reportSuccess;
}
SignalsFramework::Signal<>& AchievementReporter::ReportFailed() {
    return S().reportFailed;
}
SignalsFramework::Signal<std::string>& AchievementReporter::AchievementComplete() {
    return S().achievementComplete;
}
SignalsFramework::Signal<std::string, int>& AchievementReporter::AchievementIncremented() {
    return S().achievementIncremented;
}

AchievementReporter* AchievementReporter::Instance() {
    return S().instance.get();
}

AchievementMapping& AchievementReporter::Mapping() {
    // The live reporter's mapping wins; otherwise a default one is built once and kept, so ids
    // resolve even before a reporter is initialised.
    if (AchievementReporter* r = Instance(); r && r->_achievementMapping) return *r->_achievementMapping;
    auto& s = S();
    if (!s.fallbackMapping) {
        s.fallbackMapping = AchievementMapping::Default();
        s.fallbackMapping->Init();
    }
    return *s.fallbackMapping;
}

bool AchievementReporter::IsLoggedIn() {
    return GameServices::Service().IsAuthenticated();
}

void AchievementReporter::SetMapping(std::shared_ptr<AchievementMapping> mapping) {
    _achievementMapping = std::move(mapping);
    // A running reporter needs the new lookup at once; before Init the work is left to Init.
    if (_achievementMapping && _initialized) _achievementMapping->Init();
}

void AchievementReporter::Init() {
    if (_initialized) return;
    _initialized = true;
    S().instance = this;
    if (!_achievementMapping) _achievementMapping = AchievementMapping::Default();
    _achievementMapping->Init();
    AchievementComplete()
        .Subscribe([this](const std::string& id) { ReportAchievement(id, 100.0); })
        .AddTo(this);
    AchievementIncremented()
        .Subscribe([this](const SignalsFramework::NonAllocTuple<std::string, int>& p) {
            ReportIncrementalAchievement(p.X1, p.X2);
        })
        .AddTo(this);
    // Each failure queues its own wait instead of fetching at once, which keeps a failing service
    // from being called in a tight loop.
    _achievementFetchingFailed.Subscribe([this] { _refetchWaits.push_back(RefetchDelay); }).AddTo(this);
    Integration::NativeLogin::LoginSuccess().Subscribe([this] { FetchAchievements(); }).AddTo(this);
    Integration::NativeLogin::SignoutSuccess().Subscribe([this] { _achievements.clear(); }).AddTo(this);
}

// The waits before loading the list again, counted in frame time.
void AchievementReporter::Update() {
    if (_refetchWaits.empty()) return;
    const float dt = engine::Time::deltaTime();
    int due = 0;
    for (float& t : _refetchWaits) {
        t -= dt;
        if (t <= 0.0f) ++due;
    }
    // Expired waits are removed, and the loop over them is finished, before any fetch: a load that
    // fails at once adds to this same list.
    std::erase_if(_refetchWaits, [](float t) { return t <= 0.0f; });
    for (int i = 0; i < due; ++i)
        FetchAchievements();
}

void AchievementReporter::FetchAchievements() {
    engine::Ref<AchievementReporter> self(this);
    GameServices::Service().LoadAchievements([self](std::optional<std::vector<PlatformAchievement>> list) {
        // The answer may come after the component is gone, in which case it is ignored.
        AchievementReporter* r = self.get();
        if (!r) return;
        if (!list) {
            r->_achievementFetchingFailed.Fire();
            return;
        }
        // A good answer replaces the whole list, so entries from an earlier load do not linger; a
        // failed one leaves the list as it was.
        r->_achievements.clear();
        for (PlatformAchievement& a : *list)
            r->_achievements[a.Id] = std::move(a);
    });
}

bool AchievementReporter::CompletedAlready(const std::string& platformId) const {
    if (_localCompleted.count(platformId)) return true;
    auto it = _achievements.find(platformId);
    return it != _achievements.end() && it->second.Completed;
}

void AchievementReporter::ReportAchievement(const std::string& globalId, double completionPercentage) {
    if (!IsLoggedIn()) return;
    const std::string id = _achievementMapping->GetId(globalId);
    if (CompletedAlready(id)) return;
    // Marked before sending, so a repeat of the event while the answer is pending is not sent
    // again.
    _localCompleted.insert(id);
    const double percent = std::clamp(completionPercentage, 0.0, 100.0);
    // A refused report stays marked complete for this run.
    GameServices::Service().ReportProgress(id, percent, [](bool accepted) {
        if (accepted)
            ReportSuccess().Fire();
        else
            ReportFailed().Fire();
    });
}

void AchievementReporter::ReportIncrementalAchievement(const std::string& globalId, int additionalStep) {
    if (!IsLoggedIn()) return;
    const std::string id = _achievementMapping->GetId(globalId);
    if (CompletedAlready(id)) return;
    const int64_t n = _achievementMapping->GetNumberOfSteps(globalId);
    // An unmapped id has 0 steps, which would be the divisor of the percentage below.
    if (n <= 0) {
        engine::Log::Warning("AchievementReporter: \"" + globalId + "\" has no step count; not reported");
        return;
    }
    const std::string& key = PlayerProfileUtility::CachedAchievementSteps(globalId);
    // The stored count plus the added steps, held to 0..n. With n = 45, 40 stored and 10 added,
    // sum is 50, steps is 45 and the achievement is marked complete.
    const int64_t sum = PlayerProfile::SaturatingAdd(PlayerProfile::GetLongValue(key), additionalStep);
    const int64_t steps = std::clamp<int64_t>(sum, 0, n);
    // Stored before the report goes out, so a refusal loses no steps and the next trigger sends
    // the full total.
    PlayerProfile::SetLongValue(key, steps, false);
    if (sum >= n) _localCompleted.insert(id);
    engine::Ref<AchievementReporter> self(this);
    // The service gets the whole progress, not the increase: 43 of 45 steps is about 95.6 percent.
    // Dividing as integers would give 0 until the last step.
    const double percent = static_cast<double>(steps) / static_cast<double>(n) * 100.0;
    GameServices::Service().ReportProgress(id, percent, [self, id](bool accepted) {
        if (accepted) {
            ReportSuccess().Fire();
            return;
        }
        // A refused step report may be sent again at the next trigger.
        if (AchievementReporter* r = self.get()) r->_localCompleted.erase(id);
        ReportFailed().Fire();
    });
}

}  // namespace PlayerControl::Achievements
