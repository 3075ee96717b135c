/*
 * Turns the JSON text of a content file into checked C++ values and reports problems by file and
 * JSON pointer. FileReader::Parse builds the document, ObjectReader picks members out of an
 * object, and the ReadValue overloads convert single values. The overloads share one contract: on
 * failure they report through the FileReader, return false and leave the output untouched, so a
 * default set beforehand survives. WarnUnknown belongs after the last Get or Need, because it
 * judges by the names those calls recorded.
 */
#include "content/JsonReading.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Configs::detail {
namespace {

// Thrown from the parser callback to abandon the parse. It is not a Json::exception, so Parse can
// catch it separately and word its own message.
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("too deep") {}
};

// Tracks where the parser is, to name duplicate members by their pointer.
class ParsePath {
public:
    void Push(bool isObject) { _frames.push_back({isObject, {}, 0, {}}); }
    // A closed container is itself one finished element of its parent, hence the ChildDone after
    // the frame is gone.
    void Pop() {
        _frames.pop_back();
        ChildDone();
    }
    // Moves an array on to its next element. Objects need nothing here, since their next key event
    // replaces the current key.
    void ChildDone() {
        if (!_frames.empty() && !_frames.back().isObject) ++_frames.back().index;
    }
    // True when the key is new in the current object.
    bool Key(const std::string& key) {
        if (_frames.empty()) return true;
        _frames.back().key = key;
        return _frames.back().keys.insert(key).second;
    }
    // Joins the open frames from the outside in. At the second "b" of {"a":[{"b":1,"b":2}]} the
    // frames hold key a, index 0 and key b, which gives "/a/0/b".
    std::string Pointer() const {
        std::string p;
        for (const Frame& f : _frames)
            p += "/" + (f.isObject ? PointerToken(f.key) : std::to_string(f.index));
        return p;
    }

private:
    // One open container. Objects use key and keys, arrays use index, which counts the elements
    // already finished.
    struct Frame {
        bool isObject;
        std::string key;
        std::size_t index;
        std::set<std::string> keys;
    };
    std::vector<Frame> _frames;
};

// Must pass before a double is narrowed: converting a value beyond the float range is undefined
// behaviour. 1e39 is a finite double but exceeds the largest float, about 3.4e38, so it fails.
bool IsFiniteFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Reads an array of minCount to maxCount numbers, both inclusive. It stops at the first bad
// element, whose error carries that element's index; the output may then be partly filled, so
// callers use it only on true.
bool ReadFloats(FileReader& f, const Json& v, const std::string& at, std::size_t minCount,
                std::size_t maxCount, const char* what, std::vector<float>& out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        f.Error(at, std::string("expected ") + what + ", found " + Describe(v));
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
        float x = 0;
        if (!ReadValue(f, v[i], at + "/" + std::to_string(i), x)) return false;
        out.push_back(x);
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Escapes a name for use as one step of a JSON pointer: "a/b~c" becomes "a~1b~0c". Working
// character by character keeps the '~' of a fresh escape from being escaped again.
std::string PointerToken(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Names the kind of a value for "found ..." messages, without its content, so a large value cannot
// swell a message.
std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array of " + std::to_string(value.size());
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unusable value";
    }
}

void FileReader::Error(const std::string& pointer, std::string reason) {
    // Only the first reason is kept here, and it must be copied before the next line moves the
    // string away.
    if (_errors++ == 0) _firstError = reason;
    _report.Error(_file, pointer, std::move(reason));
}

void FileReader::Warning(const std::string& pointer, std::string reason) {
    _report.Warning(_file, pointer, std::move(reason));
}

// Returns the document, or nothing after exactly one error on the empty pointer, which stands for
// the whole document. Duplicate members do not fail the parse; they are gathered on the way and
// become warnings only once it has succeeded.
std::optional<Json> FileReader::Parse(std::string_view text) {
    ParsePath path;
    std::vector<std::string> duplicates;
    auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Throwing stops the parser at once, whereas returning false would merely discard the
        // value and read on.
        if (depth > static_cast<int>(kMaxJsonDepth)) throw TooDeep();
        switch (event) {
            case Json::parse_event_t::object_start:
                path.Push(true);
                break;
            case Json::parse_event_t::array_start:
                path.Push(false);
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                path.Pop();
                break;
            case Json::parse_event_t::key:
                // The parser overwrites an earlier member silently, so this event is the only
                // chance to notice a repeat. A name used three times is recorded twice.
                if (!path.Key(parsed.get<std::string>())) duplicates.push_back(path.Pointer());
                break;
            case Json::parse_event_t::value:
                path.ChildDone();
                break;
        }
        return true;
    };
    try {
        Json doc = Json::parse(text.begin(), text.end(), callback);
        for (const std::string& at : duplicates)
            Warning(at, "the member appears twice in its object; the last one is used");
        return doc;
    } catch (const TooDeep&) {
        Error("", "the JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } catch (const Json::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto close = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        Error("", "not valid JSON: " + what);
    }
    return std::nullopt;
}

