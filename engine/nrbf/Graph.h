#pragma once
// In-memory object graph of an MS-NRBF stream: classes with typed members, arrays, strings,
// primitives and references between objects. The reader produces it, the writer consumes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

// Codes as they appear in the stream.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// A UTF-16 code unit on the .NET side; one UTF-8 character on the wire.
struct Char {
    char32_t CodePoint = 0;
    bool operator==(const Char&) const = default;
};
// .NET writes decimals as invariant text such as "-12.5".
struct Decimal {
    std::string Text;
    bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
    int64_t Ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
// Ticks in the low 62 bits, DateTimeKind in the top 2, kept raw.
struct DateTime {
    uint64_t Raw = 0;
    bool operator==(const DateTime&) const = default;
};

using Primitive = std::variant<bool, uint8_t, Char, Decimal, double, int16_t, int32_t, int64_t, int8_t, float,
                               TimeSpan, DateTime, uint16_t, uint32_t, uint64_t>;

PrimitiveType TypeOf(const Primitive& value);
// True for the codes that may appear as a primitive member or array element type.
bool IsPrimitiveCode(uint8_t code);

// Index of an object in its Graph.
struct ObjectRef {
    uint32_t Index = 0;
    bool operator==(const ObjectRef&) const = default;
};

enum class ValueKind { Null, Primitive, String, Object };

// One member value or array element.
class Value {
public:
    Value() = default;
    static Value Null() { return Value(); }
    static Value Prim(Primitive p);
    static Value Bool(bool v) { return Prim(v); }
    static Value Int32(int32_t v) { return Prim(v); }
    static Value Int64(int64_t v) { return Prim(v); }
    static Value String(std::string text);
    // Shares the text with other values; the reader uses this for referenced strings.
    static Value SharedString(std::shared_ptr<const std::string> text);
    static Value Ref(ObjectRef object);

    ValueKind Kind() const { return static_cast<ValueKind>(_data.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    const Primitive* AsPrimitive() const { return std::get_if<Primitive>(&_data); }
    const std::string* AsString() const;
    std::optional<ObjectRef> AsObject() const;
    // The primitive of exactly type T, or null.
    template <class T>
    const T* Get() const {
        const Primitive* p = AsPrimitive();
        return p ? std::get_if<T>(p) : nullptr;
    }

    // Strings compare by content, objects by index.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, Primitive, std::shared_ptr<const std::string>, ObjectRef> _data;
};

// The declared type of a member or of array elements.
struct MemberType {
    BinaryType Kind = BinaryType::Object;
    PrimitiveType PrimType = PrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string ClassName;                         // SystemClass and Class
    std::string Library;                           // Class: the full library (assembly) name

    static MemberType Prim(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}}; }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::Null, {}, {}}; }
    static MemberType PrimitiveArray(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }
    bool operator==(const MemberType&) const = default;
};

struct Member {
    std::string Name;
    MemberType Type;
    nrbf::Value Value;
};

struct ClassObject {
    std::string Name;     // full type name, e.g. "Game.Save" or a generic instantiation
    std::string Library;  // full library name; empty for system (mscorlib) types
    // Value types (structs) are written inline where they are used; in the stream they carry
    // negative ids, which is how the reader recognises them.
    bool IsValueType = false;
    std::vector<Member> Members;

    const Member* Find(std::string_view name) const;
    Member* Find(std::string_view name);
    ClassObject& Add(std::string name, MemberType type, nrbf::Value value);
};

// A single-dimension, zero-based array.
struct ArrayObject {
    MemberType ElementType;
    std::vector<Value> Elements;
};

// Whether an array can stand in a slot of the given type: object arrays hold any non-primitive
// elements (arrays are covariant in .NET), string and primitive arrays exactly their own.
bool Fits(const MemberType& slot, const ArrayObject& array);

using Object = std::variant<ClassObject, ArrayObject>;

class Graph {
public:
    std::vector<Object> Objects;
    ObjectRef Root;

    ObjectRef Add(ClassObject object);
    ObjectRef Add(ArrayObject array);
    bool Contains(ObjectRef ref) const { return ref.Index < Objects.size(); }

    // Null when the reference is out of range or holds the other kind.
    const ClassObject* GetClass(ObjectRef ref) const;
    ClassObject* GetClass(ObjectRef ref);
    const ArrayObject* GetArray(ObjectRef ref) const;
    ArrayObject* GetArray(ObjectRef ref);
    const ClassObject* GetClass(const Value& value) const;
    const ArrayObject* GetArray(const Value& value) const;
};

}  // namespace engine::nrbf
