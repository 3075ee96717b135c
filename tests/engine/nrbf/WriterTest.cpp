/*
 * Checks that the writer turns an object graph into a byte stream the reader takes back, and that
 * it refuses graphs with no stream form. The success tests pass a graph to Write and compare the
 * bytes with a golden stream, or look at what Read makes of them. The refusals are rows of one
 * table, each with a function that builds a faulty graph and a piece of the error it must give.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/Fixtures.h"
#include "tests/engine/nrbf/GoldenProfile.h"

using namespace engine::nrbf;
using namespace nrbftest;

namespace {

// Takes two digits per byte, so "0aff" gives {10, 255}. An odd digit at the end is dropped, and a
// pair with no hex digit makes stoi throw.
std::vector<uint8_t> FromHex(const char* hex) {
    std::vector<uint8_t> out;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    return out;
}

// Searches again from one byte past the start of each match, so overlapping matches count as well:
// "aa" is found twice in "aaa".
size_t Occurrences(const std::vector<uint8_t>& bytes, std::string_view text) {
    size_t n = 0;
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end(); ++it)
        ++n;
    return n;
}

// A root class with the given members, for the writer's checks.
Graph Rooted(std::function<void(Graph&, ClassObject&)> fill) {
    Graph g;
    ClassObject root{"Test.Root", "Test, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", false, {}};
    // The root is still a local here, so objects that fill adds to the graph cannot move it. It
    // goes in last, after those objects.
    fill(g, root);
    g.Root = g.Add(std::move(root));
    return g;
}

TEST(WriterTest, WritesAThreeKeyProfileAsMonoDoes) {
    Profile p;
    p.SyncProps = std::vector<Property>{Long("SoftCurrency", 1500), Bool("noAds", true),
                                        Text("TeamName", "Player", true)};
    const WriteResult w = Write(ToGraph(p));
    ASSERT_TRUE(w) << w.Error;
    // A change in record order, object ids or length prefixes fails here even if the reader would
    // still accept it.
    EXPECT_EQ(w.Bytes, FromHex(kGoldenThreeKeys));
}

TEST(WriterTest, EveryKindSurvivesARoundTripByteForByte) {
    const WriteResult first = Write(KindsGraph());
    ASSERT_TRUE(first) << first.Error;
    const ReadResult read = Read(first.Bytes);
    ASSERT_TRUE(read) << read.Error;
    // Writing what was read must give the first stream again, which fails if the reader loses a
    // value. A mistake shared by reader and writer would pass.
    const WriteResult second = Write(read.Graph);
    ASSERT_TRUE(second) << second.Error;
    EXPECT_EQ(second.Bytes, first.Bytes);
}

TEST(WriterTest, EqualStringsAndSharedObjectsAreWrittenOnce) {
    const Graph g = Rooted([](Graph& graph, ClassObject& root) {
        const Value shared = Value::Ref(graph.Add(ClassObject{"Test.Leaf", {}, false, {}}));
        root.Add("a", MemberType::String(), Value::String("twice-written"))
            .Add("b", MemberType::Object(), Value::String("twice-written"))
            .Add("c", MemberType::SystemClass("Test.Leaf"), shared)
            .Add("d", MemberType::SystemClass("Test.Leaf"), shared);
    });
    const WriteResult w = Write(g);
    ASSERT_TRUE(w) << w.Error;
    EXPECT_EQ(Occurrences(w.Bytes, "twice-written"), 1u);
    EXPECT_EQ(Occurrences(w.Bytes, "Test.Leaf"), 3u);  // two member types and one record

    const ReadResult r = Read(w.Bytes);
    ASSERT_TRUE(r) << r.Error;
    const ClassObject& root = *r.Graph.GetClass(r.Graph.Root);
    EXPECT_EQ(*root.Find("b")->Value.AsString(), "twice-written");
    EXPECT_EQ(root.Find("c")->Value, root.Find("d")->Value);
}

TEST(WriterTest, InvalidUtf8IsWrittenWithReplacementCharacters) {
    // Neither 0xFF nor 0xFE can occur in UTF-8. Each is replaced on its own by U+FFFD, the bytes
    // EF BF BD, so four bytes come back as eight.
    const Graph g = Rooted(
        [](Graph&, ClassObject& root) { root.Add("s", MemberType::String(), Value::String("ok\xFF\xFE")); });
    const WriteResult w = Write(g);
    ASSERT_TRUE(w) << w.Error;
    const ReadResult r = Read(w.Bytes);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(*r.Graph.GetClass(r.Graph.Root)->Find("s")->Value.AsString(), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

// One refused graph. Name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores. Make is a function so that the graph is built inside the test.
struct WriterFailure {
    const char* Name;
    std::function<Graph()> Make;
    const char* Fragment;
};

// GoogleTest finds this by argument lookup and prints the name for a parameter instead of its raw
// bytes.
void PrintTo(const WriterFailure& c, std::ostream* os) {
    *os << c.Name;
}

const WriterFailure kWriterFailures[] = {
    {"EmptyGraph", [] { return Graph{}; }, "root is not an object of the graph"},
    {"DanglingReference",
     [] {
         return Rooted(
             [](Graph&, ClassObject& r) { r.Add("o", MemberType::Object(), Value::Ref(ObjectRef{99})); });
     },
     "reference to object 99 outside the graph"},
    {"PrimitiveOfAnotherType",
     [] {
         return Rooted([](Graph&, ClassObject& r) {
             r.Add("n", MemberType::Prim(PrimitiveType::Int32), Value::Int64(1));
         });
     },
     "Test.Root.n: value does not match its primitive type"},
    {"StringInClassSlot",
     [] {
         return Rooted(
             [](Graph&, ClassObject& r) { r.Add("c", MemberType::SystemClass("X"), Value::String("s")); });
     },
     "a string needs a string or object slot"},
    {"PrimitiveInStringSlot",
     [] { return Rooted([](Graph&, ClassObject& r) { r.Add("s", MemberType::String(), Value::Int32(3)); }); },
     "a primitive needs a primitive or object slot"},
    {"SurrogateChar",
     [] {
         return Rooted([](Graph&, ClassObject& r) {
             r.Add("c", MemberType::Prim(PrimitiveType::Char), Value::Prim(Char{0xD800}));
         });
     },
     "Char outside the basic multilingual plane or a surrogate"},
    {"DecimalWithComma",
     [] {
         return Rooted([](Graph&, ClassObject& r) {
             r.Add("d", MemberType::Prim(PrimitiveType::Decimal), Value::Prim(Decimal{"1,5"}));
         });
     },
     "invalid decimal text"},
    {"ClassTypeWithoutLibrary",
     [] {
         return Rooted([](Graph&, ClassObject& r) { r.Add("c", MemberType::Class("X", ""), Value::Null()); });
     },
     "without a name or library"},
    {"PrimitiveArrayWithABool",
     [] {
         return Rooted([](Graph& g, ClassObject& r) {
             // The slot and the array agree on Int32; only the element is wrong.
             const ObjectRef a =
                 g.Add(ArrayObject{MemberType::Prim(PrimitiveType::Int32), {Value::Bool(true)}});
             r.Add("a", MemberType::PrimitiveArray(PrimitiveType::Int32), Value::Ref(a));
         });
     },
     "array element does not match the array's primitive type"},
    {"IntArrayInStringArraySlot",
     [] {
         return Rooted([](Graph& g, ClassObject& r) {
             // An empty array still has an element type, and that is what fails against the slot.
             const ObjectRef a = g.Add(ArrayObject{MemberType::Prim(PrimitiveType::Int32), {}});
             r.Add("a", MemberType::StringArray(), Value::Ref(a));
         });
     },
     "array of the wrong element type"},
    {"StructContainingItself",
     [] {
         return Rooted([](Graph& g, ClassObject& r) {
             const ObjectRef s = g.Add(ClassObject{"Test.Loop", {}, true, {}});
             // The struct is added first to get its reference, then made to hold itself. As a
             // value type in a slot of its own class it nests without end, until the depth limit
             // stops it.
             g.GetClass(s)->Add("self", MemberType::SystemClass("Test.Loop"), Value::Ref(s));
             r.Add("s", MemberType::SystemClass("Test.Loop"), Value::Ref(s));
         });
     },
     "value types nest deeper than 64 levels"},
    {"BoxedStructContainingItself",
     [] {
         return Rooted([](Graph& g, ClassObject& r) {
             const ObjectRef s = g.Add(ClassObject{"Test.Loop", {}, true, {}});
             // The same loop through an Object slot is stopped not by the depth limit but by the
             // size limit, 4 MiB.
             g.GetClass(s)->Add("self", MemberType::Object(), Value::Ref(s));
             r.Add("s", MemberType::Object(), Value::Ref(s));
         });
     },
     "stream would be larger than 4194304 bytes"},
};

class WriterFailureTest : public testing::TestWithParam<WriterFailure> {};

TEST_P(WriterFailureTest, RefusesAGraphWithNoStreamForm) {
    const WriteResult w = Write(GetParam().Make());
    ASSERT_FALSE(w);
    EXPECT_TRUE(w.Bytes.empty());
    EXPECT_NE(w.Error.find(GetParam().Fragment), std::string::npos) << w.Error;
}

INSTANTIATE_TEST_SUITE_P(Graphs, WriterFailureTest, testing::ValuesIn(kWriterFailures),
                         [](const testing::TestParamInfo<WriterFailure>& info) { return info.param.Name; });

}  // namespace
