/*
 * Gives the game static access to the player's record: the value calls find the instance through
 * the runtime's shared state, and the record does the typed lookup and the synchronization. At
 * boot, Awake registers the instance, InitPhaseOne loads the file and creates the keys, and
 * InitPhaseTwo installs the listeners and starts the frame updates. The profile file is not
 * written until the profile has been declared ready. Level results and purchases are expressed as
 * additions to keyed values, so they share the same overflow and lower limits.
 */
#include "profile/PlayerProfile.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "framework/Hub.h"
#include "framework/UpdateManager.h"
#include "profile/PlayerProfileUtility.h"
#include "profile/ProfileStorage.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"
#include "services/Prefs.h"
#include "services/PropConst.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"

namespace PlayerControl {

using Integration::SparkSync::GameSparksSync;
using P = RuntimeSettings::PropConst;

struct PlayerProfile::State {
    engine::Ref<PlayerProfile> instance;
    // Goes from false to true once and is not reset here, not even by ClearProfile; Save refuses
    // to write while it is false.
    bool isReady = false;
    SignalsFramework::Signal<> profileReady;
    SignalsFramework::Signal<int64_t> starsIncremented;
    // Handed out for keys that do not exist; they never fire.
    SignalsFramework::Signal<int64_t> noLongSignal;
    SignalsFramework::Signal<bool> noBoolSignal;
    SignalsFramework::Signal<std::optional<std::string>> noStringSignal;
    // Records replaced during this frame: a signal of theirs may still be delivering.
    std::vector<std::unique_ptr<PlayerProfileData>> retired;
};

namespace {

PlayerProfile::State& S() {
    return engine::Runtime::Current().State<PlayerProfile::State>();
}

// The way in for the static keyed reads and writes. Without an instance it logs an error and
// returns null, and the callers then fall back to 0, false, no string or a signal that never
// fires.
PlayerProfileData* Data() {
    PlayerProfile* p = S().instance.get();
    if (!p) {
        PlayerProfile::ValidateInstance();
        return nullptr;
    }
    return &p->Profile();
}

}  // namespace

PlayerProfile::PlayerProfile() : _profile(std::make_unique<PlayerProfileData>()) {}
PlayerProfile::~PlayerProfile() = default;

SignalsFramework::Signal<>& PlayerProfile::ProfileReady() {
    return S().profileReady;
}
SignalsFramework::Signal<int64_t>& PlayerProfile::StarsIncremented() {
    return S().starsIncremented;
}
bool PlayerProfile::IsReady() {
    return S().isReady;
}
PlayerProfile* PlayerProfile::Instance() {
    return S().instance.get();
}

std::filesystem::path PlayerProfile::DirPath() {
    return engine::FileSystem::PersistentDataPath() / DirName;
}
std::filesystem::path PlayerProfile::FullPath() {
    return DirPath() / FileName;
}

bool PlayerProfile::IsAdult() {
    return Integration::AgeVerification::StoredIsAdult();
}
void PlayerProfile::SetIsAdult(bool isAdult) {
    Integration::AgeVerification::StoreIsAdult(isAdult);
}

bool PlayerProfile::VibrationEnabled() const {
    return _profile->vibrationEnabled;
}
void PlayerProfile::SetVibrationEnabled(bool enabled) {
    _profile->vibrationEnabled = enabled;
}
int32_t PlayerProfile::LevelCurrent() const {
    return _profile->levelCurrent;
}
void PlayerProfile::SetLevelCurrent(int32_t level) {
    _profile->levelCurrent = level;
}
int32_t PlayerProfile::LevelCount() const {
    return _profile->levelCoun;
}
void PlayerProfile::SetLevelCountValue(int32_t count) {
    _profile->levelCoun = count;
}

// Adds without wrapping. Overflow needs both operands to have the same sign, so the sign of b
// tells which limit was passed: INT64_MAX + 1 gives INT64_MAX, and INT64_MIN + -1 gives INT64_MIN.
int64_t PlayerProfile::SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

int64_t PlayerProfile::GetLongValue(const std::string& propName) {
    PlayerProfileData* d = Data();
    return d ? d->GetLongValue(propName) : 0;
}

void PlayerProfile::SetLongValue(const std::string& key, int64_t value, bool overrideValue) {
    if (PlayerProfileData* d = Data()) d->SetLongValue(key, value, overrideValue);
}

// The sum is cut off at 0: 30 with -50 added becomes 0, not -20. The sign of the amount sets the
// override flag, so spending 30 from 100 stores 70 with override, since a merge that keeps the
// larger value could otherwise bring back the 100.
int64_t PlayerProfile::AddValue(const std::string& propName, int64_t value) {
    const int64_t sum = SaturatingAdd(GetLongValue(propName), value);
    const int64_t newValue = sum <= 0 ? 0 : sum;
    SetLongValue(propName, newValue, value < 0);
    return newValue;
}

bool PlayerProfile::GetBoolValue(const std::string& key) {
    PlayerProfileData* d = Data();
    return d ? d->GetBoolValue(key) : false;
}

void PlayerProfile::SetBoolValue(const std::string& key, bool value, bool overrideValue) {
    if (PlayerProfileData* d = Data()) d->SetBoolValue(key, value, overrideValue);
}

std::optional<std::string> PlayerProfile::GetStringValue(const std::string& key) {
    PlayerProfileData* d = Data();
    return d ? d->GetStringValue(key) : std::nullopt;
}

void PlayerProfile::SetStringValue(const std::string& key, std::optional<std::string> value,
                                   bool overrideValue) {
    if (PlayerProfileData* d = Data()) d->SetStringValue(key, std::move(value), overrideValue);
}

SignalsFramework::Signal<int64_t>& PlayerProfile::GetLongPropertySignal(const std::string& propName) {
    PlayerProfileData* d = Data();
    auto* s = d ? d->GetLongPropChangedSignal(propName) : nullptr;
    return s ? *s : S().noLongSignal;
}

SignalsFramework::Signal<bool>& PlayerProfile::GetBoolPropertySignal(const std::string& propName) {
    PlayerProfileData* d = Data();
    auto* s = d ? d->GetBoolPropChangedSignal(propName) : nullptr;
    return s ? *s : S().noBoolSignal;
}

SignalsFramework::Signal<std::optional<std::string>>& PlayerProfile::GetStringPropertySignal(
    const std::string& key) {
    PlayerProfileData* d = Data();
    auto* s = d ? d->GetStringPropChangedSignal(key) : nullptr;
    return s ? *s : S().noStringSignal;
}

void PlayerProfile::Awake() {
    S().instance = this;
    _profile->SetOwner(this);
    Integration::NativeLogin::ProfileReadyRequested().Subscribe([] { SetProfileReady(); }).AddTo(this);
}

void PlayerProfile::OnDestroy() {
    UpdateSystem::UpdateManager::StopUpdate(this);
}

// The new record has its owner and is installed before the old one stops listening. The old one is
// then parked in retired and freed by the next OnSystemUpdate, so a handler of one of its signals
// may cause the replacement.
void PlayerProfile::Replace(std::unique_ptr<PlayerProfileData> data) {
    data->SetOwner(this);
    std::unique_ptr<PlayerProfileData> old = std::move(_profile);
    _profile = std::move(data);
    if (old) {
        old->StopListening();
        S().retired.push_back(std::move(old));
    }
}

void PlayerProfile::InitPhaseOne() {
    PlayerProfile* self = Instance();
    if (!self) {
        ValidateInstance();
        return;
    }
    // Loading must come first: InitSyncProperties keeps loaded values of the right type and adds
    // the keys the file lacks. The other way round, Replace would throw away the keys just
    // created.
    self->LoadLocalData();
    self->_profile->InitSyncProperties(true);
}

void PlayerProfile::InitPhaseTwo() {
    PlayerProfile* self = Instance();
    if (!self) {
        ValidateInstance();
        return;
    }
    if (self->_phaseTwoDone) return;
    self->_phaseTwoDone = true;
    Data::Hub::SendAgeVerificationStateRequest()
        .Subscribe([](const bool& isAdult) { SetIsAdult(isAdult); })
        .AddTo(self);
    // The key must exist by now, since a write to an unknown key is dropped; InitPhaseOne creates
    // it.
    Data::Hub::DeepLinkReceived()
        .Subscribe([](const std::string& link) { SetStringValue(P::DeepLink, link, true); })
        .AddTo(self);
    Integration::NativeLogin::LoginFailed()
        .Subscribe([](const std::string&) { SetProfileReady(); })
        .AddTo(self);
    UpdateSystem::UpdateManager::StartUpdate(self);
}

void PlayerProfile::SetProfileReady() {
    auto& s = S();
    if (s.isReady) return;
    // Set before firing, so that handlers see IsReady() as true and a nested call returns at once.
    s.isReady = true;
    s.profileReady.Fire();
}

void PlayerProfile::ValidateInstance() {
    if (!Instance()) engine::Log::Error("PlayerProfile: the PlayerProfile instance is not available yet");
}

// Opens the next frame: one more save is allowed, and records retired earlier are freed.
void PlayerProfile::OnSystemUpdate(float) {
    _savedThisFrame = false;
    S().retired.clear();
}

void PlayerProfile::OnApplicationPause(bool paused) {
    if (paused) Save(true);
}

void PlayerProfile::OnApplicationFocus(bool focused) {
    if (!focused) Save(true);
}

bool PlayerProfile::SaveLocalData() {
    PlayerProfile* self = Instance();
    return self && self->Save(true);
}

std::string PlayerProfile::SaveProblem() {
    PlayerProfile* self = Instance();
    return self ? self->_saveProblem : std::string();
}

// Returns true only when this call wrote the file. With oncePerFrame false it ignores an earlier
// save in the same frame, but not the ready check or the block on an unreadable file.
bool PlayerProfile::Save(bool oncePerFrame) {
    if (!IsReady()) return false;
    if (oncePerFrame && _savedThisFrame) return false;
    const std::filesystem::path path = FullPath();
    if (_saveBlocked) {
        _saveProblem = "the unreadable " + path.string() + " is left as it is";
        engine::Log::Error("PlayerProfile: not saved, so that the unreadable " + path.string() +
                           " stays as it is; progress is not being saved");
        return false;
    }
    std::string error;
    if (!ProfileStorage::Save(path, _profile->ToStored(), error)) {
        _saveProblem = error;
        engine::Log::Error("PlayerProfile: the profile could not be saved (" + error +
                           "); progress is not being saved (" + path.string() +
                           " keeps the last saved state)");
        return false;
    }
    // Reached only after a successful write, so a failed attempt leaves the frame unmarked and can
    // be repeated in it.
    _saveProblem.clear();
    Integration::Prefs::Store().Save();
    _savedThisFrame = true;
    return true;
}

void PlayerProfile::LoadLocalData() {
    ProfileStorage::LoadResult loaded = ProfileStorage::Load(FullPath());
    if (loaded.MoveAsideFailed) _saveBlocked = true;
    Replace(loaded.Profile ? PlayerProfileData::FromStored(std::move(*loaded.Profile))
                           : std::make_unique<PlayerProfileData>());
}

void PlayerProfile::ClearProfile() {
    PlayerProfile* self = Instance();
    if (!self) {
        ValidateInstance();
        return;
    }
    // The new record is prepared while the old one is still installed. Its default team name is
    // written before the signals are adopted, so subscribers do not hear that write.
    auto fresh = std::make_unique<PlayerProfileData>();
    fresh->SetOwner(self);
    fresh->InitSyncProperties(false);
    std::vector<Synchronization::SynchronizedProperty*> changed = fresh->AdoptSignalsFrom(*self->_profile);
    self->Replace(std::move(fresh));
    // Written even when a save already happened in this frame: the cleared state must be what a
    // restart finds.
    self->Save(false);
    // Clearing comes before synchronizing with override: reset values are usually smaller, and the
    // keep-the-larger merge could otherwise return the old ones.
    GameSparksSync::ClearData();
    self->_profile->SyncProperties(true);
    Integration::Prefs::Store().DeleteAll();
    Integration::Prefs::Store().Save();
    // Handlers run here, so this comes last: they find the new record installed and the
    // synchronizer and preferences already reset.
    PlayerProfileData::NotifyChanged(changed);
}

int64_t PlayerProfile::GetMaxLevel() {
    PlayerProfileData* d = Data();
    return d ? d->LastMaxLevel : 0;
}

// Only raises the number of levels: asking for 30 when 50 are set up adds nothing. The
// synchronization of all keys runs in either case.
void PlayerProfile::SetLevelCount(int64_t totalLevelCount) {
    PlayerProfileData* d = Data();
    if (!d) return;
    d->InitializeLevelProperties(totalLevelCount, false);
    d->SyncProperties(false);
}

void PlayerProfile::StartLevel(int64_t levelNumber, int64_t, int64_t) {
    AddValue(PlayerProfileUtility::CachedLevelTryCount(levelNumber), 1);
}

void PlayerProfile::CompleteLevel(bool isWon, int64_t levelIndex, int64_t, int64_t totalPointsReceived,
                                  int64_t starsCollected, int64_t levelReward, int64_t,
                                  Integration::TrackingLevelCompletedReason, bool& isGlobalRecord,
                                  bool& isEarlierMaxStars) {
    isGlobalRecord = false;
    isEarlierMaxStars = false;
    PlayerProfileData* d = Data();
    if (!d) return;
    // The two streak keys hold the current run: a win adds 1 to one and sets the other to 0, a
    // loss does the reverse. Setting 0 needs the override, because the merge prefers the larger
    // value.
    if (isWon) {
        AddValue(P::GamesWon, 1);
        AddValue(P::LongestWonStreak, 1);
        SetLongValue(P::LongestLostStreak, 0, true);
    } else {
        SetLongValue(P::LongestWonStreak, 0, true);
        AddValue(P::LongestLostStreak, 1);
    }
    const std::string& starsKey = PlayerProfileUtility::CachedStarsPerLevel(levelIndex);
    const std::string& scoreKey = PlayerProfileUtility::CachedScorePerLevel(levelIndex);
    // A level without its keys would read best values of 0 on every win and pay again each time.
    if (!d->Find<Synchronization::LongSynchronizedProperty>(starsKey) ||
        !d->Find<Synchronization::LongSynchronizedProperty>(scoreKey)) {
        engine::Log::Warning("PlayerProfile: level " + std::to_string(levelIndex) +
                             " has no progress keys; its result changes no totals");
        return;
    }
    // Read before the additions below, which change these values and fire signals.
    const int64_t current = GetLongValue(P::CurrentLevel);
    const int64_t bestStars = GetLongValue(starsKey);
    isEarlierMaxStars = bestStars > 4;
    if (isWon) {
        // Only the improvement counts: with a best of 3 and 5 stars collected, the gain is 2, so
        // the level goes to 5 and the total rises by 2. Collecting 2 gives 0 and changes nothing.
        const int64_t gain = std::max<int64_t>(0, SaturatingAdd(starsCollected, -bestStars));
        if (gain >= 1) {
            AddValue(starsKey, gain);
            AddValue(P::TotalStars, gain);
            StarsIncremented().Fire(gain);
        }
        // Paid for the first win with five stars; from then on the stored best is above 4 and
        // blocks it.
        if (levelReward >= 1 && starsCollected >= 5 && !isEarlierMaxStars)
            AddValue(P::SoftCurrency, levelReward);
        if (levelIndex == current) AddValue(P::CurrentLevel, 1);
    }
    const int64_t bestScore = GetLongValue(scoreKey);
    // A best of 800 and a new score of 1000 give 200, which a win adds to both the level's score
    // and the total, so replays add only what they improve.
    const int64_t scoreGain = std::max<int64_t>(0, SaturatingAdd(totalPointsReceived, -bestScore));
    if (isWon) {
        if (scoreGain >= 1) {
            AddValue(scoreKey, scoreGain);
            isGlobalRecord = true;
        }
        const std::string& weeklyKey = PlayerProfileUtility::CachedScorePerLevelWeekly(levelIndex);
        // The weekly best is compared separately, so a score can raise it without being a new
        // overall best.
        const int64_t weeklyGain =
            std::max<int64_t>(0, SaturatingAdd(totalPointsReceived, -GetLongValue(weeklyKey)));
        if (weeklyGain >= 1) AddValue(weeklyKey, weeklyGain);
        AddValue(P::TotalPoints, scoreGain);
    }
}

int64_t PlayerProfile::GetBestPointResultFor(int64_t level) {
    return GetLongValue(PlayerProfileUtility::CachedScorePerLevel(level));
}

void PlayerProfile::OnPurchaseSucceeded(const std::string& productId) {
    if (productId != NoAdsProductId) return;
    if (GetBoolValue(P::NoAds)) return;
    // The flag also marks the reward as paid, so it is set before the reward is added, and a
    // repeated success ends at the check above. Without settings the reward is 0.
    SetBoolValue(P::NoAds, true, true);
    const RuntimeSettings::MonetizationSettings* m = RuntimeSettings::Settings::MonetizationSettings();
    AddValue(P::SoftCurrency, m ? m->GetLong(RuntimeSettings::SettingsConst::NoAdsReward) : 0);
}

}  // namespace PlayerControl
