/*
 * Turns sync requests into JSON text and reads the backend's answers into typed records. The
 * ToJson overloads share WriteRequest and the FromJson overloads share ReadResponse; each passes a
 * small lambda that handles only the "v" member of its type. WriteRequest sends keys through
 * AppendQuoted, which relies on ValidCharLength to keep the output valid UTF-8. ReadResponse
 * checks size and structure before it hands a value to the lambda, and it fills the caller's
 * record only once the whole body has passed.
 */
#include "services/SyncWire.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace Integration::SparkSync {

namespace {

// Length of the valid UTF-8 character at text[i], or 0.
size_t ValidCharLength(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return 1;
    size_t len = 0;
    char32_t cp = 0;
    // The top bits of the first byte give the length, the rest start the code point. For C3 A9, C3
    // >> 5 is 6, so len is 2 and cp starts at 3; the loop below then makes (3 << 6) | 0x29 = 0xE9.
    if ((c >> 5) == 0x6) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end when a character is cut
    // off there.
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses code points written with more bytes than needed, such as C0 AF for 0x2F, values
    // above the Unicode range, and UTF-16 surrogates, which are not characters.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void AppendInt(std::string& out, int64_t value) {
    // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot run out
    // of room and its error code needs no check.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

const char* BoolText(bool b) {
    return b ? "true" : "false";
}

template <class Entry, class WriteValue>
std::string WriteRequest(const std::vector<Entry>& entries, WriteValue writeValue) {
    std::string out;
    // Only a guess to save reallocations: 50 entries reserve 2016 bytes, and longer text still
    // fits because the string grows.
    out.reserve(16 + entries.size() * 40);
    out += "{\"Buffer\":[";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        out += "{\"k\":";
        SyncWire::AppendQuoted(out, entries[i].k);
        out += ",\"v\":";
        writeValue(out, entries[i]);
        out += ",\"o\":";
        out += BoolText(entries[i].o);
        out += '}';
    }
    out += "]}";
    return out;
}

using Json = nlohmann::json;

// Checks the envelope and hands each entry's key and value to `read`, which returns false to refuse it.
template <class Response, class ReadValue>
bool ReadResponse(std::string_view body, Response& out, std::string& error, ReadValue readValue) {
    out.Data.clear();
    // Tested before parsing, so an oversized body costs no parsing time or memory.
    if (body.size() > SyncWire::MaxResponseBytes) {
        error = "response is larger than " + std::to_string(SyncWire::MaxResponseBytes) + " bytes";
        return false;
    }
    // With exceptions off, bad syntax yields a discarded value, which has to be tested before doc
    // is used.
    Json doc = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "response is not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "response is not an object";
        return false;
    }
    auto data = doc.find("Data");
    if (data == doc.end() || !data->is_array()) {
        error = "response has no \"Data\" array";
        return false;
    }
    if (data->size() > SyncWire::MaxResponseEntries) {
        error = "response has more than " + std::to_string(SyncWire::MaxResponseEntries) + " entries";
        return false;
    }
    // Collected apart from out, so that a bad third entry does not leave the first two with the
    // caller.
    Response result;
    result.Data.reserve(data->size());
    size_t index = 0;
    for (const Json& item : *data) {
        const std::string where = "entry " + std::to_string(index++);
        if (!item.is_object()) {
            error = where + " is not an object";
            return false;
        }
        auto k = item.find("k");
        auto v = item.find("v");
        if (k == item.end() || !k->is_string()) {
            error = where + " has no string \"k\"";
            return false;
        }
        // A missing value is refused here for each type; one that is present but null is left to
        // the lambda, and the string one accepts it.
        if (v == item.end()) {
            error = where + " has no \"v\"";
            return false;
        }
        auto& entry = result.Data.emplace_back();
        entry.k = k->get<std::string>();
        if (!readValue(*v, entry)) {
            error = where + " (\"" + entry.k + "\") has a \"v\" of the wrong type";
            out.Data.clear();
            return false;
        }
    }
    out = std::move(result);
    return true;
}

}  // namespace

// The key is copied without escaping and the value is put in quotes, so this text does not match
// what ToJson writes.
std::string SyncStructBool::ToString() const {
    return "{\"k\":\"" + k + "\", \"v\":\"" + BoolText(v) + "\", \"o\":\"" + BoolText(o) + "\"}";
}

std::string SyncStructLong::ToString() const {
    return "{\"k\":\"" + k + "\", \"v\":\"" + std::to_string(v) + "\", \"o\":\"" + BoolText(o) + "\"}";
}

namespace SyncWire {

void AppendQuoted(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t len = ValidCharLength(text, i);
            // Only one byte is replaced and skipped, so reading resumes at the very next one: E2
            // 82 at the end of text gives two replacement characters, and "a", FF, "b" keeps both
            // letters.
            if (len == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, len));
                i += len;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

std::string ToJson(const SyncRequestBool& request) {
    return WriteRequest(request.Buffer,
                        [](std::string& out, const SyncStructBool& e) { out += BoolText(e.v); });
}

std::string ToJson(const SyncRequestLong& request) {
    return WriteRequest(request.Buffer,
                        [](std::string& out, const SyncStructLong& e) { AppendInt(out, e.v); });
}

std::string ToJson(const SyncRequestString& request) {
    return WriteRequest(request.Buffer, [](std::string& out, const SyncStructString& e) {
        if (e.v)
            AppendQuoted(out, *e.v);
        else
            out += "null";
    });
}

bool FromJson(std::string_view body, SyncResponseBool& out, std::string& error) {
    return ReadResponse(body, out, error, [](const Json& v, SyncResponseDataBool& e) {
        // Nothing is converted: 1 or "true" in place of true fails the whole body.
        if (!v.is_boolean()) return false;
        e.v = v.get<bool>();
        return true;
    });
}

bool FromJson(std::string_view body, SyncResponseLong& out, std::string& error) {
    return ReadResponse(body, out, error, [](const Json& v, SyncResponseDataLong& e) {
        // The parser stores integers without a minus sign as unsigned, and is_number_integer is
        // true for those too, so this range test must come first: 9223372036854775808 would
        // otherwise turn into a negative number.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
            e.v = static_cast<int64_t>(u);
            return true;
        }
        // Negative integers pass here. 5.0, 1e3 and integers too large for 64 bits are held as
        // floating point and refused.
        if (!v.is_number_integer()) return false;
        e.v = v.get<int64_t>();
        return true;
    });
}

bool FromJson(std::string_view body, SyncResponseString& out, std::string& error) {
    return ReadResponse(body, out, error, [](const Json& v, SyncResponseDataString& e) {
        if (v.is_null()) {
            e.v.reset();
            return true;
        }
        if (!v.is_string()) return false;
        e.v = v.get<std::string>();
        return true;
    });
}

}  // namespace SyncWire
}  // namespace Integration::SparkSync
