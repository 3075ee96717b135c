/*
 * Builds, compares and looks up the contents of an object graph. Objects sit in one vector and
 * point to each other by index, so cycles need no shared ownership. Add appends an object and
 * hands back its index; GetClass and GetArray turn an index, or a Value holding one, back into a
 * pointer, or null when it does not match. A Value takes its kind from the position of the
 * alternative its variant holds, so the order of ValueKind and of that variant must stay in step.
 */
#include "engine/nrbf/Graph.h"

#include <array>

#include "engine/nrbf/Records.h"

namespace engine::nrbf {

namespace {

// Stream code of each Primitive alternative, in variant order.
constexpr std::array<PrimitiveType, std::variant_size_v<Primitive>> kCodes = {
    PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
    PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
    PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,
};

}  // namespace

PrimitiveType TypeOf(const Primitive& value) {
    // The variant index picks the code, so kCodes must follow the order of the Primitive
    // alternatives: int32_t is alternative 6, and kCodes[6] is Int32, stream code 8.
    return kCodes[value.index()];
}

bool IsPrimitiveCode(uint8_t code) {
    // Code 4 is a gap in PrimitiveType, and 17 and 18 (Null and String) lie past the range.
    return code >= 1 && code <= 16 && code != 4;
}

bool IsDecimalText(const std::string& text) {
    // 29 significant digits, a sign and a point fit well inside this.
    if (text.empty() || text.size() > 64) return false;
    // "-12.5" skips the sign, counts two digits, then one fraction digit, and passes; "-", ".5"
    // and "5." fail because digits are required on both sides of a point.
    size_t i = text[0] == '-' ? 1 : 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (digits == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    ++i;
    size_t fraction = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++fraction;
    return fraction > 0 && i == text.size();
}

bool Fits(const MemberType& slot, const ArrayObject& array) {
    const MemberType& e = array.ElementType;
    switch (slot.Kind) {
        case BinaryType::Object:
        case BinaryType::SystemClass:
        case BinaryType::Class:
            // The class name in the slot is not compared with the array.
            return true;
        case BinaryType::ObjectArray:
            return e.Kind != BinaryType::Primitive;
        case BinaryType::StringArray:
            return e.Kind == BinaryType::String;
        case BinaryType::PrimitiveArray:
            return e.Kind == BinaryType::Primitive && e.PrimType == slot.PrimType;
        default:
            return false;
    }
}

Value Value::Prim(Primitive p) {
    Value v;
    v._data = std::move(p);
    return v;
}

Value Value::String(std::string text) {
    return SharedString(std::make_shared<const std::string>(std::move(text)));
}

Value Value::SharedString(std::shared_ptr<const std::string> text) {
    Value v;
    // A null pointer gives a Null value, so a value of kind String has text to dereference.
    if (text) v._data = std::move(text);
    return v;
}

Value Value::Ref(ObjectRef object) {
    Value v;
    v._data = object;
    return v;
}

const std::string* Value::AsString() const {
    const auto* p = std::get_if<std::shared_ptr<const std::string>>(&_data);
    return p ? p->get() : nullptr;
}

std::optional<ObjectRef> Value::AsObject() const {
    if (const auto* p = std::get_if<ObjectRef>(&_data)) return *p;
    return std::nullopt;
}

bool Value::operator==(const Value& other) const {
    // With equal kinds, the As calls below cannot come back empty. A floating-point NaN still
    // compares unequal to itself.
    if (Kind() != other.Kind()) return false;
    switch (Kind()) {
        case ValueKind::Null:
            return true;
        case ValueKind::Primitive:
            return *AsPrimitive() == *other.AsPrimitive();
        case ValueKind::String:
            return *AsString() == *other.AsString();
        case ValueKind::Object:
            return *AsObject() == *other.AsObject();
    }
    return false;
}

const Member* ClassObject::Find(std::string_view name) const {
    for (const Member& m : Members) {
        // With repeated names the first match wins, as Add does not check for duplicates.
        if (m.Name == name) return &m;
    }
    return nullptr;
}

Member* ClassObject::Find(std::string_view name) {
    for (Member& m : Members) {
        if (m.Name == name) return &m;
    }
    return nullptr;
}

ClassObject& ClassObject::Add(std::string name, MemberType type, nrbf::Value value) {
    Members.push_back(Member{std::move(name), std::move(type), std::move(value)});
    return *this;
}

ObjectRef Graph::Add(ClassObject object) {
    // Growing the vector may move the objects, so pointers from GetClass or GetArray must not be
    // kept across an Add; the index stays good.
    Objects.emplace_back(std::move(object));
    return ObjectRef{static_cast<uint32_t>(Objects.size() - 1)};
}

ObjectRef Graph::Add(ArrayObject array) {
    Objects.emplace_back(std::move(array));
    return ObjectRef{static_cast<uint32_t>(Objects.size() - 1)};
}

const ClassObject* Graph::GetClass(ObjectRef ref) const {
    return Contains(ref) ? std::get_if<ClassObject>(&Objects[ref.Index]) : nullptr;
}

ClassObject* Graph::GetClass(ObjectRef ref) {
    return Contains(ref) ? std::get_if<ClassObject>(&Objects[ref.Index]) : nullptr;
}

const ArrayObject* Graph::GetArray(ObjectRef ref) const {
    return Contains(ref) ? std::get_if<ArrayObject>(&Objects[ref.Index]) : nullptr;
}

ArrayObject* Graph::GetArray(ObjectRef ref) {
    return Contains(ref) ? std::get_if<ArrayObject>(&Objects[ref.Index]) : nullptr;
}

const ClassObject* Graph::GetClass(const Value& value) const {
    auto ref = value.AsObject();
    return ref ? GetClass(*ref) : nullptr;
}

const ArrayObject* Graph::GetArray(const Value& value) const {
    auto ref = value.AsObject();
    return ref ? GetArray(*ref) : nullptr;
}

}  // namespace engine::nrbf
