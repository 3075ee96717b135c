/*
 * Builds and reads .NET generic dictionaries and lists as objects of a serialization graph.
 * AddDictionary and AddList lay out the members such a collection has when serialized: type names
 * come from GenericTypeName and QualifiedTypeName, and the bucket count and list capacity are
 * worked out as if the items had been added one at a time. ReadDictionary and ReadList go the
 * other way, checking the type name and the members before copying entries out. The readers report
 * trouble through Ok and Error in the result, and a null collection is a success with IsNull set.
 */
#include "engine/nrbf/Collections.h"

#include <array>
#include <functional>
#include <limits>
#include <unordered_set>

namespace engine::nrbf {

namespace {

// The closing '[' belongs to the test: it starts the type arguments, so a nested type such as
// "Dictionary`2+KeyCollection[[...", whose name goes on with '+', does not match.
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[";

std::string_view SystemName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "System.Boolean";
        case PrimitiveType::Byte:
            return "System.Byte";
        case PrimitiveType::Char:
            return "System.Char";
        case PrimitiveType::Decimal:
            return "System.Decimal";
        case PrimitiveType::Double:
            return "System.Double";
        case PrimitiveType::Int16:
            return "System.Int16";
        case PrimitiveType::Int32:
            return "System.Int32";
        case PrimitiveType::Int64:
            return "System.Int64";
        case PrimitiveType::SByte:
            return "System.SByte";
        case PrimitiveType::Single:
            return "System.Single";
        case PrimitiveType::TimeSpan:
            return "System.TimeSpan";
        case PrimitiveType::DateTime:
            return "System.DateTime";
        case PrimitiveType::UInt16:
            return "System.UInt16";
        case PrimitiveType::UInt32:
            return "System.UInt32";
        case PrimitiveType::UInt64:
            return "System.UInt64";
        case PrimitiveType::Null:
            return "System.DBNull";
        case PrimitiveType::String:
            return "System.String";
    }
    return "System.Object";
}

std::string WithSystemLibrary(std::string_view name) {
    std::string out(name);
    out += ", ";
    out += kSystemLibrary;
    return out;
}

// Gives the zero value in the variant alternative that belongs to the type, so that padding in a
// primitive array has the same type as the real items: a Byte array is filled with uint8_t zeros,
// not int32_t ones. Types without a case of their own, Int32 among them, get an int32_t zero.
Primitive DefaultOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return false;
        case PrimitiveType::Byte:
            return uint8_t{0};
        case PrimitiveType::Char:
            return Char{};
        case PrimitiveType::Decimal:
            return Decimal{"0"};
        case PrimitiveType::Double:
            return 0.0;
        case PrimitiveType::Int16:
            return int16_t{0};
        case PrimitiveType::Int64:
            return int64_t{0};
        case PrimitiveType::SByte:
            return int8_t{0};
        case PrimitiveType::Single:
            return 0.0f;
        case PrimitiveType::TimeSpan:
            return TimeSpan{};
        case PrimitiveType::DateTime:
            return DateTime{};
        case PrimitiveType::UInt16:
            return uint16_t{0};
        case PrimitiveType::UInt32:
            return uint32_t{0};
        case PrimitiveType::UInt64:
            return uint64_t{0};
        default:
            return int32_t{0};
    }
}

// The declared type of a member that holds an array of `item`.
MemberType ArrayMemberType(const MemberType& item) {
    // Must agree with the array AddList creates. A class item keeps its library, since only the
    // name gains "[]"; an item that is itself an object or an array falls to the object array.
    switch (item.Kind) {
        case BinaryType::Primitive:
            return MemberType::PrimitiveArray(item.PrimType);
        case BinaryType::String:
            return MemberType::StringArray();
        case BinaryType::Class:
            return MemberType::Class(item.ClassName + "[]", item.Library);
        case BinaryType::SystemClass:
            return MemberType::SystemClass(item.ClassName + "[]");
        default:
            return MemberType::ObjectArray();
    }
}

std::string ComparerName(const MemberType& key) {
    // Primitives and strings are IEquatable, so .NET picks the generic comparer for them.
    const bool equatable = key.Kind == BinaryType::Primitive || key.Kind == BinaryType::String;
    return GenericTypeName(equatable ? "System.Collections.Generic.GenericEqualityComparer`1"
                                     : "System.Collections.Generic.ObjectEqualityComparer`1",
                           {key});
}

