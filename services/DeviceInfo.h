#pragma once
// Device identifiers and the time zone. A desktop has no Android id and no advertising id: the
// device id falls back to an id made once for this installation and kept in the preferences.
#include <functional>
#include <optional>
#include <string>

namespace Integration {

class DeviceInfo {
public:
    static constexpr const char* InstallIdPrefKey = "installId";

    // The Android secure setting "android_id"; none on this platform unless a source is set.
    static std::optional<std::string> GetAndroidDeviceId();
    // Sets advertisingId and returns the limit-ad-tracking flag; false (and empty) when unknown.
    static bool GetAdvertisingIdentifier(std::string& advertisingId);
    static const std::string& GetDeviceId();
    static const std::string& GetVendorDeviceId();
    static std::string GetPersistentDataPath();
    // The local offset from UTC now, in seconds, as plain decimal text ("3600", "-18000").
    static std::string GetCurrentTimeZone();
    static int GetCurrentPlatform() { return 2; }

    // Tests and platform layers: where the Android id comes from (null: none).
    static void SetAndroidIdSource(std::function<std::optional<std::string>()> source);

    struct State;
};

}  // namespace Integration
