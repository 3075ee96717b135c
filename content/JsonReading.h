#pragma once
// Reading content JSON with a problem report for everything that is not as expected: each read
// knows the JSON pointer it is at, and an object reader warns about members nobody asked for.
// Used by the content loader; not a general JSON library.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "content/ContentReport.h"
#include "content/DefenderConfig.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace Configs::detail {

using Json = nlohmann::json;

inline constexpr std::size_t kMaxJsonDepth = 64;
inline constexpr std::size_t kMaxCurveKeys = 256;

// A member name as a JSON pointer token ("~" and "/" escaped).
std::string PointerToken(std::string_view name);
// "a string", "a number", "an array", ...
std::string Describe(const Json& value);

// Problems of one file.
class FileReader {
public:
    FileReader(ContentReport& report, std::string file) : _report(report), _file(std::move(file)) {}

    void Error(const std::string& pointer, std::string reason);
    void Warning(const std::string& pointer, std::string reason);
    std::size_t Errors() const { return _errors; }
    const std::string& File() const { return _file; }
    // First error reason reported through this reader ("" when none).
    const std::string& FirstError() const { return _firstError; }

    // Parses a document; reports and gives none for bad JSON or nesting deeper than kMaxJsonDepth.
    std::optional<Json> Parse(std::string_view text);

private:
    ContentReport& _report;
    std::string _file;
    std::size_t _errors = 0;
    std::string _firstError;
};

bool ReadValue(FileReader& f, const Json& v, const std::string& at, bool& out);
bool ReadValue(FileReader& f, const Json& v, const std::string& at, float& out);
bool ReadValue(FileReader& f, const Json& v, const std::string& at, int& out);
bool ReadValue(FileReader& f, const Json& v, const std::string& at, std::int64_t& out);
bool ReadValue(FileReader& f, const Json& v, const std::string& at, std::string& out);
bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::Vector3& out);
bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::Vector4& out);
// [x, y, z, w]; normalized, with a warning when it was not a unit quaternion.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::Quaternion& out);
// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with channels in 0..1.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::Color& out);
// [[time, value, inTangent, outTangent], ...] (a key may give only time and value); times increase.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, engine::AnimationCurve& out);
// "Random", "Left", "Right" or 0, 1, 2.
bool ReadValue(FileReader& f, const Json& v, const std::string& at, PenaltyMovingSide& out);

class ObjectReader {
public:
    // Reports an error and reads nothing when `value` is not an object.
    ObjectReader(FileReader& file, const Json& value, std::string pointer);

    bool Ok() const { return _object != nullptr; }
    FileReader& File() { return _file; }
    const std::string& Pointer() const { return _pointer; }
    std::string At(std::string_view member) const { return _pointer + "/" + PointerToken(member); }

    // The member, marked as known; null when absent (or when this is not an object).
    const Json* Get(std::string_view member);
    // Like Get, with an error when absent. `why` is added to the "missing member" reason.
    const Json* Need(std::string_view member, std::string_view why = {});

    // True when the member was present and read; an absent optional member leaves `out` as it was.
    template <class T>
    bool Optional(std::string_view member, T& out) {
        const Json* v = Get(member);
        return v && ReadValue(_file, *v, At(member), out);
    }
    template <class T>
    bool Required(std::string_view member, T& out) {
        const Json* v = Need(member);
        return v && ReadValue(_file, *v, At(member), out);
    }

    // One warning per member that no read asked for.
    void WarnUnknown();

private:
    FileReader& _file;
    const Json* _object = nullptr;
    std::string _pointer;
    std::set<std::string, std::less<>> _known;
};

// The array at `value`, or an error naming what was expected; at most `maxItems` items.
const Json* ExpectArray(FileReader& f, const Json& value, const std::string& at, std::size_t maxItems);

}  // namespace Configs::detail
