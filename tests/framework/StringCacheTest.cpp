/*
 * Checks the cached number and bool texts: equal values must share one text object, held texts
 * must outlive a purge, and memory must follow a fixed formula. Sharing is tested by comparing
 * `get()` addresses, since equal characters alone would not prove it. The cache is static, so
 * entries stay in it until PurgeCache is called.
 */
#include "framework/StringCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "framework/SceneExt.h"

using Utility::SharedText;
using Utility::StringCache;

TEST(StringCacheTest, TheSameNumberGivesTheSameTextObject) {
    SharedText a = StringCache::CachedString(7);
    SharedText b = StringCache::CachedString(7);
    SharedText wide = StringCache::CachedString(int64_t{7});
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.get(), wide.get());
    EXPECT_EQ(a.str(), "7");
    EXPECT_EQ(StringCache::CachedString(true).get(), StringCache::CachedString(true).get());
}

TEST(StringCacheTest, TextsAreTheDecimalForm) {
    struct Case {
        int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-42, "-42"},
        {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringCache::GetString(c.value), c.text);
    EXPECT_EQ(StringCache::CachedString(false), "false");
    EXPECT_EQ(Utility::SceneExt::ToStringNonAlloc(true), "true");
}

TEST(StringCacheTest, APurgedTextStaysValidForWhoeverHoldsIt) {
    SharedText held = StringCache::CachedString(1234);
    const std::string* before = held.get();
    StringCache::PurgeCache();
    EXPECT_EQ(StringCache::Count(), 0u);
    EXPECT_EQ(held.str(), "1234");  // under ASan a dangling text would fail here
    SharedText fresh = StringCache::CachedString(1234);
    EXPECT_EQ(fresh, "1234");
    // `held` still keeps the old text alive, so its address cannot be reused and a different
    // address proves a new object.
    EXPECT_NE(fresh.get(), before);
}

TEST(StringCacheTest, MemoryIsEightBytesAKeyAndTwoATextCharacter) {
    StringCache::CachedString(5);
    StringCache::CachedString(-10);
    // "5" and "-10" have 1 and 3 characters: 16 bytes of keys plus 8 of text gives 24.
    EXPECT_EQ(StringCache::CalculateMemory(), 2 * 8 + 2 * (1 + 3));
}
