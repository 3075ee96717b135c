/*
 * Supplies device ids, the data path and the UTC offset. Both ids are resolved on first use: the
 * Android source is asked first, then the installation's own id is read or made, and the result is
 * cached in the runtime's state.
 */
#include "services/DeviceInfo.h"

#include <ctime>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "services/Prefs.h"

namespace Integration {

// The two ids have separate caches, so each is resolved, and may log its warning, once.
struct DeviceInfo::State {
    std::function<std::optional<std::string>()> androidId;
    std::optional<std::string> deviceId, vendorDeviceId;
};

namespace {
DeviceInfo::State& S() {
    return engine::Runtime::Current().State<DeviceInfo::State>();
}

// The platform's unique device identifier here: random, made once, kept with the preferences.
std::string InstallId() {
    engine::IPreferencesStore& prefs = Prefs::Store();
    std::string id = prefs.GetString(DeviceInfo::InstallIdPrefKey, "");
    // An empty stored id counts as missing and is replaced.
    if (!id.empty()) return id;
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    // 32 hexadecimal digits of 4 bits each make a 128-bit id.
    for (int i = 0; i < 32; ++i)
        id += hex[rd() % 16];
    prefs.SetString(DeviceInfo::InstallIdPrefKey, id);
    return id;
}

// Returns a reference into the cache, valid until SetAndroidIdSource resets it. An empty Android
// id is treated like none.
const std::string& Resolve(std::optional<std::string>& cache) {
    if (cache) return *cache;
    std::optional<std::string> android = DeviceInfo::GetAndroidDeviceId();
    if (android && !android->empty()) {
        cache = *android;
    } else {
        cache = InstallId();
        // The identifier itself stays out of the log: it follows the player.
        engine::Log::Warning("DeviceInfo: no Android id; using the installation's own id");
    }
    return *cache;
}
}  // namespace

std::optional<std::string> DeviceInfo::GetAndroidDeviceId() {
    State& s = S();
    if (!s.androidId) return std::nullopt;
    return s.androidId();
}

bool DeviceInfo::GetAdvertisingIdentifier(std::string& advertisingId) {
    advertisingId.clear();
    return false;
}

const std::string& DeviceInfo::GetDeviceId() {
    return Resolve(S().deviceId);
}

const std::string& DeviceInfo::GetVendorDeviceId() {
    return Resolve(S().vendorDeviceId);
}

std::string DeviceInfo::GetPersistentDataPath() {
    return engine::FileSystem::PersistentDataPath().string();
}

std::string DeviceInfo::GetCurrentTimeZone() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset includes daylight saving when it applies now; five and a half hours ahead gives
    // "19800".
    return std::to_string(static_cast<long>(local.tm_gmtoff));
}

void DeviceInfo::SetAndroidIdSource(std::function<std::optional<std::string>()> source) {
    State& s = S();
    s.androidId = std::move(source);
    // Dropping both cached ids makes the next call ask the new source.
    s.deviceId.reset();
    s.vendorDeviceId.reset();
}

}  // namespace Integration
