/*
 * Keeps the player's keyed values in one list with an index from key to position, and passes
 * reads, writes, signals and synchronization on to the typed property found there. A record is
 * built from a stored file or starts empty; InitSyncProperties must then run to add the missing
 * keys, because a write to an unknown key is dropped. Answers of the synchronizer come back as
 * lists of key names and go through DoSync. When a record is replaced, the new one adopts the old
 * one's signals, and the changes are announced afterwards.
 */
#include "profile/PlayerProfileData.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "profile/AchievementReporter.h"
#include "profile/PlayerProfileUtility.h"
#include "services/GameSparksSync.h"
#include "services/PropConst.h"

namespace PlayerControl {

using namespace Synchronization;
using Integration::SparkSync::GameSparksSync;
using P = RuntimeSettings::PropConst;

namespace {

// The cast at the end is valid only because Type() was compared with Kind first. A missing key
// gives null silently; a key of another type gives null and an error in the log.
template <class Prop>
Prop* Typed(const PlayerProfileData& data, const std::string& key) {
    SynchronizedProperty* p = data.FindAny(key);
    if (!p) return nullptr;
    if (p->Type() != Prop::Kind) {
        engine::Log::Error(std::string("PlayerProfile: \"") + key + "\" is a " + ToString(p->Type()) +
                           " key, not " + ToString(Prop::Kind));
        return nullptr;
    }
    return static_cast<Prop*>(p);
}

void MissingKeyWrite(const std::string& key) {
    engine::Log::Warning("PlayerProfile: there is no key \"" + key + "\"; the write is dropped");
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace

PlayerProfileData::~PlayerProfileData() {
    StopListening();
}

// The handlers capture this record, so their subscriptions must end before it is destroyed.
// _subscribedToSync stays true, so a stopped record does not subscribe again.
void PlayerProfileData::StopListening() {
    _syncSubscriptions.clear();
}

SynchronizedProperty* PlayerProfileData::FindAny(const std::string& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : _syncProps[it->second].get();
}

// The index entry is the position the property is about to get: with 3 in the list, the new one is
// at 3. emplace keeps an existing entry, so of two stored properties with the same key the first
// answers lookups.
void PlayerProfileData::Add(std::unique_ptr<SynchronizedProperty> property) {
    _index.emplace(property->Key, _syncProps.size());
    _syncProps.push_back(std::move(property));
}

int64_t PlayerProfileData::GetLongValue(const std::string& key) const {
    auto* p = Typed<LongSynchronizedProperty>(*this, key);
    return p ? p->Value() : 0;
}

// A key of another type was already logged by Typed; only a key that is absent altogether gets the
// dropped-write warning.
void PlayerProfileData::SetLongValue(const std::string& key, int64_t value, bool overrideValue) {
    if (auto* p = Typed<LongSynchronizedProperty>(*this, key))
        p->SetValue(value, overrideValue);
    else if (!FindAny(key))
        MissingKeyWrite(key);
}

bool PlayerProfileData::GetBoolValue(const std::string& key) const {
    auto* p = Typed<BoolSynchronizedProperty>(*this, key);
    return p ? p->Value() : false;
}

void PlayerProfileData::SetBoolValue(const std::string& key, bool value, bool overrideValue) {
    if (auto* p = Typed<BoolSynchronizedProperty>(*this, key))
        p->SetValue(value, overrideValue);
    else if (!FindAny(key))
        MissingKeyWrite(key);
}

std::optional<std::string> PlayerProfileData::GetStringValue(const std::string& key) const {
    auto* p = Typed<StringSynchronizedProperty>(*this, key);
    return p ? p->Value() : std::nullopt;
}

void PlayerProfileData::SetStringValue(const std::string& key, std::optional<std::string> value,
                                       bool overrideValue) {
    if (auto* p = Typed<StringSynchronizedProperty>(*this, key))
        p->SetValue(std::move(value), overrideValue);
    else if (!FindAny(key))
        MissingKeyWrite(key);
}

SignalsFramework::Signal<int64_t>* PlayerProfileData::GetLongPropChangedSignal(const std::string& key) {
    auto* p = Typed<LongSynchronizedProperty>(*this, key);
    return p ? &p->PropertyChanged() : nullptr;
}
SignalsFramework::Signal<bool>* PlayerProfileData::GetBoolPropChangedSignal(const std::string& key) {
    auto* p = Typed<BoolSynchronizedProperty>(*this, key);
    return p ? &p->PropertyChanged() : nullptr;
}
SignalsFramework::Signal<std::optional<std::string>>* PlayerProfileData::GetStringPropChangedSignal(
    const std::string& key) {
    auto* p = Typed<StringSynchronizedProperty>(*this, key);
    return p ? &p->PropertyChanged() : nullptr;
}

// Makes sure the key exists with this type and returns it, still owned by the record. A new key
// starts with the default value; an existing one of the right type keeps its value. Later
// additions do not invalidate the pointer, since the list holds pointers to the properties, but
// replacing a property of the wrong type destroys the old object.
template <class Prop>
Prop* PlayerProfileData::InitProp(const std::string& key, bool serverOnly) {
    auto it = _index.find(key);
    if (it == _index.end()) {
        auto p = std::make_unique<Prop>(key, serverOnly);
        Prop* raw = p.get();
        Add(std::move(p));
        return raw;
    }
    auto& slot = _syncProps[it->second];
    if (slot->Type() != Prop::Kind) {
        // Outside input: a stored key of the wrong type would break every later use of it.
        engine::Log::Warning(std::string("PlayerProfile: the stored key \"") + key + "\" is a " +
                             ToString(slot->Type()) + " key; it is replaced by a new " +
                             ToString(Prop::Kind) + " key with the default value");
        // Replaced in place, so the position in the index stays right.
        slot = std::make_unique<Prop>(key, serverOnly);
        return static_cast<Prop*>(slot.get());
    }
    // The flag given in code wins over the stored one; the value is left alone.
    slot->ServerOnly = serverOnly;
    return static_cast<Prop*>(slot.get());
}

// The template's body is visible only in this file, so the three types that other files may ask
// for are instantiated here.
template LongSynchronizedProperty* PlayerProfileData::InitProp<LongSynchronizedProperty>(const std::string&,
                                                                                         bool);
template BoolSynchronizedProperty* PlayerProfileData::InitProp<BoolSynchronizedProperty>(const std::string&,
                                                                                         bool);
template StringSynchronizedProperty* PlayerProfileData::InitProp<StringSynchronizedProperty>(
    const std::string&, bool);

void PlayerProfileData::InitSyncProperties(bool doFullSync) {
    // Raises a stored count that is too small; FromStored limits it only from above.
    if (LastMaxLevel < MinLevelCount) LastMaxLevel = MinLevelCount;
    // initializeAnyway is needed because the count passed is LastMaxLevel itself, which would
    // otherwise end the call at once.
    InitializeLevelProperties(LastMaxLevel, /*initializeAnyway=*/true);
    InitializeAchievementProperties();

    InitProp<LongSynchronizedProperty>(P::SoftCurrency, false);
    InitProp<LongSynchronizedProperty>(P::TotalPoints, false);
    // The true marks a server-only key: a local SetValue on such a long key is ignored.
    InitProp<LongSynchronizedProperty>(P::TotalPointsWeekly, true);
    InitProp<LongSynchronizedProperty>(P::TotalStars, false);
    InitProp<LongSynchronizedProperty>(P::CurrentLevel, false);
    InitProp<LongSynchronizedProperty>(P::BirthdayTimestamp, false);
    InitProp<BoolSynchronizedProperty>(P::FBLinked, false);
    InitProp<StringSynchronizedProperty>(P::TeamName, false);
    InitProp<BoolSynchronizedProperty>(P::MuteSound, false);
    InitProp<LongSynchronizedProperty>(P::CurrentWeek, true);
    InitProp<LongSynchronizedProperty>(P::LastWeeklyPosition, false);
    InitProp<BoolSynchronizedProperty>(P::TutorialCompleted, false);
    InitProp<BoolSynchronizedProperty>(P::Gender, false);
    InitProp<BoolSynchronizedProperty>(P::IsTestUser, false);
    InitProp<BoolSynchronizedProperty>(P::IsFraudUser, false);
    InitProp<LongSynchronizedProperty>(P::GamesCount, false);
    InitProp<LongSynchronizedProperty>(P::GamesWon, false);
    InitProp<LongSynchronizedProperty>(P::LongestWonStreak, false);
    InitProp<LongSynchronizedProperty>(P::LongestLostStreak, false);
    InitProp<BoolSynchronizedProperty>(P::NoAds, false);
    InitProp<StringSynchronizedProperty>(P::DeepLink, false);
    InitProp<BoolSynchronizedProperty>(P::FirstPaymentPerformed, false);

    // The synchronizer starts before the first write below, so that the write reaches its buffer
    // instead of being emptied by its start.
    GameSparksSync::Init();
    const std::optional<std::string> team = GetStringValue(P::TeamName);
    if (!team || team->empty()) SetStringValue(P::TeamName, std::string(DefaultPlayerName), true);
    // Runs after the default name is set, so that the name is among the keys pushed. ClearProfile
    // passes false and synchronizes the new record itself later.
    if (doFullSync) PushKeys();

    if (!_subscribedToSync) {
        // Tied to this record as well as to the profile: a replaced record stops listening.
        for (auto* signal : {&GameSparksSync::StringResponseSuccess(), &GameSparksSync::BoolResponseSuccess(),
                             &GameSparksSync::LongResponseSuccess()}) {
            SignalsFramework::Subscription s =
                signal->Subscribe([this](std::vector<std::string>* const& keys) { DoSync(keys); });
            if (_owner) s.AddTo(_owner);
            _syncSubscriptions.push_back(std::move(s));
        }
        _subscribedToSync = true;
    }
}

void PlayerProfileData::InitializeLevelProperties(int64_t totalLevelCount, bool initializeAnyway) {
    if (totalLevelCount > MaxLevelCount) {
        engine::Log::Warning("PlayerProfile: " + std::to_string(totalLevelCount) +
                             " levels asked for; keys are kept for " + std::to_string(MaxLevelCount));
        totalLevelCount = MaxLevelCount;
    }
    if (!initializeAnyway && LastMaxLevel >= totalLevelCount) return;
    _syncProps.reserve(_syncProps.size() + static_cast<size_t>(std::max<int64_t>(0, totalLevelCount)) * 4);
    // Levels count from 0, with four keys each: a count of 3 covers levels 0, 1 and 2 with 12
    // keys. Keys that already exist go through InitProp again and keep their values, so raising 50
    // to 80 adds only levels 50 to 79.
    for (int64_t n = 0; n < totalLevelCount; ++n) {
        InitProp<LongSynchronizedProperty>(PlayerProfileUtility::CachedLevelTryCount(n), false);
        InitProp<LongSynchronizedProperty>(PlayerProfileUtility::CachedScorePerLevel(n), false);
        InitProp<LongSynchronizedProperty>(PlayerProfileUtility::CachedScorePerLevelWeekly(n), true);
        InitProp<LongSynchronizedProperty>(PlayerProfileUtility::CachedStarsPerLevel(n), false);
    }
    LastMaxLevel = totalLevelCount;
}

// The step keys come from the mapping in use at this moment, so the reporter's table has to be set
// before the profile creates its keys.
void PlayerProfileData::InitializeAchievementProperties() {
    InitProp<BoolSynchronizedProperty>(P::ExtraChanceUsed, false);
    InitProp<BoolSynchronizedProperty>(P::ExtraTimeUsed, false);
    InitProp<BoolSynchronizedProperty>(P::InvestmentUsed, false);
    for (const Achievements::AchievementMap& m :
         Achievements::AchievementReporter::Mapping().IncrementalAchivements)
        InitProp<LongSynchronizedProperty>(PlayerProfileUtility::CachedAchievementSteps(m.Id), false);
}

void PlayerProfileData::SyncProperties(bool overrideValues) {
    // A handler may write other keys, but keys are only added here, never during a sync.
    for (size_t i = 0; i < _syncProps.size(); ++i)
        _syncProps[i]->GSSync(overrideValues);
}

void PlayerProfileData::PushKeys() {
    for (auto& p : _syncProps)
        p->SetupKey();
}

// Stops at the int64_t limits but, unlike PlayerProfile::AddValue, has no lower limit of 0: 5 with
// -8 added gives -3.
void PlayerProfileData::IncreaseLong(LongSynchronizedProperty& property, int64_t value, bool overrideValue) {
    property.SetValue(SaturatingAdd(property.Value(), value), overrideValue);
}

// The buffer comes from the synchronizer's signal and is emptied here once its keys are handled.
// Keys this record does not have are skipped and cleared with the rest. The values are
// synchronized without override.
void PlayerProfileData::DoSync(std::vector<std::string>* propBuffer) {
    if (!propBuffer) return;
    for (const std::string& key : *propBuffer) {
        if (SynchronizedProperty* p = FindAny(key)) p->GSSync(false);
    }
    propBuffer->clear();
}

// Called on a new record before it is installed. It takes over signal objects without firing them
// and returns the properties whose value differs, so that the caller can announce them once
// everything else is in place. For example, a balance of 120 that is now 0 is returned; one that
// was 0 already only gets its signal.
std::vector<SynchronizedProperty*> PlayerProfileData::AdoptSignalsFrom(PlayerProfileData& old) {
    std::vector<SynchronizedProperty*> changed;
    for (auto& p : _syncProps) {
        SynchronizedProperty* o = old.FindAny(p->Key);
        // A key without a signal object has no subscribers to carry over. The type must match too,
        // since the casts below apply one type to both properties.
        if (!o || o->Type() != p->Type() || !o->HasSignal()) continue;
        bool differs = false;
        switch (p->Type()) {
            case PropertyType::Long: {
                auto* from = static_cast<LongSynchronizedProperty*>(o);
                auto* to = static_cast<LongSynchronizedProperty*>(p.get());
                to->AdoptSignal(from->SharedSignal());
                differs = from->Value() != to->Value();
                break;
            }
            case PropertyType::Bool: {
                auto* from = static_cast<BoolSynchronizedProperty*>(o);
                auto* to = static_cast<BoolSynchronizedProperty*>(p.get());
                to->AdoptSignal(from->SharedSignal());
                differs = from->Value() != to->Value();
                break;
            }
            case PropertyType::String: {
                auto* from = static_cast<StringSynchronizedProperty*>(o);
                auto* to = static_cast<StringSynchronizedProperty*>(p.get());
                to->AdoptSignal(from->SharedSignal());
                differs = from->Value() != to->Value();
                break;
            }
        }
        if (differs) changed.push_back(p.get());
    }
    return changed;
}

// Each value is read at the moment its signal fires, so a key changed by an earlier handler is
// reported with its current value. The properties must stay alive throughout, even if a handler
// replaces the record; PlayerProfile keeps replaced records until its next update.
void PlayerProfileData::NotifyChanged(const std::vector<SynchronizedProperty*>& properties) {
    for (SynchronizedProperty* p : properties) {
        switch (p->Type()) {
            case PropertyType::Long: {
                auto* l = static_cast<LongSynchronizedProperty*>(p);
                l->PropertyChanged().Fire(l->Value());
                break;
            }
            case PropertyType::Bool: {
                auto* b = static_cast<BoolSynchronizedProperty*>(p);
                b->PropertyChanged().Fire(b->Value());
                break;
            }
            case PropertyType::String: {
                auto* s = static_cast<StringSynchronizedProperty*>(p);
                s->PropertyChanged().Fire(s->Value());
                break;
            }
        }
    }
}

ProfileFile::StoredProfile PlayerProfileData::ToStored() const {
    ProfileFile::StoredProfile s;
    s.vibrationEnabled = vibrationEnabled;
    s.levelCurrent = levelCurrent;
    s.levelCoun = levelCoun;
    s.LastMaxLevel = LastMaxLevel;
    auto& list = s.syncProps.emplace();
    list.resize(_syncProps.size());
    for (size_t i = 0; i < _syncProps.size(); ++i) {
        const SynchronizedProperty& p = *_syncProps[i];
        ProfileFile::StoredProperty& out = list[i];
        out.Type = p.Type();
        out.Key = p.Key;
        out.ServerOnly = p.ServerOnly;
        // Only the value field that belongs to the type is filled; the others keep their defaults.
        // The override mark is saved for strings alone.
        switch (p.Type()) {
            case PropertyType::Bool:
                out.BoolValue = static_cast<const BoolSynchronizedProperty&>(p).Value();
                break;
            case PropertyType::Long:
                out.LongValue = static_cast<const LongSynchronizedProperty&>(p).Value();
                break;
            case PropertyType::String: {
                const auto& sp = static_cast<const StringSynchronizedProperty&>(p);
                out.StringValue = sp.Value();
                out.OverrideValue = sp.OverrideValue;
                break;
            }
        }
    }
    return s;
}

// Takes the stored data apart by moving its strings. The result is not ready for use: it has no
// owner, no subscriptions and only the keys from the file until SetOwner and InitSyncProperties
// have run.
std::unique_ptr<PlayerProfileData> PlayerProfileData::FromStored(ProfileFile::StoredProfile stored) {
    auto data = std::make_unique<PlayerProfileData>();
    data->vibrationEnabled = stored.vibrationEnabled;
    data->levelCurrent = stored.levelCurrent;
    data->levelCoun = stored.levelCoun;
    data->LastMaxLevel = stored.LastMaxLevel;
    // Bounds the number of level keys that InitSyncProperties will create, whatever count the file
    // holds.
    if (data->LastMaxLevel > MaxLevelCount) {
        engine::Log::Warning("PlayerProfile: the stored level count " + std::to_string(stored.LastMaxLevel) +
                             " is out of range; using " + std::to_string(MaxLevelCount));
        data->LastMaxLevel = MaxLevelCount;
    }
    if (stored.syncProps) {
        data->_syncProps.reserve(stored.syncProps->size() + 64);
        data->_index.reserve(stored.syncProps->size() + 64);
        // Values go in through the constructors, not SetValue, so loading fires no signals and
        // server-only keys get their values too.
        for (ProfileFile::StoredProperty& s : *stored.syncProps) {
            switch (s.Type) {
                case PropertyType::Bool:
                    data->Add(std::make_unique<BoolSynchronizedProperty>(std::move(s.Key), s.ServerOnly,
                                                                         s.BoolValue));
                    break;
                case PropertyType::Long:
                    data->Add(std::make_unique<LongSynchronizedProperty>(std::move(s.Key), s.ServerOnly,
                                                                         s.LongValue));
                    break;
                case PropertyType::String:
                    data->Add(std::make_unique<StringSynchronizedProperty>(
                        std::move(s.Key), s.ServerOnly, std::move(s.StringValue), s.OverrideValue));
                    break;
            }
        }
    }
    return data;
}

}  // namespace PlayerControl
