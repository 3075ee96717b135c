#pragma once
#include <cstdint>
#include <memory>

#include "framework/Signal.h"
#include "profile/SynchronizedProperty.h"

namespace PlayerControl::Synchronization {

class LongSynchronizedProperty final : public SynchronizedProperty {
public:
    using ValueType = int64_t;
    static constexpr PropertyType Kind = PropertyType::Long;

    LongSynchronizedProperty(std::string key, bool serverOnly, int64_t value = 0)
        : SynchronizedProperty(std::move(key), serverOnly), _value(value) {}

    SignalsFramework::Signal<int64_t>& PropertyChanged();
    int64_t Value() const { return _value; }
    // The plain setter: stores without any synchronization or signal.
    void SetRawValue(int64_t value) { _value = value; }

    // A local write; ignored for server-only keys. Fires PropertyChanged on every write that is not
    // skipped, also when the value stays the same.
    void SetValue(int64_t value, bool overrideValue);
    void GSSync(bool overrideValue) override;
    void SetupKey() override;
    PropertyType Type() const override { return Kind; }
    bool HasSignal() const override { return _propertyChanged != nullptr; }

    // The signal object, shared so that it can move to the property that replaces this one.
    std::shared_ptr<SignalsFramework::Signal<int64_t>> SharedSignal() const { return _propertyChanged; }
    void AdoptSignal(std::shared_ptr<SignalsFramework::Signal<int64_t>> signal) {
        _propertyChanged = std::move(signal);
    }

private:
    void Notify() {
        if (_propertyChanged) _propertyChanged->Fire(_value);
    }

    std::shared_ptr<SignalsFramework::Signal<int64_t>> _propertyChanged;
    int64_t _value = 0;
};

}  // namespace PlayerControl::Synchronization
