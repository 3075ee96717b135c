/*
 * Checks command-line parsing from both sides: one full set of valid options, then a table of bad
 * ones. ParseArguments returns the options and an error text together, and an empty error means
 * success.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

using app::ParseArguments;

TEST(AppOptions, ReadsTheRunnerOptions) {
    auto r = ParseArguments({"--headless", "--level", "3", "--taps", "1.5,2,4.25", "--seed", "7", "--report",
                             "json", "--size", "1080x1920", "--language", "German"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.level, 3);
    // Exact comparison works because 1.5, 2 and 4.25 have exact binary representations.
    EXPECT_EQ(r.options.taps, (std::vector<float>{1.5f, 2.0f, 4.25f}));
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.width, 1080);
    EXPECT_EQ(r.options.height, 1920);
    EXPECT_EQ(r.options.language, "German");
}

TEST(AppOptions, RefusesBadInputWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The "nan" entry matters because NaN compares false with everything, so a plain "less than
    // zero" test would let it through.
    const Case cases[] = {
        {{"--level", "0"}, "--level"},     {{"--level"}, "--level"},        {{"--taps", "1,x"}, "'x'"},
        {{"--taps", "-1"}, "'-1'"},        {{"--seed", "-3"}, "--seed"},    {{"--size", "100"}, "--size"},
        {{"--report", "xml"}, "--report"}, {{"--bogus"}, "unknown option"}, {{"--taps", "nan"}, "'nan'"},
        {{"--language"}, "--language"},
    };
    for (const auto& c : cases) {
        auto r = ParseArguments(c.args);
        // Accepted input fails here too, since an empty error can't contain the fragment.
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}
