#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/Signal.h"
#include "profile/SynchronizedProperty.h"

namespace PlayerControl::Synchronization {

// No string and the empty string are different values.
class StringSynchronizedProperty final : public SynchronizedProperty {
public:
    using ValueType = std::optional<std::string>;
    static constexpr PropertyType Kind = PropertyType::String;

    StringSynchronizedProperty(std::string key, bool serverOnly,
                               std::optional<std::string> value = std::nullopt, bool overrideValue = false)
        : SynchronizedProperty(std::move(key), serverOnly),
          _value(std::move(value)),
          OverrideValue(overrideValue) {}

    // Carries the value; a receiver sees no string as an empty optional.
    SignalsFramework::Signal<std::optional<std::string>>& PropertyChanged();
    const std::optional<std::string>& Value() const { return _value; }
    void SetRawValue(std::optional<std::string> value) { _value = std::move(value); }

    // Fires PropertyChanged only when the value changed.
    void SetValue(std::optional<std::string> value, bool overrideValue);
    void GSSync(bool overrideValue) override;
    void SetupKey() override;
    PropertyType Type() const override { return Kind; }
    bool HasSignal() const override { return _propertyChanged != nullptr; }

    std::shared_ptr<SignalsFramework::Signal<std::optional<std::string>>> SharedSignal() const {
        return _propertyChanged;
    }
    void AdoptSignal(std::shared_ptr<SignalsFramework::Signal<std::optional<std::string>>> signal) {
        _propertyChanged = std::move(signal);
    }

private:
    void Notify() {
        if (_propertyChanged) _propertyChanged->Fire(_value);
    }

    std::shared_ptr<SignalsFramework::Signal<std::optional<std::string>>> _propertyChanged;
    std::optional<std::string> _value;

public:
    // The last local write carried the override flag and has not been reconciled against a synced
    // buffer yet.
    bool OverrideValue = false;
};

}  // namespace PlayerControl::Synchronization
