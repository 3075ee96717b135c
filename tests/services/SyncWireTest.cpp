/*
 * Pins the JSON text that requests are written to and the rules by which responses are read back,
 * for long, bool and string values. The request tests compare the whole output string, so member
 * order, spacing and number format are all held fixed. The response tests feed literal text to
 * FromJson and check its return value together with what it left in the output object or the error
 * text. A parameterised suite runs the malformed bodies, one per test, against the long reader.
 */
#include "services/SyncWire.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace Integration::SparkSync;

TEST(SyncWireRequest, MembersKeepTheirOrderAndLongsAreExact) {
    SyncRequestLong r;
    // A double has 53 bits of precision, so a writer that went through one would turn
    // 9223372036854775807 into 9223372036854775808. The two limits catch that.
    r.Buffer = {{"lsc_99", 0, false},
                {"spl_98", 3, true},
                {"min", std::numeric_limits<int64_t>::min(), false},
                {"max", std::numeric_limits<int64_t>::max(), false}};
    EXPECT_EQ(SyncWire::ToJson(r),
              "{\"Buffer\":[{\"k\":\"lsc_99\",\"v\":0,\"o\":false},{\"k\":\"spl_98\",\"v\":3,\"o\":true},"
              "{\"k\":\"min\",\"v\":-9223372036854775808,\"o\":false},"
              "{\"k\":\"max\",\"v\":9223372036854775807,\"o\":false}]}");
}

TEST(SyncWireRequest, BoolsAndEmptyRequests) {
    SyncRequestBool r;
    EXPECT_EQ(SyncWire::ToJson(r), "{\"Buffer\":[]}");
    r.Buffer = {{"noAds", true, true}};
    EXPECT_EQ(SyncWire::ToJson(r), "{\"Buffer\":[{\"k\":\"noAds\",\"v\":true,\"o\":true}]}");
}

TEST(SyncWireRequest, StringsAreEscapedAndNoStringIsNull) {
    SyncRequestString r;
    // A missing string must come out as null and an empty one as \"\". In the last entry 0xFF
    // can't occur in UTF-8 and 0xC3 lacks its continuation byte, so each becomes its own U+FFFD
    // (EF BF BD) while x and y survive. The valid pair C3 A9 passes through unescaped.
    r.Buffer = {{"deepLink", std::nullopt, false},
                {"TeamName", std::string(""), false},
                {"q", std::string("a\"b\\c\n\t\x01 \xC3\xA9"), true},
                {"bad", std::string("x\xFF\xC3y"), false}};
    EXPECT_EQ(SyncWire::ToJson(r),
              "{\"Buffer\":[{\"k\":\"deepLink\",\"v\":null,\"o\":false},{\"k\":\"TeamName\",\"v\":\"\",\"o\":"
              "false},"
              "{\"k\":\"q\",\"v\":\"a\\\"b\\\\c\\n\\t\\u0001 \xC3\xA9\",\"o\":true},"
              "{\"k\":\"bad\",\"v\":\"x\xEF\xBF\xBD\xEF\xBF\xBDy\",\"o\":false}]}");
}

TEST(SyncWireEntry, TextFormForLogs) {
    // Unlike the wire form, this one quotes numbers and flags and puts a space after each comma.
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((SyncStructLong{"CurrentLevel", 5, false}).ToString(),
              "{\"k\":\"CurrentLevel\", \"v\":\"5\", \"o\":\"false\"}");
    EXPECT_EQ((SyncStructBool{"noAds", true, true}).ToString(),
              "{\"k\":\"noAds\", \"v\":\"true\", \"o\":\"true\"}");
}