// Hashes the value behind the pointer, not the address, so that equal keys held in different pairs
// meet in the same bucket, where ValueEqual compares them. An object reference is hashed by its
// index alone, without looking at the object's members. A new struct among the primitives needs a
// branch here unless std::hash supports it.
struct ValueHash {
    size_t operator()(const Value* v) const {
        switch (v->Kind()) {
            case ValueKind::String:
                return std::hash<std::string>{}(*v->AsString());
            case ValueKind::Object:
                return std::hash<uint32_t>{}(v->AsObject()->Index);
            case ValueKind::Primitive:
                return std::visit(
                    [](const auto& p) -> size_t {
                        using T = std::decay_t<decltype(p)>;
                        if constexpr (std::is_same_v<T, Char>) {
                            return std::hash<char32_t>{}(p.CodePoint);
                        } else if constexpr (std::is_same_v<T, Decimal>) {
                            return std::hash<std::string>{}(p.Text);
                        } else if constexpr (std::is_same_v<T, TimeSpan>) {
                            return std::hash<int64_t>{}(p.Ticks);
                        } else if constexpr (std::is_same_v<T, DateTime>) {
                            return std::hash<uint64_t>{}(p.Raw);
                        } else {
                            return std::hash<T>{}(p);
                        }
                    },
                    *v->AsPrimitive());
            case ValueKind::Null:
                break;
        }
        return 0;
    }
};

struct ValueEqual {
    bool operator()(const Value* a, const Value* b) const { return *a == *b; }
};

std::string DescribeKey(const Value& key) {
    if (const std::string* s = key.AsString()) return "\"" + *s + "\"";
    return "of pair";
}

}  // namespace

// Gives "type name, library", the form in which a type stands as a generic argument. A Class type
// brings its own library, so "Game.Item" from "Game" becomes "Game.Item, Game"; the other kinds
// belong to the system library.
std::string QualifiedTypeName(const MemberType& type) {
    switch (type.Kind) {
        case BinaryType::Primitive:
            return WithSystemLibrary(SystemName(type.PrimType));
        case BinaryType::String:
            return WithSystemLibrary("System.String");
        case BinaryType::Object:
            return WithSystemLibrary("System.Object");
        case BinaryType::SystemClass:
            return WithSystemLibrary(type.ClassName);
        case BinaryType::Class:
            return type.ClassName + ", " + type.Library;
        case BinaryType::ObjectArray:
            return WithSystemLibrary("System.Object[]");
        case BinaryType::StringArray:
            return WithSystemLibrary("System.String[]");
        case BinaryType::PrimitiveArray:
            return WithSystemLibrary(std::string(SystemName(type.PrimType)) + "[]");
    }
    return WithSystemLibrary("System.Object");
}

// Puts each argument in its own brackets inside an outer pair, because the comma within a
// qualified name would otherwise read as a separator. Two arguments A and B give "Name[[A,
// LibA],[B, LibB]]". An argument's class name may itself come from this function, which is how
// nested generics are written.
std::string GenericTypeName(std::string_view definition, const std::vector<MemberType>& arguments) {
    std::string out(definition);
    out += '[';
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) out += ',';
        out += '[';
        out += QualifiedTypeName(arguments[i]);
        out += ']';
    }
    out += ']';
    return out;
}

std::string DictionaryTypeName(const MemberType& key, const MemberType& value) {
    return GenericTypeName("System.Collections.Generic.Dictionary`2", {key, value});
}

std::string KeyValuePairTypeName(const MemberType& key, const MemberType& value) {
    return GenericTypeName("System.Collections.Generic.KeyValuePair`2", {key, value});
}

std::string ListTypeName(const MemberType& item) {
    return GenericTypeName("System.Collections.Generic.List`1", {item});
}