bool ReadValue(FileReader& f, const Json& v, const std::string& at, bool& out) {
    if (!v.is_boolean()) {
        f.Error(at, "expected true or false, found " + Describe(v));
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool ReadValue(FileReader& f, const Json& v, const std::string& at, float& out) {
    if (!v.is_number()) {
        f.Error(at, "expected a number, found " + Describe(v));
        return false;
    }
    double d = v.get<double>();
    if (!IsFiniteFloat(d)) {
        f.Error(at, "the number is out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Accepts whole numbers in any notation: 3, 3.0 and 3e0 all give 3, while 3.5 is refused. The
// parser stores negative integers as signed, other integers as unsigned, and integers too big for
// 64 bits as floating point, hence the three branches.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, std::int64_t& out) {
    // is_number_integer is also true for unsigned values, so those are excluded here and get their
    // own range check below.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        // 9223372036854775807 still fits; one more would not, and is reported instead of wrapping
        // to a negative number.
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            out = static_cast<std::int64_t>(u);
            return true;
        }
        f.Error(at, "the number is out of range");
        return false;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Below this bound a double holds whole numbers exactly, and the cast to 64 bits cannot
        // overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
            out = static_cast<std::int64_t>(d);
            return true;
        }
        f.Error(at, "expected a whole number, found " + v.dump());
        return false;
    }
    f.Error(at, "expected a whole number, found " + Describe(v));
    return false;
}

// Reads through the 64-bit overload, which reports its own errors, and then checks the range so
// that the narrowing cast keeps the value.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, int& out) {
    std::int64_t wide = 0;
    if (!ReadValue(f, v, at, wide)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        f.Error(at, "the number is out of range");
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

bool ReadValue(FileReader& f, const Json& v, const std::string& at, std::string& out) {
    if (!v.is_string()) {
        f.Error(at, "expected a string, found " + Describe(v));
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::Vector3& out) {
    std::vector<float> xs;
    if (!ReadFloats(f, v, at, 3, 3, "[x, y, z]", xs)) return false;
    out = {xs[0], xs[1], xs[2]};
    return true;
}

bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::Vector4& out) {
    std::vector<float> xs;
    if (!ReadFloats(f, v, at, 4, 4, "[x, y, z, w]", xs)) return false;
    out = {xs[0], xs[1], xs[2], xs[3]};
    return true;
}

// Stores a unit quaternion whatever length the file gives, short of nearly zero. [0, 0, 0, 2] has
// norm 2, so it draws a warning and is stored as [0, 0, 0, 1].
bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::Quaternion& out) {
    std::vector<float> xs;
    if (!ReadFloats(f, v, at, 4, 4, "a quaternion [x, y, z, w]", xs)) return false;
    // Computed in double because the square of a large float would overflow a float.
    double norm = std::sqrt(double(xs[0]) * xs[0] + double(xs[1]) * xs[1] + double(xs[2]) * xs[2] +
                            double(xs[3]) * xs[3]);
    // Guards the division below; a length near zero gives no usable direction.
    if (norm < 1e-6) {
        f.Error(at, "a rotation cannot be the zero quaternion");
        return false;
    }
    // Small rounding errors in the file are normalized without a warning.
    if (std::fabs(norm - 1.0) > 1e-3) f.Warning(at, "the quaternion is not of unit length; it is normalized");
    out = {float(xs[0] / norm), float(xs[1] / norm), float(xs[2] / norm), float(xs[3] / norm)};
    return true;
}

// Takes a hex string or an array of channels from 0 to 1; alpha is opaque when left out. "#06AB5F"
// gives the bytes 6, 171, 95 and 255.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            std::uint8_t c[4] = {0, 0, 0, 255};
            bool ok = true;
            // Each step takes the two digits after position i, skipping the '#': i = 0, 2, 4 fill
            // red, green and blue, and i = 6 fills alpha only in the nine-character form.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                // A bad digit only clears the flag, so wrong digits and wrong lengths end in the
                // same error below.
                if (hi < 0 || lo < 0) ok = false;
                if (ok) c[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
            }
            if (ok) {
                out = engine::Color::FromBytes(c[0], c[1], c[2], c[3]);
                return true;
            }
        }
        f.Error(at, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        return false;
    }
    std::vector<float> xs;
    if (!ReadFloats(f, v, at, 3, 4, "a colour [r, g, b] or [r, g, b, a]", xs)) return false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] < 0.0f || xs[i] > 1.0f) {
            f.Error(at + "/" + std::to_string(i), "a colour channel lies between 0 and 1");
            return false;
        }
    }
    out = {xs[0], xs[1], xs[2], xs.size() == 4 ? xs[3] : 1.0f};
    return true;
}

