/*
 * Keeps one shared text per number in a map that belongs to the current runtime. Lookups add
 * missing entries, and handles share ownership of the text, so emptying the map frees only texts
 * nobody holds.
 */
#include "framework/StringCache.h"

#include <unordered_map>

#include "engine/core/Runtime.h"

namespace Utility {

struct StringCache::State {
    std::unordered_map<int64_t, std::shared_ptr<const std::string>> Cache;
};

namespace {
StringCache::State& S() {
    return engine::Runtime::Current().State<StringCache::State>();
}
}  // namespace

const std::string& SharedText::Empty() {
    // Gives str() something to refer to when a handle holds no text.
    static const std::string empty;
    return empty;
}

SharedText StringCache::GetString(int64_t value) {
    auto& cache = S().Cache;
    auto it = cache.find(value);
    if (it == cache.end())
        it = cache.emplace(value, std::make_shared<const std::string>(std::to_string(value))).first;
    return SharedText(it->second);
}

SharedText StringCache::CachedString(bool value) {
    // Immutable constants, shared by every runtime.
    static const auto trueText = std::make_shared<const std::string>(True);
    // Kept outside the map, so PurgeCache and Count do not touch these two.
    static const auto falseText = std::make_shared<const std::string>(False);
    return SharedText(value ? trueText : falseText);
}

void StringCache::PurgeCache() {
    S().Cache.clear();
}

int64_t StringCache::CalculateMemory() {
    int64_t bytes = 0;
    for (const auto& [key, text] : S().Cache)
        bytes += static_cast<int64_t>(sizeof(key)) + 2 * static_cast<int64_t>(text->size());
    return bytes;
}

size_t StringCache::Count() {
    return S().Cache.size();
}

}  // namespace Utility
