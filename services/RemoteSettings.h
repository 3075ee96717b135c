#pragma once
// The platform's remote-settings service: values by key with the caller's default, and a signal
// when new values arrive. Remote values are outside input; a value of another type than asked
// reads as the default.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "framework/Signal.h"

namespace RuntimeSettings {

class IRemoteSettingsService {
public:
    virtual ~IRemoteSettingsService() = default;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
    virtual int64_t GetLong(const std::string& key, int64_t defaultValue) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    SignalsFramework::Signal<>& Updated() { return _updated; }

private:
    SignalsFramework::Signal<> _updated;
};

// No remote service: every default stands.
class NullRemoteSettingsService final : public IRemoteSettingsService {
public:
    float GetFloat(const std::string&, float d) override { return d; }
    bool GetBool(const std::string&, bool d) override { return d; }
    int32_t GetInt(const std::string&, int32_t d) override { return d; }
    int64_t GetLong(const std::string&, int64_t d) override { return d; }
    std::string GetString(const std::string&, const std::string& d) override { return d; }
};

// Values set by tests and tools.
class FakeRemoteSettingsService final : public IRemoteSettingsService {
public:
    using Value = std::variant<float, bool, int32_t, int64_t, std::string>;
    void Set(const std::string& key, Value value) { _values[key] = std::move(value); }
    void Clear() { _values.clear(); }

    float GetFloat(const std::string& key, float d) override { return Get(key, d); }
    bool GetBool(const std::string& key, bool d) override { return Get(key, d); }
    int32_t GetInt(const std::string& key, int32_t d) override { return Get(key, d); }
    int64_t GetLong(const std::string& key, int64_t d) override { return Get(key, d); }
    std::string GetString(const std::string& key, const std::string& d) override { return Get(key, d); }

private:
    template <class T>
    T Get(const std::string& key, T d) const {
        auto it = _values.find(key);
        if (it == _values.end()) return d;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : d;
    }
    std::map<std::string, Value> _values;
};

// The service of the current runtime (the null one until one is installed).
class RemoteSettings {
public:
    static IRemoteSettingsService& Service();
    static void Use(std::shared_ptr<IRemoteSettingsService> service);
    struct State;
};

}  // namespace RuntimeSettings
