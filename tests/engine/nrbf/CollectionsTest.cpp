/*
 * Tests the helpers that store dictionaries and lists in an object graph using the layout of the
 * .NET collections. Some tests check the derived numbers and type names directly. Others add a
 * collection to a Graph, sometimes alter its stored members, and read it back through the
 * reference that the add call returned. Damaged collections must give an error and no entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/nrbf/Collections.h"

using namespace engine::nrbf;

namespace {

const MemberType kString = MemberType::String();
const MemberType kInt64 = MemberType::Prim(PrimitiveType::Int64);

// The size changes only when one more entry no longer fits. Doubling 3 gives 6, and the next prime
// in the .NET table is 7, so 4 entries give 7; doubling 7 gives 14, then 17 for 8 entries.
// Likewise 431 entries still fit in 431, and the next one moves the size to 919.
TEST(CollectionsTest, HashSizeFollowsTheGrowthOfADictionaryFilledByAdds) {
    const std::pair<size_t, int32_t> cases[] = {{0, 0},  {1, 3},     {3, 3},     {4, 7},     {8, 17},
                                                {9, 17}, {430, 431}, {431, 431}, {432, 919}, {5000, 8419}};
    for (auto [count, size] : cases)
        EXPECT_EQ(DictionaryHashSize(count), size) << count;
}

// The fifth item outgrows 4 and gives 8; 1000 items end at 1024. An empty list has no capacity at
// all.
TEST(CollectionsTest, ListCapacityDoublesFromFour) {
    const std::pair<size_t, int32_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {1000, 1024}};
    for (auto [count, capacity] : cases)
        EXPECT_EQ(ListCapacity(count), capacity) << count;
}

// Each type argument carries its assembly inside its own brackets. System types get the mscorlib
// identity, while a class keeps the library text it was given.
TEST(CollectionsTest, TypeNamesCarryTheirLibraries) {
    EXPECT_EQ(
        DictionaryTypeName(kString, MemberType::Class("Game.Item", "Game, Version=1.0.0.0")),
        "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[Game.Item, Game, Version=1.0.0.0]]");
    EXPECT_EQ(ListTypeName(MemberType::Prim(PrimitiveType::Int32)),
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");
}

TEST(CollectionsTest, DictionaryReadsBackItsEntriesInOrder) {
    Graph g;
    // "b" is added before "a" to show that reading keeps insertion order and does not sort.
    const ObjectRef d = AddDictionary(
        g, kString, kInt64, {{Value::String("b"), Value::Int64(2)}, {Value::String("a"), Value::Int64(-1)}});
    const DictionaryReadResult r = ReadDictionary(g, Value::Ref(d));
    ASSERT_TRUE(r) << r.Error;
    ASSERT_EQ(r.Entries.size(), 2u);
    EXPECT_EQ(*r.Entries[0].Key.AsString(), "b");
    EXPECT_EQ(*r.Entries[1].Value.Get<int64_t>(), -1);
}

// Null and empty both succeed without entries, and only IsNull tells them apart. An empty
// dictionary has no KeyValuePairs member, so the reader must accept its absence.
TEST(CollectionsTest, NullAndNeverFilledDictionariesAreEmpty) {
    Graph g;
    const DictionaryReadResult null = ReadDictionary(g, Value::Null());
    EXPECT_TRUE(null.Ok && null.IsNull);
    const ObjectRef empty = AddDictionary(g, kString, kInt64, {});
    EXPECT_EQ(g.GetClass(empty)->Find("KeyValuePairs"), nullptr);
    const DictionaryReadResult r = ReadDictionary(g, Value::Ref(empty));
    EXPECT_TRUE(r.Ok && !r.IsNull && r.Entries.empty());
}

TEST(CollectionsTest, DictionariesWithTheSameKeyTypeShareOneComparer) {
    Graph g;
    const ObjectRef a = AddDictionary(g, kString, kInt64, {});
    const ObjectRef b = AddDictionary(g, kString, MemberType::String(), {});
    // The value types differ but the key types match, and both members must hold the same
    // reference.
    EXPECT_EQ(g.GetClass(a)->Find("Comparer")->Value, g.GetClass(b)->Find("Comparer")->Value);
}

struct BadDictionary {
    const char* Name;
    std::function<void(Graph&, ObjectRef pairs)> Break;  // changes a good two-entry dictionary
    const char* Fragment;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const BadDictionary& c, std::ostream* os) {
    *os << c.Name;
}

// Follows the reference in array slot i to the key/value object inside the graph, so changes made
// through the result alter the stored dictionary. The slot must hold an object reference; nothing
// here checks for null.
ClassObject& Pair(Graph& g, ObjectRef pairs, size_t i) {
    return *g.GetClass(*g.GetArray(pairs)->Elements[i].AsObject());
}

// Pair numbers in the messages count from 0. Two cases damage pair 1 and leave pair 0 good, which
// shows that entries read before the error are discarded too.
const BadDictionary kBadDictionaries[] = {
    {"NullKey", [](Graph& g, ObjectRef p) { Pair(g, p, 1).Find("key")->Value = Value::Null(); },
     "pair 1 has a null key"},
    {"RepeatedKey", [](Graph& g, ObjectRef p) { Pair(g, p, 1).Find("key")->Value = Value::String("a"); },
     "pair 1 repeats the key \"a\""},
    {"PairWithoutValue", [](Graph& g, ObjectRef p) { Pair(g, p, 0).Members.pop_back(); },
     "pair 0 is not a key and value"},
    {"NullPair", [](Graph& g, ObjectRef p) { g.GetArray(p)->Elements[0] = Value::Null(); },
     "pair 0 is not a key and value"},
};

class BadDictionaryTest : public testing::TestWithParam<BadDictionary> {};

TEST_P(BadDictionaryTest, IsAnErrorWithNoEntries) {
    Graph g;
    const ObjectRef d = AddDictionary(
        g, kString, kInt64, {{Value::String("a"), Value::Int64(1)}, {Value::String("b"), Value::Int64(2)}});
    GetParam().Break(g, *g.GetClass(d)->Find("KeyValuePairs")->Value.AsObject());
    const DictionaryReadResult r = ReadDictionary(g, Value::Ref(d));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.Entries.empty());
    EXPECT_NE(r.Error.find(GetParam().Fragment), std::string::npos) << r.Error;
}

// The names become part of the test names, where GoogleTest accepts no spaces or punctuation, so
// they have to be single words.
INSTANTIATE_TEST_SUITE_P(Dictionaries, BadDictionaryTest, testing::ValuesIn(kBadDictionaries),
                         [](const testing::TestParamInfo<BadDictionary>& info) { return info.param.Name; });

TEST(CollectionsTest, AListIsNotADictionary) {
    Graph g;
    const ObjectRef list = AddList(g, kInt64, {Value::Int64(1)});
    EXPECT_FALSE(ReadDictionary(g, Value::Ref(list)));
}

TEST(CollectionsTest, ListReadsOnlyItsSizeOfTheItemsArray) {
    Graph g;
    const ObjectRef list = AddList(g, kString, {Value::String("x"), Value::Null(), Value::String("z")});
    // Three items sit in an array of ListCapacity(3) = 4 slots, so reading must stop at _size and
    // not return the spare slot.
    EXPECT_EQ(g.GetArray(*g.GetClass(list)->Find("_items")->Value.AsObject())->Elements.size(), 4u);
    const ListReadResult r = ReadList(g, Value::Ref(list));
    ASSERT_TRUE(r) << r.Error;
    ASSERT_EQ(r.Items.size(), 3u);
    EXPECT_TRUE(r.Items[1].IsNull());
    EXPECT_EQ(*r.Items[2].AsString(), "z");

    // A size of 5 is more than the 4 slots present, which must be an error rather than a read past
    // the array.
    g.GetClass(list)->Find("_size")->Value = Value::Int32(5);
    EXPECT_FALSE(ReadList(g, Value::Ref(list)));
}

}  // namespace
