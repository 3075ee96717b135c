#pragma once
// The profile file's content and its MS-NRBF form (see docs/profile-format.md for the names and
// the record sequence). Decoding is strict: a file gives a whole profile or none, with the reason.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "profile/SynchronizedProperty.h"

namespace PlayerControl::ProfileFile {

// Names recorded in the stream; changing any of them makes old files unreadable.
inline constexpr const char* Library = "PitchDash, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* ProfileClass = "PitchDash.Profile.PlayerProfileData";
inline constexpr const char* PropertyClass = "PitchDash.Profile.SynchronizedProperty";
inline constexpr const char* BoolPropertyClass = "PitchDash.Profile.BoolSynchronizedProperty";
inline constexpr const char* LongPropertyClass = "PitchDash.Profile.LongSynchronizedProperty";
inline constexpr const char* StringPropertyClass = "PitchDash.Profile.StringSynchronizedProperty";

inline constexpr size_t MaxFileBytes = 4u << 20;

struct StoredProperty {
    Synchronization::PropertyType Type = Synchronization::PropertyType::Long;
    std::string Key;
    bool ServerOnly = false;
    bool BoolValue = false;
    int64_t LongValue = 0;
    std::optional<std::string> StringValue;
    bool OverrideValue = false;
    bool operator==(const StoredProperty&) const = default;
};

// The kept fields of the record, in declaration order.
struct StoredProfile {
    bool vibrationEnabled = true;
    int32_t levelCurrent = 0;
    int32_t levelCoun = 1;
    std::optional<std::vector<StoredProperty>> syncProps;  // none: the table was never created
    int64_t LastMaxLevel = 100;
    bool operator==(const StoredProfile&) const = default;
};

// False (with the reason) only for content the format cannot hold, such as a table over the
// reader's limits.
bool Encode(const StoredProfile& profile, std::vector<uint8_t>& bytes, std::string& error);
std::optional<StoredProfile> Decode(std::span<const uint8_t> bytes, std::string& error);

}  // namespace PlayerControl::ProfileFile
