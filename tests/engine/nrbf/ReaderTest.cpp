/*
 * Checks the reader against streams assembled byte by byte with StreamBuilder, so layouts and
 * faults can be tested that the writer has no reason to produce. Hand-built valid streams are read
 * and their graphs inspected. Two tables then drive parameterized tests: one pairs each malformed
 * stream with the message and exact offset expected, the other pairs a stream with the limit it
 * exceeds. Finally a small profile made by the real writer is cut at every length and altered at
 * every byte, to show that damage ends in an error or in a graph that can be written again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/Fixtures.h"
#include "tests/engine/nrbf/StreamBuilder.h"

using namespace engine::nrbf;
using namespace nrbftest;

namespace {

// Member type codes, which follow the member names in a class record. They are a separate
// numbering from the record type that opens a record: there, 5 starts a class with a library, as
// in the first test.
constexpr uint8_t kString = 1, kObject = 2, kObjectArray = 5;

// The root has three members: a reference to a string defined only after the root, and two
// structs. A library record sits between the first two values, where the reader must take it in
// without counting it as a member.
TEST(ReaderTest, ResolvesForwardReferencesLibrariesBetweenValuesAndSharedMetadata) {
    StreamBuilder b;
    b.Header(1);
    b.U8(4).I32(1).Str("Root").I32(3).Str("text").Str("item").Str("more").U8(kString).U8(kObject).U8(kObject);
    b.Ref(5);  // the string comes later
    b.Library(2, "Lib");
    // The negative id marks a struct stored in place, and the graph reports it as a value type.
    // The bytes after the name say one member "n", primitive, Int32, library 2, then the value 7.
    b.U8(5).I32(-3).Str("Item").I32(1).Str("n").U8(0).U8(8).I32(2).I32(7);  // inline struct, library 2
    // Record type 1 carries only its own id, the id whose class layout it reuses, and the values.
    // Name, member and library must therefore come from -3, which the checks on "more" confirm.
    b.U8(1).I32(-4).I32(-3).I32(8);                                         // same class, metadata of -3
    b.String(5, "later").End();

    const ReadResult r = Read(b.Bytes);
    ASSERT_TRUE(r) << r.Error;
    const ClassObject& root = *r.Graph.GetClass(r.Graph.Root);
    EXPECT_EQ(*root.Find("text")->Value.AsString(), "later");
    const ClassObject* item = r.Graph.GetClass(root.Find("item")->Value);
    const ClassObject* more = r.Graph.GetClass(root.Find("more")->Value);
    ASSERT_TRUE(item && more);
    EXPECT_EQ(item->Library, "Lib");
    EXPECT_TRUE(item->IsValueType);
    EXPECT_EQ(*item->Find("n")->Value.Get<int32_t>(), 7);
    EXPECT_EQ(more->Name, "Item");
    EXPECT_EQ(more->Library, "Lib");
    EXPECT_EQ(*more->Find("n")->Value.Get<int32_t>(), 8);
}

TEST(ReaderTest, ReadsArraysWithNullRunsAndBoxedPrimitives) {
    StreamBuilder b;
    b.Header(1).SystemClass1(1, "Root", "list", kObjectArray).Ref(2);
    // The records below fill the six slots as 2 nulls + 1 boxed value + 2 nulls + 1 reference, so
    // 42 lands at index 2 and the Int64 array at index 5. The two null runs differ in the width of
    // their count: one byte for type 13, four for type 14.
    b.U8(16).I32(2).I32(6);  // six slots
    b.U8(13).U8(2);          // two nulls
    b.U8(8).U8(8).I32(42);   // a boxed Int32
    b.U8(14).I32(2);         // two more nulls
    b.Ref(3);                // the Int64 array below
    b.U8(15).I32(3).I32(2).U8(9).I64(-1).I64(std::numeric_limits<int64_t>::max());
    b.End();

    const ReadResult r = Read(b.Bytes);
    ASSERT_TRUE(r) << r.Error;
    const ArrayObject& list = *r.Graph.GetArray(r.Graph.GetClass(r.Graph.Root)->Find("list")->Value);
    ASSERT_EQ(list.Elements.size(), 6u);
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_TRUE(list.Elements[i].IsNull()) << i;
    EXPECT_EQ(*list.Elements[2].Get<int32_t>(), 42);
    const ArrayObject* longs = r.Graph.GetArray(list.Elements[5]);
    ASSERT_TRUE(longs);
    EXPECT_EQ(*longs->Elements[0].Get<int64_t>(), -1);
    EXPECT_EQ(*longs->Elements[1].Get<int64_t>(), std::numeric_limits<int64_t>::max());
}

// Each bad byte becomes one U+FFFD (EF BF BD): 0xFF can never occur in UTF-8, and the final 0xC3
// lacks its second byte. The literals are split because "b" is a hex digit and would be taken into
// the escape before it.
TEST(ReaderTest, InvalidUtf8InAStringBecomesReplacementCharacters) {
    StreamBuilder b;
    b.Header(1)
        .SystemClass1(1, "R", "s", kString)
        .String(2,
                "a\xFF"
                "b\xC3")
        .End();
    const ReadResult r = Read(b.Bytes);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(*r.Graph.GetClass(r.Graph.Root)->Find("s")->Value.AsString(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

// Each case builds a stream that is bad at one place and returns that place.
struct FailureCase {
    const char* Name;
    std::function<size_t(StreamBuilder&)> Build;
    const char* Fragment;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

size_t Here(const StreamBuilder& b) {
    return b.Bytes.size();
}

// Where a case saves Here(b) before appending more, the bad item starts at that offset. The valid
// part in front matters as well: it has to bring the reader to the intended place without an
// earlier error.
const FailureCase kFailures[] = {
    {"EmptyInput", [](StreamBuilder&) { return size_t{0}; }, "data ends inside the stream header"},
    {"NoHeader",
     [](StreamBuilder& b) {
         b.U8(5).I32(1);
         return size_t{0};
     },
     "does not start with a serialization header"},
    {"Version2",
     [](StreamBuilder& b) {
         // The major version follows the type byte and two 4-byte ids, at 1 + 4 + 4 = 9.
         b.U8(0).I32(1).I32(-1).I32(2).I32(0);
         return size_t{9};
     },
     "unsupported format version 2.0"},
    {"RootIdZero",
     [](StreamBuilder& b) {
         b.Header(0).End();
         return size_t{1};
     },
     "root id 0 is not positive"},
    {"NoMessageEnd",
     [](StreamBuilder& b) {
         b.Header().SystemClassPrim(1, "R", "m", 8).I32(5);
         return Here(b);
     },
     "data ends before the message end record"},
    {"TrailingBytes",
     [](StreamBuilder& b) {
         b.Header().SystemClassPrim(1, "R", "m", 8).I32(5).End().U8(0);
         return Here(b) - 1;
     },
     "1 bytes after the message end record"},
    {"DanglingReference",
     [](StreamBuilder& b) {
         // Forward references are legal, so this one can only be judged once the rest has been
         // read. The error must still point at the reference and not at the end of the stream.
         b.Header().SystemClass1(1, "R", "s", kString);
         size_t at = Here(b);
         b.Ref(9).End();
         return at;
     },
     "reference to id 9, which no record defines"},
    {"DuplicateId",
     [](StreamBuilder& b) {
         b.Header().SystemClass1(1, "R", "s", kString).Ref(2).String(2, "a");
         size_t at = Here(b);
         b.String(2, "b").End();
         return at;
     },
     "duplicate id 2"},
    {"StringPastEnd",
     [](StreamBuilder& b) {
         // The offset is that of the length prefix, not of the text or the end of data.
         b.Header().SystemClass1(1, "R", "s", kString).U8(6).I32(2);
         size_t at = Here(b);
         b.U8(100).U8('a').U8('b');
         return at;
     },
     "string of 100 bytes runs past the end of data"},
    {"FifthLengthByteTooLarge",
     [](StreamBuilder& b) {
         // Each prefix byte carries 7 bits, so four of them hold 28 and the fifth has room for 3
         // more in a positive int32. 0x08 would set bit 31.
         b.Header().U8(6).I32(2);
         size_t at = Here(b);
         b.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x08);
         return at;
     },
     "invalid length prefix"},
    {"ReferenceToStringInClassSlot",
     [](StreamBuilder& b) {
         // Member type 3 names a class, so a string may not fill the slot. The target is defined
         // after the reference, yet the fault belongs to the reference; the next case puts the
         // string record directly in the slot.
         b.Header().U8(4).I32(1).Str("R").I32(1).Str("c").U8(3).Str("Some.Class");
         size_t at = Here(b);
         b.Ref(2).String(2, "x").End();
         return at;
     },
     "reference to a string where a class or array is expected"},
    {"StringRecordInClassSlot",
     [](StreamBuilder& b) {
         b.Header().U8(4).I32(1).Str("R").I32(1).Str("c").U8(3).Str("Some.Class");
         size_t at = Here(b);
         b.String(2, "x").End();
         return at;
     },
     "string record where a class or array is expected"},
    {"BooleanTwo",
     [](StreamBuilder& b) {
         b.Header().SystemClassPrim(1, "R", "b", 1);
         size_t at = Here(b);
         b.U8(2).End();
         return at;
     },
     "boolean byte 2 is neither 0 nor 1"},
    {"InvalidChar",
     [](StreamBuilder& b) {
         // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte.
         b.Header().SystemClassPrim(1, "R", "c", 3);
         size_t at = Here(b);
         b.U8(0xC3).U8(0x28).End();
         return at;
     },
     "char is not valid UTF-8"},
    {"InvalidDecimal",
     [](StreamBuilder& b) {
         // Decimals are stored as text, and an exponent is not part of the accepted form.
         b.Header().SystemClassPrim(1, "R", "d", 5);
         size_t at = Here(b);
         b.Str("1e5").End();
         return at;
     },
     "invalid decimal text"},
    {"InvalidPrimitiveType",
     [](StreamBuilder& b) {
         b.Header().U8(4).I32(1).Str("R").I32(1).Str("m").U8(0);
         size_t at = Here(b);
         b.U8(4);
         return at;
     },
     "invalid primitive type 4"},
    {"UnknownRecord",
     [](StreamBuilder& b) {
         b.Header();
         size_t at = Here(b);
         b.U8(19);
         return at;
     },
     "unknown record type 19"},
    {"MethodCall",
     [](StreamBuilder& b) {
         b.Header();
         size_t at = Here(b);
         b.U8(21);
         return at;
     },
     "remoting method records are not supported"},
    {"MembersWithoutTypes",
     [](StreamBuilder& b) {
         // This record type gives member names without their types, so the reader could not tell
         // how to parse the values.
         b.Header();
         size_t at = Here(b);
         b.U8(3).I32(1);
         return at;
     },
     "without member types"},
    {"SecondHeader",
     [](StreamBuilder& b) {
         b.Header();
         size_t at = Here(b);
         b.Header();
         return at;
     },
     "second serialization header"},
    {"NullAtTopLevel",
     [](StreamBuilder& b) {
         b.Header();
         size_t at = Here(b);
         b.Null().End();
         return at;
     },
     "cannot stand at the top level"},
    {"MessageEndInsideObject",
     [](StreamBuilder& b) {
         b.Header().SystemClass1(1, "R", "o", kObject);
         size_t at = Here(b);
         b.End();
         return at;
     },
     "message end inside an object"},
    {"NegativeReference",
     [](StreamBuilder& b) {
         b.Header().SystemClass1(1, "R", "o", kObject);
         size_t at = Here(b);
         b.Ref(-3).End();
         return at;
     },
     "which is not positive"},
    {"ZeroId",
     [](StreamBuilder& b) {
         b.Header();
         size_t at = Here(b);
         b.String(0, "x").End();
         return at;
     },
     "id 0 is not a valid id"},
    {"NullRunOverrunsArray",
     [](StreamBuilder& b) {
         // Three slots and a run of 4 nulls: the excess is 4 - 3 = 1, and the offset is the start
         // of the run's record.
         b.Header().SystemClass1(1, "R", "a", kObjectArray).Ref(2).U8(16).I32(2).I32(3);
         size_t at = Here(b);
         b.U8(13).U8(4).End();
         return at;
     },
     "run of 4 nulls overruns the array by 1"},
    {"NullRunInMember",
     [](StreamBuilder& b) {
         b.Header().SystemClass1(1, "R", "o", kObject);
         size_t at = Here(b);
         b.U8(13).U8(2).End();
         return at;
     },
     "run of nulls outside an array"},
    {"ArrayTooLong",
     [](StreamBuilder& b) {
         // No limits are passed in these cases, so the 65536 in the message is the default.
         b.Header().SystemClass1(1, "R", "a", kObjectArray).Ref(2).U8(16).I32(2);
         size_t at = Here(b);
         b.I32(70000).End();
         return at;
     },
     "array length 70000 outside 0..65536"},
    {"PrimitiveArrayPastEnd",
     [](StreamBuilder& b) {
         // 1000 Int64 values need 8000 bytes and none follow. The length is blamed, although the
         // element type after it is needed to know the size.
         b.Header().U8(15).I32(1);
         size_t at = Here(b);
         b.I32(1000).U8(9);
         return at;
     },
     "array of 1000 elements runs past the end of data"},
    {"RectangularArray",
     [](StreamBuilder& b) {
         b.Header().U8(7).I32(1);
         size_t at = Here(b);
         b.U8(2).I32(2);
         return at;
     },
     "multi-dimensional arrays and arrays with lower bounds are not supported"},
    {"NegativeMemberCount",
     [](StreamBuilder& b) {
         b.Header().U8(4).I32(1).Str("R");
         size_t at = Here(b);
         b.I32(-1);
         return at;
     },
     "member count -1"},
    {"UnknownLibrary",
     [](StreamBuilder& b) {
         // With no members, the library id comes straight after the count of 0.
         b.Header().U8(5).I32(1).Str("R").I32(0);
         size_t at = Here(b);
         b.I32(7);
         return at;
     },
     "unknown library id 7"},
    {"ReferenceToLibrary",
     [](StreamBuilder& b) {
         // Libraries and objects are looked up by id alike, so a reference that hits a library
         // gets its own message instead of "no record defines".
         b.Header().Library(2, "L").SystemClass1(1, "R", "o", kObject);
         size_t at = Here(b);
         b.Ref(2).End();
         return at;
     },
     "reference to id 2, which is a library"},
    {"UnknownMetadata",
     [](StreamBuilder& b) {
         // The offset is the start of the record, not the metadata id five bytes into it.
         b.Header();
         size_t at = Here(b);
         b.U8(1).I32(1).I32(77);
         return at;
     },
     "metadata of unknown id 77"},
    {"RootIsAString",
     [](StreamBuilder& b) {
         // Offset 1 is the root id inside the header: the string itself is valid, and the root id
         // is what names the wrong kind of object.
         b.Header().String(1, "x").End();
         return size_t{1};
     },
     "root id 1 names no class or array"},
};

class ReaderFailureTest : public testing::TestWithParam<FailureCase> {};

// Needs both the message and the exact offset, so a stream rejected for another reason does not
// pass. A failed read must also hand back no objects, not the part read so far.
TEST_P(ReaderFailureTest, FailsWithTheOffsetOfTheFault) {
    StreamBuilder b;
    const size_t offset = GetParam().Build(b);
    const ReadResult r = Read(b.Bytes);
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error.find(GetParam().Fragment), std::string::npos) << r.Error;
    EXPECT_EQ(r.ErrorOffset, offset) << r.Error;
    EXPECT_TRUE(r.Graph.Objects.empty());
}

INSTANTIATE_TEST_SUITE_P(Streams, ReaderFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.Name; });

struct LimitCase {
    const char* Name;
    Limits Limit;
    std::function<void(StreamBuilder&)> Build;
    const char* Fragment;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.Name;
}

// Starts from the default limits and changes only what the callback sets, so the other limits keep
// their defaults and stay out of the way.
Limits With(std::function<void(Limits&)> change) {
    Limits l;
    change(l);
    return l;
}

// Each stream goes just past its limit where that is practical: 5 string bytes against 4, 4
// objects against 3, 11 slots against 10, 3 members against 2.
const LimitCase kLimitCases[] = {
    {"Bytes", With([](Limits& l) { l.MaxBytes = 20; }),
     [](StreamBuilder& b) { b.Header().String(1, "far too long for twenty bytes").End(); },
     "larger than the limit of 20"},
    {"StringBytes", With([](Limits& l) { l.MaxStringBytes = 4; }),
     [](StreamBuilder& b) { b.Header().SystemClass1(1, "R", "s", kString).String(2, "hello").End(); },
     "string of 5 bytes is longer than the limit of 4"},
    {"Objects", With([](Limits& l) { l.MaxObjects = 3; }),
     [](StreamBuilder& b) { b.Header().String(1, "a").String(2, "b").String(3, "c").String(4, "d").End(); },
     "more than 3 objects"},
    {"Slots", With([](Limits& l) { l.MaxSlots = 10; }),
     [](StreamBuilder& b) { b.Header().U8(16).I32(1).I32(11).U8(14).I32(11).End(); },
     "more than 10 members and array elements"},
    {"Members", With([](Limits& l) { l.MaxMembers = 2; }),
     [](StreamBuilder& b) { b.Header().U8(4).I32(1).Str("R").I32(3); }, "member count 3 outside 0..2"},
    {"Depth", Limits{},
     [](StreamBuilder& b) {
         // Forty structs, each inline in an object member of the one before.
         b.Header();
         // The outermost struct gets id 1, which makes it the root; the others get -2 to -40, so
         // each id is unique and negative as inline structs need. Forty levels pass the default
         // depth of 32.
         for (int i = 0; i < 40; ++i)
             b.U8(4).I32(i == 0 ? 1 : -(i + 1)).Str("N").I32(1).Str("n").U8(kObject);
         b.Null().End();
     },
     "records nest deeper than 32 levels"},
};

class ReaderLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(ReaderLimitTest, RefusesStreamsBeyondTheLimit) {
    StreamBuilder b;
    GetParam().Build(b);
    const ReadResult r = Read(b.Bytes, GetParam().Limit);
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error.find(GetParam().Fragment), std::string::npos) << r.Error;
}

INSTANTIATE_TEST_SUITE_P(Limits, ReaderLimitTest, testing::ValuesIn(kLimitCases),
                         [](const testing::TestParamInfo<LimitCase>& info) { return info.param.Name; });

// Small enough to try every byte, yet it holds each property kind, an absent string, a negative
// number and a server-only flag.
std::vector<uint8_t> SmallProfileBytes() {
    Profile p;
    p.SyncProps =
        std::vector<Property>{Long("SoftCurrency", 250), Bool("noAds", true), Text("TeamName", "Player"),
                              Text("deepLink", std::nullopt), Long("lscw_0", -3, true)};
    return Write(ToGraph(p)).Bytes;
}

// The whole stream must read first, or failing prefixes would prove nothing. Lengths run from 0 to
// one byte short; since the message end record comes last, no prefix is complete, and the reported
// offset may not lie beyond the bytes given.
TEST(ReaderTest, EveryTruncationFailsWithAnError) {
    const std::vector<uint8_t> bytes = SmallProfileBytes();
    ASSERT_TRUE(Read(bytes));
    for (size_t n = 0; n < bytes.size(); ++n) {
        const ReadResult r = Read(std::span(bytes.data(), n));
        ASSERT_FALSE(r) << "prefix of " << n << " bytes read as a whole stream";
        EXPECT_LE(r.ErrorOffset, n);
    }
}

// Tries four values at each position: zero, 0x7F, 0xFF and the original plus one, which the cast
// wraps from 0xFF to 0x00. Some changes still give a valid stream, such as a different letter in a
// string, so success is allowed as long as the graph can be written.
TEST(ReaderTest, CorruptedBytesGiveAnErrorOrAGraphThatWritesAgain) {
    const std::vector<uint8_t> original = SmallProfileBytes();
    for (size_t i = 0; i < original.size(); ++i) {
        for (uint8_t value :
             {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}, static_cast<uint8_t>(original[i] + 1)}) {
            std::vector<uint8_t> bytes = original;
            bytes[i] = value;
            const ReadResult r = Read(bytes);
            if (!r) {
                EXPECT_FALSE(r.Error.empty());
                continue;
            }
            // Whatever reads is a graph the writer accepts.
            EXPECT_TRUE(Write(r.Graph)) << "byte " << i << " set to " << int(value);
        }
    }
}

}  // namespace