TEST(SyncWireResponse, ReadsAnyOrderAndWhitespaceAndIgnoresUnknownMembers) {
    SyncResponseLong out;
    std::string error;
    ASSERT_TRUE(SyncWire::FromJson(
        " { \"x\": 1, \"Data\" : [ {\"v\": -9223372036854775808, \"k\": \"a\", \"extra\": [1]},"
        " {\"k\":\"b\",\"v\":9223372036854775807} ] } ",
        out, error))
        << error;
    ASSERT_EQ(out.Data.size(), 2u);
    EXPECT_EQ(out.Data[0].k, "a");
    EXPECT_EQ(out.Data[0].v, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(out.Data[1].v, std::numeric_limits<int64_t>::max());

    SyncResponseString strings;
    ASSERT_TRUE(
        SyncWire::FromJson("{\"Data\":[{\"k\":\"a\",\"v\":null},{\"k\":\"b\",\"v\":\"\"}]}", strings, error));
    EXPECT_EQ(strings.Data[0].v, std::nullopt);
    EXPECT_EQ(strings.Data[1].v, std::optional<std::string>(""));
}

struct BadLongResponse {
    const char* Name;
    std::string Body;
};

void PrintTo(const BadLongResponse& c, std::ostream* os) {
    *os << c.Name;
}

class SyncWireBadResponse : public testing::TestWithParam<BadLongResponse> {};

TEST_P(SyncWireBadResponse, IsRefusedWhole) {
    SyncResponseLong out;
    // The leftover entry makes the emptiness check below meaningful: a refused body must clear the
    // output, not just leave it untouched.
    out.Data.push_back({"stale", 1});
    std::string error;
    EXPECT_FALSE(SyncWire::FromJson(GetParam().Body, out, error));
    EXPECT_TRUE(out.Data.empty());
    EXPECT_FALSE(error.empty());
}

// The names become test name suffixes, so they must be unique and alphanumeric. 1e3 is refused
// although it is a whole number, and the two range cases lie one step outside int64. TooLarge is
// well-formed JSON whose extra member would otherwise be ignored; its padding alone is
// MaxResponseBytes long, so the text around it takes the body over the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncWireBadResponse,
    testing::Values(BadLongResponse{"NotJson", "{\"Data\":["}, BadLongResponse{"NotObject", "[1]"},
                    BadLongResponse{"NoData", "{\"data\":[]}"},
                    BadLongResponse{"DataNotArray", "{\"Data\":{}}"},
                    BadLongResponse{"EntryNotObject", "{\"Data\":[1]}"},
                    BadLongResponse{"KeyNotString", "{\"Data\":[{\"k\":1,\"v\":1}]}"},
                    BadLongResponse{"NoValue", "{\"Data\":[{\"k\":\"a\"}]}"},
                    BadLongResponse{"Fraction", "{\"Data\":[{\"k\":\"a\",\"v\":1.5}]}"},
                    BadLongResponse{"Exponent", "{\"Data\":[{\"k\":\"a\",\"v\":1e3}]}"},
                    BadLongResponse{"AboveInt64", "{\"Data\":[{\"k\":\"a\",\"v\":9223372036854775808}]}"},
                    BadLongResponse{"BelowInt64", "{\"Data\":[{\"k\":\"a\",\"v\":-9223372036854775809}]}"},
                    BadLongResponse{"StringValue", "{\"Data\":[{\"k\":\"a\",\"v\":\"1\"}]}"},
                    BadLongResponse{"InvalidUtf8", "{\"Data\":[{\"k\":\"\xFF\",\"v\":1}]}"},
                    BadLongResponse{"TooLarge", "{\"Data\":[],\"pad\":\"" +
                                                    std::string(SyncWire::MaxResponseBytes, 'x') + "\"}"}),
    [](const testing::TestParamInfo<BadLongResponse>& info) { return info.param.Name; });

TEST(SyncWireResponse, BoolAndStringValuesMustHaveTheirType) {
    std::string error;
    SyncResponseBool bools;
    // The number 1 is not taken for true, nor is true turned into text below.
    EXPECT_FALSE(SyncWire::FromJson("{\"Data\":[{\"k\":\"a\",\"v\":1}]}", bools, error));
    EXPECT_TRUE(SyncWire::FromJson("{\"Data\":[{\"k\":\"a\",\"v\":false}]}", bools, error));
    SyncResponseString strings;
    EXPECT_FALSE(SyncWire::FromJson("{\"Data\":[{\"k\":\"a\",\"v\":true}]}", strings, error));
}
