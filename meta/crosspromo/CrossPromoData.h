#pragma once
// The banner lists of the cross promotion and the rules for the addresses in them. A list comes
// either from the game itself (bundled, read from its assets) or from outside (a backend answer):
// outside lists may name only https addresses; bundled ones may also name pictures and clips shipped
// with the game ("bundled:promo/...").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CrossPromo {

struct CrossPromoData {
    bool IsAdult = false;
    std::string PlayStoreURL;
    std::string AppStoreURL;
    bool IsImage = true;  // false: a video
    std::string Url;
};

struct PromoDataContainer {
    std::int32_t TotalUsed = 0;
    std::vector<CrossPromoData> Data;
};

struct InGameCrossPromoData {
    bool IsAdult = false;
    std::string Url;
};

struct InGamePromoDataContainer {
    std::int32_t TotalUsed = 0;
    std::vector<InGameCrossPromoData> Data;
};

enum class Origin { Bundled, Outside };

enum class AddressKind { Invalid, Web, Bundled };

inline constexpr std::string_view kBundledScheme = "bundled:";
inline constexpr std::size_t kMaxAddressLength = 2048;

// Where a picture or clip at this address comes from, or Invalid when it may not be fetched:
// anything but https (and bundled files, for bundled lists), a missing host, spaces or control
// characters, a bundled path outside promo/ or climbing out of it.
AddressKind ClassifyContentAddress(std::string_view url, Origin origin);
// The resource path of a bundled address ("promo/x.png"), empty for any other.
std::string BundledPath(std::string_view url);

// Store pages the download button may open: https pages and the store's own market:// links.
bool IsStoreLink(std::string_view url);

// Parse a container ({"TotalUsed": n, "Data": [...]}). Entries with a bad address are dropped (each
// named in `problems`); a payload that is not such a container fails whole and leaves `out` as it was.
bool ParsePromoContainer(std::string_view json, Origin origin, PromoDataContainer& out,
                         std::vector<std::string>* problems = nullptr);
bool ParseInGameContainer(std::string_view json, Origin origin, InGamePromoDataContainer& out,
                          std::vector<std::string>* problems = nullptr);

// Percent-encodes a query ("a=1&b=two words") pair by pair: names and values keep only unreserved
// characters as they are, so a deep link cannot add a fragment, a path or a second scheme. An empty
// pair is dropped; a leading "?" or "&" is not part of the query.
std::string EncodeQuery(std::string_view query);

// The address the download button opens: the store link, then the query of the deep link (what
// follows its first "?", encoded), then the extra parameters (already encoded by the caller). Empty
// when the store link is not one we open.
std::string BuildStoreLink(std::string_view storeLink, std::string_view deepLink,
                           std::string_view extraParams);

// "&pid={0}&v={1}" filled with the application's id and version, both encoded.
std::string ExtraParams(std::string_view appId, std::string_view version);

}  // namespace CrossPromo
