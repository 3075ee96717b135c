/*
 * Turns banner list JSON into typed containers and builds the store links that banners open.
 * Parsing checks the overall shape first, then each banner on its own, so one bad banner is
 * skipped without losing the list. The origin passed in decides which content addresses are
 * accepted. Link building checks the store link, re-encodes the deep link's query and appends the
 * extra parameters.
 */
#include "meta/crosspromo/CrossPromoData.h"

#include <cstdint>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/io/Resources.h"

namespace CrossPromo {

namespace {

// Only s is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool HasSpaceOrControl(std::string_view s) {
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || c == '\\') return true;
    }
    return false;
}

// "https://" and a host: letters, digits, dots, dashes and an optional port, no user info.
bool IsHttpsAddress(std::string_view url) {
    if (!StartsWithNoCase(url, "https://")) return false;
    const std::string_view rest = url.substr(8);
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, end);
    if (host.empty()) return false;
    for (char c : host) {
        // '@' is not in the set, so an address with user info before the host is refused.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == ':';
        if (!ok) return false;
    }
    return host.front() != '.' && host.front() != ':' && host.front() != '-';
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One name or value: what was already percent-encoded is decoded first, so it is not encoded twice,
// then every byte but the unreserved ones is encoded.
std::string EncodeComponent(std::string_view s) {
    std::string decoded;
    decoded.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only a '%' followed by two hex digits is decoded. "a%20b" becomes "a b" and is encoded
        // back to "a%20b", while the lone '%' in "100%" stays literal and ends up as "100%25".
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
            i += 2;
        } else if (s[i] == '+') {
            // '+' is read as a space, as in form-encoded queries, and comes out as "%20".
            decoded.push_back(' ');
        } else {
            decoded.push_back(s[i]);
        }
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(decoded.size() * 3);
    for (char ch : decoded) {
        // The unsigned value keeps both table indexes within 0 to 15: byte 0xE9 gives "%E9". A
        // negative char would index outside the table.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// Returns false only when the document has no Data list. A bad banner adds a note and is left out,
// so an empty or wholly rejected list still returns true with no entries.
template <class Entry>
bool ReadEntries(const nlohmann::json& doc, Origin origin, std::int32_t& totalUsed,
                 std::vector<Entry>& entries, std::vector<std::string>* problems) {
    auto note = [&](std::string s) {
        if (problems) problems->push_back(std::move(s));
    };
    if (!doc.is_object() || !doc.contains("Data") || !doc["Data"].is_array()) {
        note("the banner list is not an object with a Data list");
        return false;
    }
    totalUsed = 0;
    if (auto it = doc.find("TotalUsed"); it != doc.end() && it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        // A count that is negative or too large for 32 bits leaves the total at 0, as a missing
        // one does.
        if (v >= 0 && v <= INT32_MAX) totalUsed = static_cast<std::int32_t>(v);
    }
    std::size_t index = 0;
    for (const auto& item : doc["Data"]) {
        // The index also advances for skipped banners, so a note gives the position in Data,
        // counted from 0.
        const std::string where = "banner " + std::to_string(index++);
        if (!item.is_object()) {
            note(where + ": not an object");
            continue;
        }
        // A value of the wrong type counts as missing. An empty Url is then refused below, while
        // empty store links are accepted.
        auto str = [&](const char* key) {
            auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->template get<std::string>() : std::string();
        };
        auto flag = [&](const char* key, bool fallback) {
            auto it = item.find(key);
            return it != item.end() && it->is_boolean() ? it->template get<bool>() : fallback;
        };
        Entry e;
        e.IsAdult = flag("IsAdult", false);
        e.Url = str("Url");
        if (ClassifyContentAddress(e.Url, origin) == AddressKind::Invalid) {
            note(where + ": the address '" + e.Url.substr(0, 120) + "' is not one we fetch");
            continue;
        }
        // For the other entry type this branch is dropped at compile time, so that type does not
        // need these fields.
        if constexpr (std::is_same_v<Entry, CrossPromoData>) {
            e.IsImage = flag("IsImage", true);
            e.PlayStoreURL = str("PlayStoreURL");
            e.AppStoreURL = str("AppStoreURL");
            // A banner without a store page we open still shows; its download button does nothing.
            if (!e.PlayStoreURL.empty() && !IsStoreLink(e.PlayStoreURL)) {
                note(where + ": the store link is not one we open");
                e.PlayStoreURL.clear();
            }
            // Cleared without a note, unlike the link above.
            if (!e.AppStoreURL.empty() && !IsStoreLink(e.AppStoreURL)) e.AppStoreURL.clear();
        }
        entries.push_back(std::move(e));
    }
    return true;
}

template <class Container>
bool ParseContainer(std::string_view json, Origin origin, Container& out,
                    std::vector<std::string>* problems) {
    // An outside answer is read with a bound on its size; a bundled file is ours.
    if (origin == Origin::Outside && json.size() > (256u << 10)) {
        if (problems) problems->push_back("the banner list is larger than 256 KiB");
        return false;
    }
    // The last argument turns exceptions off: malformed text yields a discarded value, which is
    // tested next.
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (problems) problems->push_back("the banner list is not JSON");
        return false;
    }
    // Filling a local container leaves out untouched when the list is refused.
    Container parsed;
    if (!ReadEntries(doc, origin, parsed.TotalUsed, parsed.Data, problems)) return false;
    out = std::move(parsed);
    return true;
}

}  // namespace

