#pragma once
// The player's record: a table of named, typed values (the synchronized properties) in insertion
// order, plus four plain fields. The profile owns one and replaces it whole on load and on clear.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Signal.h"
#include "framework/Subscription.h"
#include "profile/BoolSynchronizedProperty.h"
#include "profile/LongSynchronizedProperty.h"
#include "profile/ProfileFile.h"
#include "profile/StringSynchronizedProperty.h"

namespace engine {
class Component;
}

namespace PlayerControl {

class PlayerProfileData {
public:
    static constexpr const char* DefaultPlayerName = "Player";
    static constexpr const char* LevelTryCount = "ltc_";
    static constexpr const char* LevelScoreCount = "lsc_";
    static constexpr const char* LevelScoreCountWeekly = "lscw_";
    static constexpr const char* StarsPerLevel = "spl_";
    static constexpr const char* AchievementSteps = "astep_";
    // The level count never drops below this after initialization.
    static constexpr int64_t MinLevelCount = 100;
    // Four keys per level: a level count from outside (a file, a configuration) beyond this would
    // stall the start and could no longer be stored.
    static constexpr int64_t MaxLevelCount = 10000;

    PlayerProfileData() = default;
    ~PlayerProfileData();
    PlayerProfileData(const PlayerProfileData&) = delete;
    PlayerProfileData& operator=(const PlayerProfileData&) = delete;

    // The kept fields.
    bool vibrationEnabled = true;
    int32_t levelCurrent = 0;
    int32_t levelCoun = 1;
    int64_t LastMaxLevel = 100;
    bool _subscribedToSync = false;

    // The table, in insertion order.
    const std::vector<std::unique_ptr<Synchronization::SynchronizedProperty>>& SyncProps() const {
        return _syncProps;
    }
    size_t KeyCount() const { return _syncProps.size(); }
    Synchronization::SynchronizedProperty* FindAny(const std::string& key) const;
    // The property of that type, or null when the key is absent or of another type.
    template <class P>
    P* Find(const std::string& key) const {
        auto* p = FindAny(key);
        return (p && p->Type() == P::Kind) ? static_cast<P*>(p) : nullptr;
    }

    // A missing key reads as 0, false or no string; a write to it changes nothing.
    int64_t GetLongValue(const std::string& key) const;
    void SetLongValue(const std::string& key, int64_t value, bool overrideValue);
    bool GetBoolValue(const std::string& key) const;
    void SetBoolValue(const std::string& key, bool value, bool overrideValue);
    std::optional<std::string> GetStringValue(const std::string& key) const;
    void SetStringValue(const std::string& key, std::optional<std::string> value, bool overrideValue);
    // Null for a missing key or one of another type.
    SignalsFramework::Signal<int64_t>* GetLongPropChangedSignal(const std::string& key);
    SignalsFramework::Signal<bool>* GetBoolPropChangedSignal(const std::string& key);
    SignalsFramework::Signal<std::optional<std::string>>* GetStringPropChangedSignal(const std::string& key);

    // Creates every key, starts the synchronizer, and (with doFullSync) registers the keys with it.
    void InitSyncProperties(bool doFullSync);
    // Adds the key with default values, or sets only the server-only flag of an existing one. A
    // stored key of another type is replaced by a fresh one of this type, with a warning.
    template <class P>
    P* InitProp(const std::string& key, bool serverOnly);
    void InitializeLevelProperties(int64_t totalLevelCount, bool initializeAnyway);
    void InitializeAchievementProperties();
    void SyncProperties(bool overrideValues);
    void PushKeys();
    void DoFullSync(bool overrideCloud) { SyncProperties(overrideCloud); }
    // Sets the current value plus the amount (saturating at the int64 limits).
    static void IncreaseLong(Synchronization::LongSynchronizedProperty& property, int64_t value,
                             bool overrideValue);

    // Takes over the change signals of `old` for keys of the same type, so that subscribers keep
    // hearing about those keys. Returns the properties whose value differs from the old one.
    std::vector<Synchronization::SynchronizedProperty*> AdoptSignalsFrom(PlayerProfileData& old);
    // Fires the change signal of each property with its current value.
    static void NotifyChanged(const std::vector<Synchronization::SynchronizedProperty*>& properties);

    ProfileFile::StoredProfile ToStored() const;
    // A record from a decoded file; `LastMaxLevel` is bounded here (with a warning).
    static std::unique_ptr<PlayerProfileData> FromStored(ProfileFile::StoredProfile stored);

    // The component that the record's subscriptions are tied to (the profile).
    void SetOwner(engine::Component* owner) { _owner = owner; }
    // Ends the record's subscriptions to the synchronizer (a replaced record must not answer).
    void StopListening();

private:
    void DoSync(std::vector<std::string>* propBuffer);
    void Add(std::unique_ptr<Synchronization::SynchronizedProperty> property);

    std::vector<std::unique_ptr<Synchronization::SynchronizedProperty>> _syncProps;
    std::unordered_map<std::string, size_t> _index;
    std::vector<SignalsFramework::ScopedSubscription> _syncSubscriptions;
    engine::Component* _owner = nullptr;
};

}  // namespace PlayerControl
