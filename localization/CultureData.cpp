/*
 * Reads the three text formats of the localization data and writes one of them back. Locale files
 * are split by hand and tolerate any line, while the remote overlay and the stored cache are JSON
 * that is refused as a whole on the first wrong type. Both JSON readers check the size before
 * parsing and leave the output empty on failure, with the reason in the optional error string.
 */
#include "localization/CultureData.h"

#include <nlohmann/json.hpp>

namespace Localization::CultureData {

namespace {
using Json = nlohmann::json;
}  // namespace

// Adds to the table without clearing it, so a second text can be layered over a first: shared keys
// take the newer value, the others stay.
void ParseLocale(std::string_view text, Table& into) {
    std::vector<std::string_view> pieces;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.empty()) continue;

        pieces.clear();
        size_t p = 0;
        while (p <= line.size()) {
            size_t q = line.find(':', p);
            if (q == std::string_view::npos) q = line.size();
            // Empty pieces are dropped, so colons at the ends vanish and runs shrink to one:
            // "title:Hello:: World:" gives the key "title" and the value "Hello: World".
            if (q > p) pieces.push_back(line.substr(p, q - p));
            p = q + 1;
        }
        if (pieces.empty()) continue;
        std::string_view key = pieces.front();
        if (key.substr(0, 2) == "//") continue;

        std::string value;
        for (size_t i = 1; i < pieces.size(); ++i) {
            if (i > 1) value.push_back(':');
            value.append(pieces[i]);
        }
        into.insert_or_assign(std::string(key), std::move(value));
    }
}

bool ParseOverlay(std::string_view payload, Overlay& out, std::string* error) {
    out.clear();
    // Clears the output again, so entries read before the bad one never reach the caller.
    auto fail = [&](std::string why) {
        out.clear();
        if (error) *error = std::move(why);
        return false;
    };
    if (payload.size() > MaxOverlayBytes) return fail("the overlay is larger than its cap");
    // With exceptions turned off, bad input comes back as a discarded value, tested on the next
    // line.
    Json doc = Json::parse(payload.begin(), payload.end(), nullptr, false);
    if (doc.is_discarded()) return fail("the overlay is not JSON");
    if (!doc.is_object()) return fail("the overlay is not a JSON object");
    if (doc.size() > MaxOverlayKeys) return fail("the overlay has too many keys");
    out.reserve(doc.size());
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) return fail("the text of '" + it.key() + "' is not a string");
        // Comes after the type test, so an empty key with a text is ignored, but one with a number
        // still fails the overlay.
        if (it.key().empty()) continue;
        out.emplace_back(it.key(), it.value().get<std::string>());
    }
    return true;
}

bool ParseCache(std::string_view json, CultureDataMap& out, std::string* error) {
    out.clear();
    auto fail = [&](std::string why) {
        out.clear();
        if (error) *error = std::move(why);
        return false;
    };
    if (json.size() > MaxCacheBytes) return fail("the stored data is larger than its cap");
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        if (!v.is_object()) return fail("the entry '" + it.key() + "' is not an object");
        RemoteCultureData d;
        auto has = v.find("HasAssetBundle");
        auto id = v.find("BundleId");
        auto text = v.find("JSON");
        // A missing flag reads as false, but null is refused; the two strings below accept null
        // and then keep their defaults.
        if (has != v.end() && !has->is_boolean())
            return fail("HasAssetBundle of '" + it.key() + "' is not a bool");
        if (id != v.end() && !id->is_string() && !id->is_null())
            return fail("BundleId of '" + it.key() + "' is not a string");
        if (text != v.end() && !text->is_string() && !text->is_null())
            return fail("JSON of '" + it.key() + "' is not a string");
        d.HasAssetBundle = has != v.end() && has->get<bool>();
        if (id != v.end() && id->is_string()) d.BundleId = id->get<std::string>();
        if (text != v.end() && text->is_string()) d.JSON = text->get<std::string>();
        out[it.key()] = std::move(d);
    }
    return true;
}

std::string WriteCache(const CultureDataMap& data) {
    Json doc = Json::object();
    // All three fields are written even when empty, so the output holds no nulls.
    for (const auto& [id, d] : data)
        doc[id] = Json{{"HasAssetBundle", d.HasAssetBundle}, {"BundleId", d.BundleId}, {"JSON", d.JSON}};
    // Texts from outside may hold bytes that are not UTF-8: they are replaced, never a throw.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Localization::CultureData