// Builds the keys in a local list and assigns the curve only when every key has passed. Tangents
// that are left out become 0.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::AnimationCurve& out) {
    if (!v.is_array() || v.empty()) {
        f.Error(at,
                "expected a curve: a non-empty array of keys [time, value, inTangent, outTangent], found " +
                    Describe(v));
        return false;
    }
    if (v.size() > kMaxCurveKeys) {
        f.Error(at, "a curve has at most " + std::to_string(kMaxCurveKeys) + " keys");
        return false;
    }
    std::vector<engine::Keyframe> keys;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string keyAt = at + "/" + std::to_string(i);
        const Json& k = v[i];
        // Checked before ReadFloats, whose range of 2 to 4 would let a key of three numbers
        // through.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            f.Error(keyAt, "expected a key [time, value] or [time, value, inTangent, outTangent], found " +
                               Describe(k));
            return false;
        }
        std::vector<float> xs;
        if (!ReadFloats(f, k, keyAt, 2, 4, "a key", xs)) return false;
        engine::Keyframe key{xs[0], xs[1], xs.size() == 4 ? xs[2] : 0.0f, xs.size() == 4 ? xs[3] : 0.0f};
        // Equal times are refused too: a key at 0.5 cannot follow another at 0.5. The pointer ends
        // in "/0" because the time is the key's first number.
        if (!keys.empty() && key.time <= keys.back().time) {
            f.Error(keyAt + "/0", "key times must increase from one key to the next");
            return false;
        }
        keys.push_back(key);
    }
    out = engine::AnimationCurve(std::move(keys));
    return true;
}

// Takes the exact, case-sensitive name or the enum's stored number, 0 to 2.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, PenaltyMovingSide& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "Random")
            out = PenaltyMovingSide::Random;
        else if (s == "Left")
            out = PenaltyMovingSide::Left;
        else if (s == "Right")
            out = PenaltyMovingSide::Right;
        else {
            f.Error(at, "expected \"Random\", \"Left\" or \"Right\", found \"" + s + "\"");
            return false;
        }
        return true;
    }
    // Integers only, so 1.0 is refused; the range test keeps the cast within the declared
    // enumerators.
    if (v.is_number_integer()) {
        std::int64_t n = v.get<std::int64_t>();
        if (n >= 0 && n <= 2) {
            out = static_cast<PenaltyMovingSide>(n);
            return true;
        }
    }
    f.Error(at,
            "expected \"Random\", \"Left\" or \"Right\", found " + (v.is_number() ? v.dump() : Describe(v)));
    return false;
}

// Keeps a pointer to the value, which must outlive the reader. A value that is not an object is
// reported once here; after that Get returns null and Need adds no further errors.
ObjectReader::ObjectReader(FileReader& file, const Json& value, std::string pointer)
    : _file(file), _pointer(std::move(pointer)) {
    if (value.is_object())
        _object = &value;
    else
        _file.Error(_pointer, "expected an object, found " + Describe(value));
}

// Returns null for an absent member. A member written as null is present, so it comes back as a
// pointer to a JSON null.
const Json* ObjectReader::Get(std::string_view member) {
    // Recorded even when the member is absent.
    _known.emplace(member);
    if (!_object) return nullptr;
    auto it = _object->find(std::string(member));
    return it == _object->end() ? nullptr : &*it;
}

// Like Get, but an absent member is an error, with the optional reason appended. Callers must
// still handle the null result.
const Json* ObjectReader::Need(std::string_view member, std::string_view why) {
    const Json* v = Get(member);
    if (!v && _object) {
        std::string reason = "missing member \"" + std::string(member) + "\"";
        if (!why.empty()) reason += std::string(": ") + std::string(why);
        _file.Error(At(member), std::move(reason));
    }
    return v;
}

// Run earlier, it would warn about members that simply had not been asked for yet.
void ObjectReader::WarnUnknown() {
    if (!_object) return;
    for (auto it = _object->begin(); it != _object->end(); ++it) {
        if (_known.count(it.key()) == 0)
            _file.Warning(At(it.key()), "unknown member \"" + it.key() + "\" is ignored");
    }
}

// Hands back the same value when it is an array of at most maxItems entries, an empty one
// included; otherwise reports an error and returns null.
const Json* ExpectArray(FileReader& f, const Json& value, const std::string& at, std::size_t maxItems) {
    if (!value.is_array()) {
        f.Error(at, "expected an array, found " + Describe(value));
        return nullptr;
    }
    if (value.size() > maxItems) {
        f.Error(at, "at most " + std::to_string(maxItems) + " entries are allowed here, found " +
                        std::to_string(value.size()));
        return nullptr;
    }
    return &value;
}

}  // namespace Configs::detail
