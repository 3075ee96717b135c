#pragma once
// Graphs shared by the tests, the C# mirror (through Describe) and the benchmark: the player
// profile record under the names the game records in "LocalData.dat", built and read through the
// codec the way the profile store does, and a sample with one member of every kind.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/Graph.h"

namespace nrbftest {

inline constexpr const char* kLibrary = "PitchDash, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kProfileClass = "PitchDash.Profile.PlayerProfileData";
inline constexpr const char* kPropertyClass = "PitchDash.Profile.SynchronizedProperty";
inline constexpr const char* kBoolPropertyClass = "PitchDash.Profile.BoolSynchronizedProperty";
inline constexpr const char* kLongPropertyClass = "PitchDash.Profile.LongSynchronizedProperty";
inline constexpr const char* kStringPropertyClass = "PitchDash.Profile.StringSynchronizedProperty";

enum class PropertyKind { Bool, Long, String };

struct Property {
    PropertyKind Kind = PropertyKind::Long;
    std::string Key;
    bool ServerOnly = false;
    bool BoolValue = false;
    int64_t LongValue = 0;
    std::optional<std::string> StringValue;
    bool OverrideValue = false;
    bool operator==(const Property&) const = default;
};

struct Profile {
    bool VibrationEnabled = true;
    int32_t LevelCurrent = 0;
    int32_t LevelCount = 1;
    std::optional<std::vector<Property>> SyncProps;  // none: the dictionary was never created
    int64_t LastMaxLevel = 100;
    bool operator==(const Profile&) const = default;
};

Property Long(std::string key, int64_t value, bool serverOnly = false);
Property Bool(std::string key, bool value);
Property Text(std::string key, std::optional<std::string> value, bool overrideValue = false);

engine::nrbf::Graph ToGraph(const Profile& profile);
// Maps by member name with exact types; names the first problem in error.
std::optional<Profile> FromGraph(const engine::nrbf::Graph& graph, std::string& error);

// One line per field and key; strings as "x" + hex of their UTF-8 bytes, "-" for none.
std::string Describe(const Profile& profile);

// The 430 keys of a new profile: 100 levels of 4, 3 achievement flags, 5 achievement steps and
// the 22 general keys, with their initial values.
Profile FreshProfile();
// The same keys and a few more with edge values: int64 and int32 limits, negatives, empty and
// long strings, unicode, an empty key, a string value equal to a key, override flags.
Profile EdgeProfile();

// The mirror's PitchDash.Tests.Kinds sample, member for member.
engine::nrbf::Graph KindsGraph();

}  // namespace nrbftest
