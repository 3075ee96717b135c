#pragma once
// One named, typed profile value that mirrors itself into the synchronizer's buffer of its type.
// Before the synchronizer reports that buffer as synced the local value always wins; after that,
// integers keep the larger value, bools keep true and strings take the backend's value unless the
// local one was written with the override flag. Server-only values come from the backend alone.
#include <memory>
#include <string>

namespace PlayerControl::Synchronization {

enum class PropertyType { Bool, Long, String };

class SynchronizedProperty {
public:
    SynchronizedProperty(std::string key, bool serverOnly) : Key(std::move(key)), ServerOnly(serverOnly) {}
    virtual ~SynchronizedProperty() = default;
    SynchronizedProperty(const SynchronizedProperty&) = delete;
    SynchronizedProperty& operator=(const SynchronizedProperty&) = delete;

    std::string Key;
    bool ServerOnly = false;

    // Reconciles with the buffer and pushes the result into it.
    virtual void GSSync(bool overrideValue) = 0;
    // Registers Key in the buffer of this type with a default entry.
    virtual void SetupKey() = 0;

    virtual PropertyType Type() const = 0;
    // Whether anyone asked for the change signal (it is made on first use).
    virtual bool HasSignal() const = 0;
};

const char* ToString(PropertyType type);

}  // namespace PlayerControl::Synchronization
