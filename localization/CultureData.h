#pragma once
// The texts that come from outside, as plain data: the locale file format, the remote overlay (a
// JSON object of key to text) and the stored culture data of "LocalizationCache". No state and no
// engine here, so the fuzzers can take these alone.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Localization {

struct RemoteCultureData {
    bool HasAssetBundle = false;
    std::string BundleId;
    std::string JSON;
    bool operator==(const RemoteCultureData&) const = default;
};

namespace CultureData {

using Table = std::unordered_map<std::string, std::string>;
using CultureDataMap = std::map<std::string, RemoteCultureData, std::less<>>;
using Overlay = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::size_t MaxOverlayBytes = 256u << 10;
inline constexpr std::size_t MaxOverlayKeys = 4096;
inline constexpr std::size_t MaxCacheBytes = 2u << 20;

// Lines cut at "\n" (empty ones dropped); each line cut at every ":" with empty pieces dropped; the
// first piece is the key ("//" starts a comment), the rest joined with ":" is the value. Nothing is
// trimmed, and a later line replaces an earlier one with the same key.
void ParseLocale(std::string_view text, Table& into);

// False, with the reason, for anything but a JSON object of strings (overlay) or of culture records
// (cache); `out` is then left empty.
bool ParseOverlay(std::string_view payload, Overlay& out, std::string* error = nullptr);
bool ParseCache(std::string_view json, CultureDataMap& out, std::string* error = nullptr);
std::string WriteCache(const CultureDataMap& data);

}  // namespace CultureData
}  // namespace Localization