// Length and characters are checked before either form is tried. An https address is accepted from
// both origins, but the bundled scheme only from a bundled list, so an outside answer cannot point
// at the game's own files.
AddressKind ClassifyContentAddress(std::string_view url, Origin origin) {
    if (url.empty() || url.size() > kMaxAddressLength || HasSpaceOrControl(url)) return AddressKind::Invalid;
    if (IsHttpsAddress(url)) return AddressKind::Web;
    if (origin == Origin::Bundled && !BundledPath(url).empty()) return AddressKind::Bundled;
    return AddressKind::Invalid;
}

// Returns the resource path without its scheme, or an empty string when the address is not a valid
// bundled one.
std::string BundledPath(std::string_view url) {
    if (!url.starts_with(kBundledScheme)) return {};
    const std::string_view path = url.substr(kBundledScheme.size());
    // "promo/" is 6 characters, so at least one more must follow it.
    if (!path.starts_with("promo/") || path.size() <= 6 || !engine::Resources::IsSafeRelativePath(path))
        return {};
    // Refuses two dots in a row anywhere, even inside a file name such as "a..b".
    if (path.find("..") != std::string_view::npos) return {};
    return std::string(path);
}

bool IsStoreLink(std::string_view url) {
    if (url.empty() || url.size() > kMaxAddressLength || HasSpaceOrControl(url)) return false;
    if (IsHttpsAddress(url)) return true;
    // market://details?id=com.example.game
    return StartsWithNoCase(url, "market://details?") && url.size() > 17;
}

// Cleans and re-encodes a query, pair by pair. "?a=1&&b=x y&=z#top" loses its '?' and fragment,
// the empty pair and the pair without a name are skipped, and the result is "a=1&b=x%20y". "a="
// keeps its '=' and a bare "a" gets none.
std::string EncodeQuery(std::string_view query) {
    while (!query.empty() && (query.front() == '?' || query.front() == '&'))
        query.remove_prefix(1);
    // A fragment is not part of the query.
    if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    std::string out;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        // The first '=' splits the pair; further ones belong to the value and are encoded as
        // "%3D".
        const std::size_t eq = pair.find('=');
        const std::string name = EncodeComponent(pair.substr(0, eq));
        if (name.empty()) continue;
        if (!out.empty()) out += '&';
        out += name;
        if (eq != std::string_view::npos) {
            out += '=';
            out += EncodeComponent(pair.substr(eq + 1));
        }
    }
    return out;
}

// An unusable store link gives an empty string. Without a deep link the store link comes back
// unchanged, and the extra parameters are left out as well.
std::string BuildStoreLink(std::string_view storeLink, std::string_view deepLink,
                           std::string_view extraParams) {
    if (!IsStoreLink(storeLink)) return {};
    std::string link(storeLink);
    if (deepLink.empty()) return link;
    std::string tail;
    if (const std::size_t q = deepLink.find('?'); q != std::string_view::npos)
        tail = EncodeQuery(deepLink.substr(q));
    // The extra parameters ride with the deep link's query ("&pid=...&v=...").
    std::string_view extra = extraParams;
    // With a query "a=1" the extra "&pid=x&v=2" gives "a=1&pid=x&v=2"; without one its leading '&'
    // is dropped, as nothing precedes it.
    if (tail.empty() && extra.starts_with('&')) extra.remove_prefix(1);
    // Added as it stands, so the caller must have encoded the values, as ExtraParams does.
    tail += extra;
    if (tail.empty()) return link;
    // A market link already contains '?', so its tail is joined with '&'.
    link += link.find('?') == std::string::npos ? '?' : '&';
    link += tail;
    return link;
}

std::string ExtraParams(std::string_view appId, std::string_view version) {
    return "&pid=" + EncodeComponent(appId) + "&v=" + EncodeComponent(version);
}

// problems may be null. When given, it can receive notes even though the call returns true.
bool ParsePromoContainer(std::string_view json, Origin origin, PromoDataContainer& out,
                         std::vector<std::string>* problems) {
    return ParseContainer(json, origin, out, problems);
}

bool ParseInGameContainer(std::string_view json, Origin origin, InGamePromoDataContainer& out,
                          std::vector<std::string>* problems) {
    return ParseContainer(json, origin, out, problems);
}

}  // namespace CrossPromo
