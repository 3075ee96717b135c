/*
 * Holds one bool key of the profile with its value and an optional change signal, in the form that
 * the record's typed lookups and synchronization loops expect.
 */
#pragma once
#include <memory>

#include "framework/Signal.h"
#include "profile/SynchronizedProperty.h"

namespace PlayerControl::Synchronization {

class BoolSynchronizedProperty final : public SynchronizedProperty {
public:
    using ValueType = bool;
    static constexpr PropertyType Kind = PropertyType::Bool;

    BoolSynchronizedProperty(std::string key, bool serverOnly, bool value = false)
        : SynchronizedProperty(std::move(key), serverOnly), _value(value) {}

    SignalsFramework::Signal<bool>& PropertyChanged();
    bool Value() const { return _value; }
    // Stores the value only: no signal fires and the synchronizer is not told.
    void SetRawValue(bool value) { _value = value; }

    // Fires PropertyChanged only when the value changed.
    void SetValue(bool value, bool overrideValue);
    void GSSync(bool overrideValue) override;
    void SetupKey() override;
    PropertyType Type() const override { return Kind; }
    bool HasSignal() const override { return _propertyChanged != nullptr; }

    std::shared_ptr<SignalsFramework::Signal<bool>> SharedSignal() const { return _propertyChanged; }
    // Both properties then share one signal object, so subscribers of the replaced property hear
    // this one too.
    void AdoptSignal(std::shared_ptr<SignalsFramework::Signal<bool>> signal) {
        _propertyChanged = std::move(signal);
    }

private:
    // Without a signal object there is no subscriber to tell.
    void Notify() {
        if (_propertyChanged) _propertyChanged->Fire(_value);
    }

    std::shared_ptr<SignalsFramework::Signal<bool>> _propertyChanged;
    bool _value = false;
};

}  // namespace PlayerControl::Synchronization
