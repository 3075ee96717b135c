#pragma once
// The generic collections as the .NET runtime serializes them: Dictionary`2 (a comparer, and its
// pairs as an array of KeyValuePair`2 structs) and List`1 (an items array at its capacity, and
// a size). Building them gives the same bytes as a collection filled by Add calls in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "System.Int64, mscorlib, ..." for primitives and system classes; "Name, Library" for classes.
std::string QualifiedTypeName(const MemberType& type);
// "Definition[[Arg1, Lib],[Arg2, Lib]]"
std::string GenericTypeName(std::string_view definition, const std::vector<MemberType>& arguments);

std::string DictionaryTypeName(const MemberType& key, const MemberType& value);
std::string KeyValuePairTypeName(const MemberType& key, const MemberType& value);
std::string ListTypeName(const MemberType& item);

// Bucket count of a dictionary after `count` adds to a new one; 0 for none.
int32_t DictionaryHashSize(size_t count);
// Capacity of a list after `count` adds to a new one.
int32_t ListCapacity(size_t count);

struct DictionaryEntry {
    nrbf::Value Key;
    nrbf::Value Value;
};

// Adds a Dictionary<key, value> with the entries in order; returns the dictionary object.
// Dictionaries with the same key type share one comparer object, as they do in .NET.
ObjectRef AddDictionary(Graph& graph, const MemberType& keyType, const MemberType& valueType,
                        std::vector<DictionaryEntry> entries);
ObjectRef AddList(Graph& graph, const MemberType& itemType, std::vector<Value> items);

struct CollectionResult {
    bool Ok = false;
    bool IsNull = false;  // the slot held null
    std::string Error;
    explicit operator bool() const { return Ok; }
};

struct DictionaryReadResult : CollectionResult {
    std::vector<DictionaryEntry> Entries;
};

struct ListReadResult : CollectionResult {
    std::vector<Value> Items;
};

// Reads the pairs in stream order. A null dictionary or pair array reads as empty; a pair that
// is null or lacks its key, a null key or a repeated key is an error.
DictionaryReadResult ReadDictionary(const Graph& graph, const Value& dictionary);
// Reads the first _size items of _items.
ListReadResult ReadList(const Graph& graph, const Value& list);

}  // namespace engine::nrbf
