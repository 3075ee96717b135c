/*
 * Reconciles long, bool and string profile values with the GameSparksSync buffer of their type.
 * SetValue stores the local value and hands over to GSSync, which merges it with the buffer's
 * value and writes the result back under Key. For a server-only property GSSync copies from the
 * buffer and never writes to it. Signals are created on request, and a change made before that
 * notifies no one.
 */
#include "profile/BoolSynchronizedProperty.h"
#include "profile/LongSynchronizedProperty.h"
#include "profile/StringSynchronizedProperty.h"
#include "services/GameSparksSync.h"

namespace PlayerControl::Synchronization {

using Integration::SparkSync::GameSparksSync;

const char* ToString(PropertyType type) {
    switch (type) {
        case PropertyType::Bool:
            return "bool";
        case PropertyType::Long:
            return "long";
        case PropertyType::String:
            return "string";
    }
    return "unknown";
}

// Long

SignalsFramework::Signal<int64_t>& LongSynchronizedProperty::PropertyChanged() {
    if (!_propertyChanged) _propertyChanged = std::make_shared<SignalsFramework::Signal<int64_t>>();
    return *_propertyChanged;
}

void LongSynchronizedProperty::SetValue(int64_t value, bool overrideValue) {
    if (ServerOnly) return;
    // An unchanged value is skipped only once the buffer is synced; before that it still goes on
    // to be pushed.
    if (!overrideValue && value == _value && GameSparksSync::LongBufferSynced()) return;
    _value = value;
    GSSync(overrideValue);
    Notify();
}

void LongSynchronizedProperty::GSSync(bool overrideValue) {
    if (ServerOnly) {
        const int64_t remote = GameSparksSync::GetLong(Key);
        if (remote != _value) {
            _value = remote;
            Notify();
        }
        return;
    }
    const int64_t old = _value;
    // With 5 here and 8 in the synced buffer, the value rises to 8 and receivers are told; with
    // the override flag, 5 stays and is pushed.
    if (!overrideValue && GameSparksSync::LongBufferSynced()) {
        const int64_t remote = GameSparksSync::GetLong(Key);
        if (remote > _value) _value = remote;
    }
    if (_value != old) Notify();
    // Pushed even when nothing changed here, since the buffer may hold a smaller value or none of
    // ours yet.
    GameSparksSync::SetLong(Key, _value, overrideValue);
}

void LongSynchronizedProperty::SetupKey() {
    GameSparksSync::AddLongKey(Key);
}

// Bool

SignalsFramework::Signal<bool>& BoolSynchronizedProperty::PropertyChanged() {
    if (!_propertyChanged) _propertyChanged = std::make_shared<SignalsFramework::Signal<bool>>();
    return *_propertyChanged;
}

void BoolSynchronizedProperty::SetValue(bool value, bool overrideValue) {
    if (!overrideValue && value == _value && GameSparksSync::BoolBufferSynced()) return;
    const bool old = _value;
    _value = value;
    GSSync(overrideValue);
    if (_value != old) Notify();
}

void BoolSynchronizedProperty::GSSync(bool overrideValue) {
    const bool remote = GameSparksSync::GetBool(Key);
    if (ServerOnly) {
        if (remote != _value) {
            _value = remote;
            Notify();
        }
        return;
    }
    const bool old = _value;
    // A local false and a synced true give true, so once the buffer holds true, only an override
    // can bring it back to false.
    if (!overrideValue && GameSparksSync::BoolBufferSynced()) _value = _value || remote;
    if (_value != old) Notify();
    GameSparksSync::SetBool(Key, _value, overrideValue);
}

void BoolSynchronizedProperty::SetupKey() {
    GameSparksSync::AddBoolKey(Key);
}

// String

SignalsFramework::Signal<std::optional<std::string>>& StringSynchronizedProperty::PropertyChanged() {
    if (!_propertyChanged)
        _propertyChanged = std::make_shared<SignalsFramework::Signal<std::optional<std::string>>>();
    return *_propertyChanged;
}

void StringSynchronizedProperty::SetValue(std::optional<std::string> value, bool overrideValue) {
    if (!overrideValue && value == _value && GameSparksSync::StringBufferSynced()) return;
    const std::optional<std::string> old = _value;
    // Set before GSSync, which reads the member to decide whether the local string survives. A
    // later plain write clears an override still waiting.
    OverrideValue = overrideValue;
    _value = std::move(value);
    GSSync(overrideValue);
    if (_value != old) Notify();
}

void StringSynchronizedProperty::GSSync(bool overrideValue) {
    std::optional<std::string> remote = GameSparksSync::GetString(Key);
    if (ServerOnly) {
        if (remote != _value) {
            _value = std::move(remote);
            Notify();
        }
        return;
    }
    const bool synced = GameSparksSync::StringBufferSynced();
    // Tests the member, not the parameter, because an override may have been written before the
    // buffer was synced. If "B" was set that way and the buffer syncs with "A", a later
    // GSSync(false) still keeps "B".
    if (synced && !OverrideValue && remote != _value) {
        _value = std::move(remote);
        Notify();
    }
    GameSparksSync::SetString(Key, _value, overrideValue);
    // The override holds for one synced pass; from the next one on, a differing buffer value
    // replaces the local string. While unsynced, the flag stays.
    if (synced) OverrideValue = false;
}

void StringSynchronizedProperty::SetupKey() {
    GameSparksSync::AddStringKey(Key);
}

}  // namespace PlayerControl::Synchronization
