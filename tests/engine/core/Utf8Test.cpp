/*
 * Feeds fixed byte strings to the UTF-8 helpers: a table of single characters and malformed
 * sequences for decoding and validation, then one damaged string for repair and counting, and four
 * code points encoded in turn.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8Test, DecodesOneCharacterOrRefusesTheBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t length;  // 0: not one valid character
        char32_t codePoint;
    };
    const Case cases[] = {
        {"ascii", "A", 1, U'A'},
        {"two bytes", "\xC3\xA9", 2, U'\u00E9'},
        {"three bytes", "\xE2\x82\xAC", 3, U'\u20AC'},
        {"four bytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"overlong slash", "\xC0\xAF", 0, 0},
        {"overlong three bytes", "\xE0\x80\x80", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"truncated", "\xE2\x82", 0, 0},
        {"stray continuation", "\x80", 0, 0},
        {"bad continuation", "\xC3\x41", 0, 0},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char32_t cp = 0;
        EXPECT_EQ(engine::DecodeUtf8(c.bytes, cp), c.length);
        if (c.length) {
            EXPECT_EQ(cp, c.codePoint);
        }
        // Empty input decodes to length 0 yet counts as valid, since 0 equals its size; a refused
        // non-empty string has length 0 against a size of at least 1.
        EXPECT_EQ(engine::IsValidUtf8(c.bytes), c.length == c.bytes.size());
    }
}

TEST(Utf8Test, SanitizingCountingAndAppendingAgree) {
    const std::string broken = "a\xE2\x82 \xC3\xA9\xFF";
    // The cut-off pair E2 82 becomes a single U+FFFD here, while the count below takes E2 and 82
    // separately: a, E2, 82, space, é and FF make 6.
    EXPECT_EQ(engine::SanitizeUtf8(broken), "a\xEF\xBF\xBD \xC3\xA9\xEF\xBF\xBD");
    EXPECT_EQ(engine::CountCodePoints("a\xC3\xA9\xE2\x82\xAC"), 3u);
    EXPECT_EQ(engine::CountCodePoints(broken), 6u) << "each invalid byte counts as one";
    std::string out;
    for (char32_t cp : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'})
        EXPECT_TRUE(engine::AppendUtf8(out, cp));
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_FALSE(engine::AppendUtf8(out, 0xD800));
    EXPECT_FALSE(engine::AppendUtf8(out, 0x110000));
}