// Replays the growth of a dictionary filled by single adds, because the size depends on that path
// and not just on the count. It starts at 3 and moves to the prime at or above twice the size: 3,
// 7, 17, 37, 89. So 3 entries give 3, 4 give 7 and 8 give 17; the table's 11 is skipped, since 2 *
// 7 = 14 leads on to 17. No entries give 0, as no buckets exist yet.
int32_t DictionaryHashSize(size_t count) {
    static constexpr std::array<int32_t, 72> kPrimes = {
        3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
        107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
        919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
        7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
        52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
        389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
        2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    // Trial division by odd numbers up to the square root. It is called only for numbers beyond
    // the table, so 1, which it would take for a prime, does not come up; 64-bit arithmetic keeps
    // d * d from overflowing.
    const auto isPrime = [](int64_t n) {
        if (n % 2 == 0) return n == 2;
        for (int64_t d = 3; d * d <= n; d += 2) {
            if (n % d == 0) return false;
        }
        return true;
    };
    // Smallest table prime >= minimum; past the table, the next prime that keeps (p - 1) % 101 != 0.
    const auto getPrime = [&](int64_t minimum) -> int64_t {
        for (int32_t p : kPrimes) {
            if (p >= minimum) return p;
        }
        // Setting the lowest bit starts the search at an odd number, and steps of 2 keep it odd.
        for (int64_t n = minimum | 1; n < std::numeric_limits<int32_t>::max(); n += 2) {
            if (isPrime(n) && (n - 1) % 101 != 0) return n;
        }
        return minimum;
    };
    if (count == 0) return 0;
    int64_t size = getPrime(0);
    // The table grows when an add finds it full: to the prime at or above twice the count.
    while (static_cast<int64_t>(count) > size && size < std::numeric_limits<int32_t>::max() / 2) {
        // The loop condition keeps size under half the int32_t maximum here, so the doubled value
        // still fits and the final cast loses nothing.
        size = getPrime(2 * size);
    }
    return static_cast<int32_t>(size);
}

// Replays a list that starts with room for 4 items and doubles when full: 1 to 4 items give 4, 5
// give 8 and 9 give 16. An empty list has capacity 0. The second loop condition stops the doubling
// at 2^30, before it could overflow int32_t.
int32_t ListCapacity(size_t count) {
    if (count == 0) return 0;
    int64_t capacity = 4;
    while (capacity < static_cast<int64_t>(count) && capacity < std::numeric_limits<int32_t>::max() / 2)
        capacity *= 2;
    return static_cast<int32_t>(capacity);
}

// Adds the dictionary and all it refers to, and returns the reference to the dictionary itself.
// Keys must be distinct and not null, because ReadDictionary rejects anything else, and the count
// must fit an int32_t. The order of the entries is kept as the order of the pairs. Five entries
// give Version 5, HashSize 7 and an array of five pairs.
ObjectRef AddDictionary(Graph& graph, const MemberType& keyType, const MemberType& valueType,
                        std::vector<DictionaryEntry> entries) {
    const std::string comparerName = ComparerName(keyType);
    std::optional<ObjectRef> comparer;
    // Looks for a comparer that an earlier call added, so that dictionaries with the same key type
    // share one object. The name, the empty library and the lack of members must all match. The
    // search covers the whole graph, so its cost grows with the graph on each call.
    for (uint32_t i = 0; i < graph.Objects.size() && !comparer; ++i) {
        const ClassObject* c = graph.GetClass(ObjectRef{i});
        if (c && c->Name == comparerName && c->Library.empty() && c->Members.empty()) comparer = ObjectRef{i};
    }
    if (!comparer) comparer = graph.Add(ClassObject{comparerName, {}, false, {}});

    const auto count = static_cast<int32_t>(entries.size());
    ClassObject dictionary{DictionaryTypeName(keyType, valueType), {}, false, {}};
    // Each add raises a dictionary's version by one, so a dictionary filled once has a version
    // equal to its count.
    dictionary.Add("Version", MemberType::Prim(PrimitiveType::Int32), Value::Int32(count));
    dictionary.Add("Comparer", MemberType::SystemClass(comparerName), Value::Ref(*comparer));
    dictionary.Add("HashSize", MemberType::Prim(PrimitiveType::Int32),
                   Value::Int32(DictionaryHashSize(entries.size())));
    if (!entries.empty()) {
        // A dictionary that never held an entry has no bucket array, and so no pairs member.
        const std::string pairName = KeyValuePairTypeName(keyType, valueType);
        ArrayObject pairs{MemberType::SystemClass(pairName), {}};
        pairs.Elements.reserve(entries.size());
        // Parts are added before what refers to them: first each pair, then the array of pairs,
        // then the dictionary. Add returns the reference that the next level stores.
        for (DictionaryEntry& e : entries) {
            ClassObject pair{pairName, {}, true, {}};
            pair.Add("key", keyType, std::move(e.Key));
            pair.Add("value", valueType, std::move(e.Value));
            pairs.Elements.push_back(Value::Ref(graph.Add(std::move(pair))));
        }
        const ObjectRef array = graph.Add(std::move(pairs));
        dictionary.Add("KeyValuePairs", MemberType::SystemClass(pairName + "[]"), Value::Ref(array));
    }
    return graph.Add(std::move(dictionary));
}

// Adds the backing array and then the list that refers to it. The array is as long as the
// capacity, not the item count: five Int32 items give eight elements, the last three zero, with
// _size and _version both 5. An empty list still gets an array, of length 0, unlike an empty
// dictionary, which has no pairs member.
ObjectRef AddList(Graph& graph, const MemberType& itemType, std::vector<Value> items) {
    // Taken before the padding below; afterwards items.size() is the capacity and would make the
    // spare slots look like real items.
    const auto size = static_cast<int32_t>(items.size());
    const int32_t capacity = ListCapacity(items.size());
    const bool primitive = itemType.Kind == BinaryType::Primitive;
    // Spare slots hold what a new .NET array holds: zero for primitives, which cannot be null, and
    // null for everything else.
    while (static_cast<int32_t>(items.size()) < capacity) {
        items.push_back(primitive ? Value::Prim(DefaultOf(itemType.PrimType)) : Value::Null());
    }
    const ObjectRef array = graph.Add(ArrayObject{itemType, std::move(items)});
    ClassObject list{ListTypeName(itemType), {}, false, {}};
    list.Add("_items", ArrayMemberType(itemType), Value::Ref(array));
    list.Add("_size", MemberType::Prim(PrimitiveType::Int32), Value::Int32(size));
    list.Add("_version", MemberType::Prim(PrimitiveType::Int32), Value::Int32(size));
    return graph.Add(std::move(list));
}

// Copies the pairs out in stored order. Only KeyValuePairs is used; Version, HashSize and Comparer
// are not checked. Each failure inside the loop clears Entries, so a result with an Error never
// carries a partly read dictionary.
DictionaryReadResult ReadDictionary(const Graph& graph, const Value& dictionary) {
    DictionaryReadResult result;
    if (dictionary.IsNull()) {
        result.Ok = result.IsNull = true;
        return result;
    }
    const ClassObject* c = graph.GetClass(dictionary);
    if (!c || !c->Name.starts_with(kDictionaryPrefix)) {
        result.Error = "value is not a Dictionary`2";
        return result;
    }
    const Member* pairs = c->Find("KeyValuePairs");
    // The counterpart of AddDictionary, which leaves the member out when there are no entries: a
    // missing or null array is an empty dictionary, not an error, and IsNull is not set.
    if (!pairs || pairs->Value.IsNull()) {
        result.Ok = true;
        return result;
    }
    const ArrayObject* array = graph.GetArray(pairs->Value);
    if (!array) {
        result.Error = "KeyValuePairs of the dictionary is not an array";
        return result;
    }
    // Holds pointers to the keys in the graph instead of copies. They stay valid because the graph
    // is const here and is not changed during the loop.
    std::unordered_set<const Value*, ValueHash, ValueEqual> seen;
    seen.reserve(array->Elements.size());
    result.Entries.reserve(array->Elements.size());
    for (size_t i = 0; i < array->Elements.size(); ++i) {
        const std::string where = "dictionary pair " + std::to_string(i);
        const ClassObject* pair = graph.GetClass(array->Elements[i]);
        // An element that is not a class object gives a null pair, which leaves key and value null
        // too, so the one test below covers a wrong element and a missing member.
        const Member* key = pair ? pair->Find("key") : nullptr;
        const Member* value = pair ? pair->Find("value") : nullptr;
        if (!key || !value) {
            result.Error = where + " is not a key and value";
            result.Entries.clear();
            return result;
        }
        if (key->Value.IsNull()) {
            result.Error = where + " has a null key";
            result.Entries.clear();
            return result;
        }
        if (!seen.insert(&key->Value).second) {
            result.Error = where + " repeats the key " + DescribeKey(key->Value);
            result.Entries.clear();
            return result;
        }
        result.Entries.push_back(DictionaryEntry{key->Value, value->Value});
    }
    result.Ok = true;
    return result;
}

// Returns only the first _size elements and drops the spare capacity: an array of eight with _size
// 5 gives five items. _version is not looked at.
ListReadResult ReadList(const Graph& graph, const Value& list) {
    ListReadResult result;
    if (list.IsNull()) {
        result.Ok = result.IsNull = true;
        return result;
    }
    const ClassObject* c = graph.GetClass(list);
    if (!c || !c->Name.starts_with(kListPrefix)) {
        result.Error = "value is not a List`1";
        return result;
    }
    const Member* items = c->Find("_items");
    const Member* size = c->Find("_size");
    // Get gives a pointer only if the member holds an Int32, so a _size of another type is treated
    // like a missing one.
    const int32_t* n = size ? size->Value.Get<int32_t>() : nullptr;
    if (!items || !n) {
        result.Error = "list lacks _items or an Int32 _size";
        return result;
    }
    const ArrayObject* array = graph.GetArray(items->Value);
    const size_t available = array ? array->Elements.size() : 0;
    // A null _items passes only together with a size of 0, since available is then 0. Anything
    // else that is not an array fails, and so does a size that is negative or larger than the
    // array, which keeps the copy below within bounds.
    if ((!array && !items->Value.IsNull()) || *n < 0 || static_cast<size_t>(*n) > available) {
        result.Error = "list size " + std::to_string(*n) + " does not fit its items";
        return result;
    }
    if (array) result.Items.assign(array->Elements.begin(), array->Elements.begin() + *n);
    result.Ok = true;
    return result;
}

}  // namespace engine::nrbf
