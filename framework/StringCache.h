#pragma once
// Decimal texts of integers, built once and kept, so counters and timers can be shown every frame
// without building strings. A text is handed out shared: it stays valid for whoever holds it even
// after PurgeCache, and asking again for the same number gives the same object until then.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Utility {

class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::shared_ptr<const std::string> text) : _text(std::move(text)) {}

    const std::string& str() const { return _text ? *_text : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    // The text object itself: equal for two handles of the same cached text.
    const std::string* get() const { return _text.get(); }
    bool operator==(std::string_view other) const { return str() == other; }

private:
    static const std::string& Empty();
    std::shared_ptr<const std::string> _text;
};

class StringCache {
public:
    static constexpr std::string_view True = "true";
    static constexpr std::string_view False = "false";

    static SharedText GetString(int64_t value);
    template <std::integral I>
    requires(!std::same_as<I, bool>) static SharedText CachedString(I value) {
        return GetString(static_cast<int64_t>(value));
    }
    // "true" or "false": the same two text objects for the whole run.
    static SharedText CachedString(bool value);

    static void PurgeCache();
    // Rough size in bytes: 8 per key plus the UTF-16 size of every text.
    static int64_t CalculateMemory();
    static size_t Count();

    struct State;
};

}  // namespace Utility
