/*
 * Turns the bytes of an NRBF stream into a Graph, or into an error that names the byte where
 * reading failed. Parse goes through the records once, adding objects to the graph and filling
 * tables of ids, libraries and class layouts. Nested values recurse from ReadRecord through
 * ReadClass or ReadArray to ReadValue and back. References are stored as null and queued, and
 * Resolve patches them once the whole stream is read, so it must run after Parse. Running totals
 * of objects, slots and name bytes are checked against the limits before the matching storage is
 * allocated.
 */
#include "engine/nrbf/Reader.h"

#include <bit>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/nrbf/Records.h"

namespace engine::nrbf {

namespace {

// What a slot can hold, from its declared type.
enum class Accepts : uint8_t { Any, String, ClassOrArray, Array };

Accepts AcceptsFor(BinaryType type) {
    switch (type) {
        case BinaryType::String:
            return Accepts::String;
        case BinaryType::SystemClass:
        case BinaryType::Class:
            // A class-typed slot may name an array type such as "Game.Item[]".
            return Accepts::ClassOrArray;
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray:
            return Accepts::Array;
        default:
            // Object slots end here. Primitive slots would too, but ReadValue and ReadArray read
            // those as raw bytes without going through a record.
            return Accepts::Any;
    }
}

const char* Describe(Accepts a) {
    switch (a) {
        case Accepts::String:
            return "a string";
        case Accepts::ClassOrArray:
            return "a class or array";
        case Accepts::Array:
            return "an array";
        default:
            return "a value";
    }
}

// Gives a lower bound, not an exact size: a Char takes one or more bytes of UTF-8 and a Decimal
// starts with a length byte, so both count as 1. ReadArray uses it to refuse a length the
// remaining data cannot hold.
size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 1;
    }
}

// Where a value goes once a reference is resolved.
struct Slot {
    // Index in the graph of the object that owns the slot. Indexes are used instead of pointers
    // because the object vector moves its contents as it grows.
    uint32_t Object = 0;
    uint32_t Index = 0;
    // True when Index counts array elements, false when it counts class members.
    bool Element = false;
};

// A reference waiting for Resolve. It keeps what the slot accepts, because the target's kind is
// unknown until its record has been read, and the offset of the reference record for error
// messages.
struct Fixup {
    Slot Target;
    int32_t Id;
    Accepts Want;
    MemberType SlotType;  // kind and primitive only, for the array check
    size_t Offset;
};

// The layout of a class, shared by the records that reuse it through ClassWithId. NameBytes sums
// the class, member and library names, since these are copied into each instance.
struct ClassMeta {
    std::string Name;
    std::string Library;
    std::vector<std::string> Names;
    std::vector<MemberType> Types;
    size_t NameBytes = 0;
};

enum class EntryKind : uint8_t { Library, Object, String };

// Index is meaningful for objects and Text for strings; a library entry uses neither and only
// reserves its id.
struct Entry {
    EntryKind Kind;
    uint32_t Index = 0;
    std::shared_ptr<const std::string> Text;
};

// Holds the state of reading one stream. Run moves the graph out and resets nothing, so each
// stream needs its own reader.
class StreamReader {
public:
    StreamReader(std::span<const uint8_t> data, const Limits& limits) : _data(data), _limits(limits) {}

    ReadResult Run() {
        ReadResult result;
        // Resolve is skipped when Parse fails, because objects that were still being read have no
        // members or elements to patch yet.
        if (Parse() && Resolve()) {
            result.Ok = true;
            result.Graph = std::move(_graph);
        } else {
            result.ErrorOffset = _errorOffset;
            result.Error = "at byte " + std::to_string(_errorOffset) + ": " + _error;
        }
        return result;
    }

private:
    // --- errors and cursor

    bool FailAt(size_t offset, std::string message) {
        // The first failure is kept and later ones are ignored, so the message describes the root
        // cause. Returning false lets callers write "return FailAt(...)".
        if (!_failed) {
            _failed = true;
            _errorOffset = offset;
            _error = std::move(message);
        }
        return false;
    }
    bool Fail(std::string message) { return FailAt(_pos, std::move(message)); }

    // Relies on _pos never passing the end; otherwise the unsigned subtraction would wrap to a
    // huge count. Code that advances _pos must check the remaining length first.
    size_t Left() const { return _data.size() - _pos; }

    bool Need(size_t n, const char* what) {
        if (Left() < n) return Fail(std::string("data ends inside ") + what);
        return true;
    }

    template <class T>
    bool Little(T& out, const char* what) {
        if (!Need(sizeof(T), what)) return false;
        std::memcpy(&out, _data.data() + _pos, sizeof(T));
        _pos += sizeof(T);
        return true;
    }
    bool U8(uint8_t& out, const char* what) { return Little(out, what); }
    bool I32(int32_t& out, const char* what) { return Little(out, what); }

    bool String(std::string& out, const char* what) {
        const size_t start = _pos;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!U8(b, what)) return false;
            // The length is stored 7 bits per byte, lowest first, with the top bit marking another
            // byte: AC 02 gives 0x2C + (2 << 7) = 300. A fifth byte may supply just bits 28 to 30,
            // so anything above 7 is refused, a further continuation bit included.
            if (i == 4) {
                if (b > 0x07) return FailAt(start, std::string("invalid length prefix of ") + what);
                length |= static_cast<uint32_t>(b) << 28;
                break;
            }
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > _limits.MaxStringBytes) {
            return FailAt(start, std::string(what) + " of " + std::to_string(length) +
                                     " bytes is longer than the limit of " +
                                     std::to_string(_limits.MaxStringBytes));
        }
        // Compared with Left() rather than by adding to _pos, and done before the text is copied.
        if (length > Left()) {
            return FailAt(start, std::string(what) + " of " + std::to_string(length) +
                                     " bytes runs past the end of data");
        }
        std::string_view text(reinterpret_cast<const char*>(_data.data() + _pos), length);
        _pos += length;
        // Malformed UTF-8 does not fail the read but is replaced by its sanitized form, so the
        // result may differ from the bytes in the stream. The cursor has already moved by the
        // length given there.
        out = IsValidUtf8(text) ? std::string(text) : SanitizeUtf8(text);
        return true;
    }

    bool ClassName(std::string& out) {
        const size_t at = _pos;
        if (!String(out, "a class name")) return false;
        if (out.empty()) return FailAt(at, "empty class name");
        return true;
    }

    // --- budgets

    bool CountObject(size_t at) {
        // Strings count as objects here, together with classes and arrays. Exactly MaxObjects are
        // allowed; the next one fails.
        if (++_objectCount > _limits.MaxObjects) {
            return FailAt(at, "more than " + std::to_string(_limits.MaxObjects) + " objects");
        }
        return true;
    }

    bool CountSlots(size_t at, uint64_t n) {
        // The total covers the whole stream, so many medium arrays run into the limit just as one
        // huge array does. Callers charge it before they allocate.
        _slotCount += n;
        if (_slotCount > _limits.MaxSlots) {
            return FailAt(at,
                          "more than " + std::to_string(_limits.MaxSlots) + " members and array elements");
        }
        return true;
    }

    bool CountNames(size_t at, size_t n) {
        _nameBytes += n;
        if (_nameBytes > _limits.MaxNameBytes) return FailAt(at, "class and member names exceed their limit");
        return true;
    }

    bool Register(int32_t id, Entry entry, size_t at) {
        if (id == 0) return FailAt(at, "id 0 is not a valid id");
        if (id < 0) return true;  // value types: never referenced, may repeat
        // Objects, strings and libraries share this table, so an id used by one kind cannot be
        // taken by another. Negative ids return before this and are not stored.
        if (!_ids.emplace(id, std::move(entry)).second)
            return FailAt(at, "duplicate id " + std::to_string(id));
        return true;
    }

    // --- stream

    bool Parse() {
        if (_data.size() > _limits.MaxBytes) {
            return FailAt(0, "stream of " + std::to_string(_data.size()) +
                                 " bytes is larger than the limit of " + std::to_string(_limits.MaxBytes));
        }
        uint8_t type = 0;
        if (!U8(type, "the stream header")) return false;
        if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            return FailAt(0, "stream does not start with a serialization header");
        }
        int32_t headerId = 0, major = 0, minor = 0;
        // The header id is read just to move the cursor past it; its value is not checked.
        if (!I32(_rootId, "the stream header") || !I32(headerId, "the stream header") ||
            !I32(major, "the stream header") || !I32(minor, "the stream header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            // The major version starts at byte 9: one type byte, then four bytes each for the root
            // id and the header id. The root id itself starts at byte 1.
            return FailAt(
                9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        if (_rootId <= 0) return FailAt(1, "root id " + std::to_string(_rootId) + " is not positive");

        while (true) {
            const size_t at = _pos;
            if (Left() == 0) return Fail("data ends before the message end record");
            if (!U8(type, "a record")) return false;
            if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
                if (!ReadLibrary(at)) return false;
                continue;
            }
            Value ignored;
            // No slot is passed, which marks the record as top level. The returned value can be
            // dropped because the object is already in the graph and later references find it by
            // id.
            if (!ReadRecord(type, at, 0, nullptr, nullptr, ignored, nullptr)) return false;
        }
        if (Left() != 0) return Fail(std::to_string(Left()) + " bytes after the message end record");
        return true;
    }

    bool ReadLibrary(size_t at) {
        int32_t id = 0;
        std::string name;
        if (!I32(id, "a library record") || !String(name, "a library name")) return false;
        if (id == 0) return FailAt(at, "library id 0 is not a valid id");
        if (name.empty()) return FailAt(at, "library without a name");
        // Class records look the name up in _libraries, while Register also enters the id in _ids,
        // so that a member reference to a library can be told apart from one to an undefined id.
        if (!_libraries.emplace(id, std::move(name)).second)
            return FailAt(at, "duplicate library id " + std::to_string(id));
        return Register(id, Entry{EntryKind::Library}, at);
    }

    // Reads one record whose type byte is consumed. Top-level records have no slot; values do.
    // nullRun is set only where a run of nulls may stand (array elements).
    bool ReadRecord(uint8_t type, size_t at, uint32_t depth, const MemberType* slotType, const Slot* slot,
                    Value& out, uint32_t* nullRun) {
        // Records that make sense only as a value (references, nulls, typed primitives) break out
        // of the switch at top level and reach the error at the end.
        const bool topLevel = slot == nullptr;
        const Accepts want = slotType ? AcceptsFor(slotType->Kind) : Accepts::Any;
        const BinaryType slotKind = slotType ? slotType->Kind : BinaryType::Object;
        const PrimitiveType slotPrim = slotType ? slotType->PrimType : PrimitiveType::Null;
        // Each level of nesting goes through ReadValue, which adds one to the depth. This bounds
        // the recursion, and with it the stack a deeply nested stream can use.
        if (depth > _limits.MaxDepth) {
            return FailAt(at, "records nest deeper than " + std::to_string(_limits.MaxDepth) + " levels");
        }
        switch (static_cast<RecordType>(type)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                // The check covers just the kind of record; the class name is not compared with
                // the one the slot declares.
                if (want != Accepts::Any && want != Accepts::ClassOrArray) {
                    return FailAt(at, std::string("class record where ") + Describe(want) + " is expected");
                }
                uint32_t index = 0;
                if (!ReadClass(static_cast<RecordType>(type), at, depth, index)) return false;
                out = Value::Ref(ObjectRef{index});
                return true;
            }
            case RecordType::BinaryObjectString: {
                if (want != Accepts::Any && want != Accepts::String) {
                    return FailAt(at, std::string("string record where ") + Describe(want) + " is expected");
                }
                int32_t id = 0;
                std::string text;
                if (!I32(id, "a string record") || !String(text, "a string")) return false;
                if (!CountObject(at)) return false;
                auto shared = std::make_shared<const std::string>(std::move(text));
                // The table entry and the returned value share one string, so later references to
                // this id add no copy of the text.
                if (!Register(id, Entry{EntryKind::String, 0, shared}, at)) return false;
                out = Value::SharedString(std::move(shared));
                return true;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                if (want == Accepts::String) return FailAt(at, "array record where a string is expected");
                uint32_t index = 0;
                if (!ReadArray(static_cast<RecordType>(type), at, depth, index)) return false;
                // Checked after reading, because the element type comes from the array record
                // itself. A top-level array has no slot type to match.
                if (slotType && !Fits(*slotType, *_graph.GetArray(ObjectRef{index}))) {
                    return FailAt(at, "array of another element type than its slot");
                }
                out = Value::Ref(ObjectRef{index});
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                if (topLevel) break;
                // A primitive with its own type code is a boxed value, so it can stand only in a
                // slot that accepts anything, such as an Object member.
                if (want != Accepts::Any) {
                    return FailAt(at,
                                  std::string("primitive record where ") + Describe(want) + " is expected");
                }
                uint8_t code = 0;
                if (!U8(code, "a primitive record")) return false;
                if (!IsPrimitiveCode(code))
                    return FailAt(at + 1, "invalid primitive type " + std::to_string(code));
                Primitive p;
                if (!ReadPrimitive(static_cast<PrimitiveType>(code), p)) return false;
                out = Value::Prim(std::move(p));
                return true;
            }
            case RecordType::MemberReference: {
                if (topLevel) break;
                int32_t id = 0;
                if (!I32(id, "a reference")) return false;
                if (id <= 0)
                    return FailAt(at, "reference to id " + std::to_string(id) + ", which is not positive");
                // Backward references are queued too, so there is one path for all of them. The
                // target may still be unfinished, as when a child points back to its parent. Class
                // and library names are left out of the slot type because Fits does not read them.
                _fixups.push_back(Fixup{*slot, id, want, MemberType{slotKind, slotPrim, {}, {}}, at});
                out = Value::Null();
                return true;
            }
            case RecordType::ObjectNull:
                if (topLevel) break;
                out = Value::Null();
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (topLevel) break;
                // A member holds a single value, so ReadClass passes no nullRun and a run is
                // refused there, even a run of one.
                if (!nullRun) return FailAt(at, "run of nulls outside an array");
                uint32_t count = 0;
                if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)) {
                    uint8_t n = 0;
                    if (!U8(n, "a null run")) return false;
                    count = n;
                } else {
                    int32_t n = 0;
                    if (!I32(n, "a null run")) return false;
                    if (n < 0) return FailAt(at, "negative null run");
                    count = static_cast<uint32_t>(n);
                }
                // A zero count would be taken by ReadArray for "no run", since it uses 0 to mean a
                // single value.
                if (count == 0) return FailAt(at, "empty null run");
                *nullRun = count;
                out = Value::Null();
                return true;
            }
            case RecordType::MessageEnd:
                return FailAt(at, "message end inside an object");
            case RecordType::SerializedStreamHeader:
                return FailAt(at, "second serialization header");
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
                return FailAt(at, "class record without member types (type " + std::to_string(type) +
                                      ") is not supported");
            case RecordType::MethodCall:
            case RecordType::MethodReturn:
                return FailAt(at, "remoting method records are not supported");
            // Parse and ReadValue consume library records before calling this method.
            case RecordType::BinaryLibrary:
                break;
        }
        // Reached by a break above or by a type that matches no case. Codes past the last array
        // record are reported as unknown; the rest are known records in the wrong place.
        if (type > static_cast<uint8_t>(RecordType::ArraySingleString) &&
            type != static_cast<uint8_t>(RecordType::MethodCall) &&
            type != static_cast<uint8_t>(RecordType::MethodReturn)) {
            return FailAt(at, "unknown record type " + std::to_string(type));
        }
        return FailAt(at, "record type " + std::to_string(type) + " cannot stand at the top level");
    }

    // Reads the extra type data that follows a kind byte: a code for primitives and their arrays,
    // a name for system classes, a name and library id for other classes. The remaining kinds have
    // none. The library must already have been defined earlier in the stream.
    bool ReadMemberType(BinaryType kind, MemberType& out) {
        out = MemberType{};
        out.Kind = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                const size_t at = _pos;
                uint8_t code = 0;
                if (!U8(code, "member type information")) return false;
                if (!IsPrimitiveCode(code))
                    return FailAt(at, "invalid primitive type " + std::to_string(code));
                out.PrimType = static_cast<PrimitiveType>(code);
                return true;
            }
            case BinaryType::SystemClass:
                return ClassName(out.ClassName);
            case BinaryType::Class: {
                int32_t libraryId = 0;
                if (!ClassName(out.ClassName)) return false;
                const size_t at = _pos;
                if (!I32(libraryId, "member type information")) return false;
                auto it = _libraries.find(libraryId);
                if (it == _libraries.end())
                    return FailAt(at, "unknown library id " + std::to_string(libraryId));
                out.Library = it->second;
                return true;
            }
            default:
                return true;
        }
    }

    bool ReadClass(RecordType type, size_t at, uint32_t depth, uint32_t& index) {
        int32_t id = 0;
        std::shared_ptr<const ClassMeta> meta;
        if (type == RecordType::ClassWithId) {
            int32_t metadataId = 0;
            if (!I32(id, "a class record") || !I32(metadataId, "a class record")) return false;
            // Layouts must come before their use: a ClassWithId record carries just its own id and
            // the id of an earlier class record whose names and types it repeats.
            auto it = _metas.find(metadataId);
            if (it == _metas.end()) {
                return FailAt(at,
                              "class record refers to metadata of unknown id " + std::to_string(metadataId));
            }
            meta = it->second;
        } else {
            auto m = std::make_shared<ClassMeta>();
            int32_t count = 0;
            if (!I32(id, "a class record") || !ClassName(m->Name)) return false;
            const size_t countAt = _pos;
            if (!I32(count, "a class record")) return false;
            // The sign is tested first, so the cast to unsigned cannot turn a negative count into
            // a large one.
            if (count < 0 || static_cast<uint32_t>(count) > _limits.MaxMembers) {
                return FailAt(countAt, "member count " + std::to_string(count) + " outside 0.." +
                                           std::to_string(_limits.MaxMembers));
            }
            // Every member takes at least one byte of type, so a count past the data is a lie.
            if (static_cast<size_t>(count) > Left())
                return FailAt(countAt, "member count runs past the end of data");
            m->Names.resize(static_cast<size_t>(count));
            m->NameBytes = m->Name.size();
            for (std::string& name : m->Names) {
                if (!String(name, "a member name")) return false;
                m->NameBytes += name.size();
            }
            // The stream lists the kind bytes of all members together and only then their extra
            // type data, so the kinds are collected first and a second loop completes them.
            std::vector<uint8_t> kinds(static_cast<size_t>(count));
            for (uint8_t& kind : kinds) {
                const size_t kindAt = _pos;
                if (!U8(kind, "member type information")) return false;
                if (kind > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                    return FailAt(kindAt, "invalid member type " + std::to_string(kind));
                }
            }
            m->Types.resize(static_cast<size_t>(count));
            for (size_t i = 0; i < kinds.size(); ++i) {
                if (!ReadMemberType(static_cast<BinaryType>(kinds[i]), m->Types[i])) return false;
            }
            if (type == RecordType::ClassWithMembersAndTypes) {
                const size_t libAt = _pos;
                int32_t libraryId = 0;
                if (!I32(libraryId, "a class record")) return false;
                auto it = _libraries.find(libraryId);
                if (it == _libraries.end())
                    return FailAt(libAt, "unknown library id " + std::to_string(libraryId));
                m->Library = it->second;
                m->NameBytes += m->Library.size();
            }
            meta = std::move(m);
        }
        // Names are charged per instance, not per layout: with 40 name bytes, 1000 instances use
        // 40,000 bytes of the budget, although the stream spells the names once.
        if (!CountObject(at) || !CountSlots(at, meta->Names.size()) || !CountNames(at, meta->NameBytes))
            return false;
        // This is the index that Add will hand out below; no object may be added in between, or
        // the registered index would point at the wrong one.
        index = static_cast<uint32_t>(_graph.Objects.size());
        if (!Register(id, Entry{EntryKind::Object, index}, at)) return false;
        // Stored before the members are read, so that a nested object of the same class, such as
        // the next node of a list, can already reuse the layout. Negative ids are stored as well,
        // unlike in _ids, and a repeated one replaces the earlier layout.
        _metas[id] = meta;
        ClassObject object;
        object.Name = meta->Name;
        object.Library = meta->Library;
        object.IsValueType = id < 0;
        _graph.Add(std::move(object));

        // Members are gathered in a local vector, because reading a nested object adds to the
        // graph and may move the objects already there. For the same reason the owner is fetched
        // again by index at the end.
        std::vector<Member> members(meta->Names.size());
        for (size_t i = 0; i < members.size(); ++i) {
            members[i].Name = meta->Names[i];
            members[i].Type = meta->Types[i];
            if (!ReadValue(members[i].Type, Slot{index, static_cast<uint32_t>(i), false}, depth,
                           members[i].Value, nullptr)) {
                return false;
            }
        }
        std::get<ClassObject>(_graph.Objects[index]).Members = std::move(members);
        return true;
    }

    bool ReadArray(RecordType type, size_t at, uint32_t depth, uint32_t& index) {
        int32_t id = 0;
        int32_t length = 0;
        MemberType element;
        if (!I32(id, "an array record")) return false;
        // Remembered for error messages. A BinaryArray record has its shape and rank before the
        // length, so that branch sets it again.
        size_t lengthAt = _pos;
        switch (type) {
            case RecordType::ArraySinglePrimitive: {
                if (!I32(length, "an array record")) return false;
                const size_t codeAt = _pos;
                uint8_t code = 0;
                if (!U8(code, "an array record")) return false;
                if (!IsPrimitiveCode(code))
                    return FailAt(codeAt, "invalid primitive type " + std::to_string(code));
                element = MemberType::Prim(static_cast<PrimitiveType>(code));
                break;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                if (!I32(length, "an array record")) return false;
                element = type == RecordType::ArraySingleObject ? MemberType::Object() : MemberType::String();
                break;
            default: {
                uint8_t shape = 0;
                int32_t rank = 0;
                const size_t shapeAt = _pos;
                if (!U8(shape, "an array record") || !I32(rank, "an array record")) return false;
                if (shape > static_cast<uint8_t>(BinaryArrayType::RectangularOffset)) {
                    return FailAt(shapeAt, "invalid array shape " + std::to_string(shape));
                }
                // A jagged array is read like a single one: its elements are arrays, which arrive
                // as ordinary records or references.
                if (shape != static_cast<uint8_t>(BinaryArrayType::Single) &&
                    shape != static_cast<uint8_t>(BinaryArrayType::Jagged)) {
                    return FailAt(shapeAt,
                                  "multi-dimensional arrays and arrays with lower bounds are not supported");
                }
                if (rank != 1) return FailAt(shapeAt + 1, "single array of rank " + std::to_string(rank));
                lengthAt = _pos;
                if (!I32(length, "an array record")) return false;
                const size_t kindAt = _pos;
                uint8_t kind = 0;
                if (!U8(kind, "an array record")) return false;
                if (kind > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                    return FailAt(kindAt, "invalid element type " + std::to_string(kind));
                }
                if (!ReadMemberType(static_cast<BinaryType>(kind), element)) return false;
                break;
            }
        }
        if (length < 0 || static_cast<uint32_t>(length) > _limits.MaxArrayLength) {
            return FailAt(lengthAt, "array length " + std::to_string(length) + " outside 0.." +
                                        std::to_string(_limits.MaxArrayLength));
        }
        const auto count = static_cast<uint32_t>(length);
        // The product is taken in 64 bits so that it cannot overflow: 1000 Int64 elements need
        // 8000 bytes. Other element kinds are not checked this way, because a short null run can
        // stand for many elements; the length and slot limits bound them instead.
        if (element.Kind == BinaryType::Primitive &&
            uint64_t{count} * MinimumSize(element.PrimType) > Left()) {
            return FailAt(lengthAt,
                          "array of " + std::to_string(count) + " elements runs past the end of data");
        }
        if (!CountObject(at) || !CountSlots(at, count)) return false;
        index = static_cast<uint32_t>(_graph.Objects.size());
        if (!Register(id, Entry{EntryKind::Object, index}, at)) return false;
        _graph.Add(ArrayObject{element, {}});

        // Elements start out as Null, so a run of nulls needs no writing, just a step forward.
        std::vector<Value> elements(count);
        uint32_t i = 0;
        while (i < count) {
            // Primitive elements are packed without record bytes, so neither references nor null
            // runs can appear among them.
            if (element.Kind == BinaryType::Primitive) {
                Primitive p;
                if (!ReadPrimitive(element.PrimType, p)) return false;
                elements[i++] = Value::Prim(std::move(p));
                continue;
            }
            const size_t elementAt = _pos;
            uint32_t run = 0;
            if (!ReadValue(element, Slot{index, i, true}, depth, elements[i], &run)) return false;
            // Since i is below count, the subtraction cannot wrap. With 10 elements and i at 7, a
            // run of 3 ends the array exactly, and a run of 4 is reported as overrunning by 1.
            if (run > count - i) {
                return FailAt(elementAt, "run of " + std::to_string(run) + " nulls overruns the array by " +
                                             std::to_string(run - (count - i)));
            }
            i += run > 0 ? run : 1;
        }
        // Elements get their final size here, before Resolve indexes into them.
        std::get<ArrayObject>(_graph.Objects[index]).Elements = std::move(elements);
        return true;
    }

    bool ReadValue(const MemberType& type, Slot slot, uint32_t depth, Value& out, uint32_t* nullRun) {
        if (type.Kind == BinaryType::Primitive) {
            Primitive p;
            if (!ReadPrimitive(type.PrimType, p)) return false;
            out = Value::Prim(std::move(p));
            return true;
        }
        // Library records may stand in front of a value, so they are consumed in a loop until the
        // value's own record appears. They do not add to the depth.
        while (true) {
            const size_t at = _pos;
            uint8_t record = 0;
            if (!U8(record, "a member value")) return false;
            if (record == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
                if (!ReadLibrary(at)) return false;
                continue;
            }
            return ReadRecord(record, at, depth + 1, &type, &slot, out, nullRun);
        }
    }

    bool ReadPrimitive(PrimitiveType type, Primitive& out) {
        const size_t at = _pos;
        const char* what = "a primitive value";
        switch (type) {
            case PrimitiveType::Boolean: {
                uint8_t b = 0;
                if (!U8(b, what)) return false;
                // Other byte values are refused instead of being read as true.
                if (b > 1) return FailAt(at, "boolean byte " + std::to_string(b) + " is neither 0 nor 1");
                out = b == 1;
                return true;
            }
            case PrimitiveType::Char: {
                if (!Need(1, what)) return false;
                // The decoder sees at most four bytes, the longest UTF-8 sequence, and fewer near
                // the end of the data. A code point above 0xFFFF would need two UTF-16 units,
                // which a .NET char cannot hold.
                const size_t n = std::min<size_t>(Left(), 4);
                char32_t cp = 0;
                const size_t used =
                    DecodeUtf8(std::string_view(reinterpret_cast<const char*>(_data.data() + _pos), n), cp);
                if (used == 0) return FailAt(at, "char is not valid UTF-8");
                if (cp > 0xFFFF) return FailAt(at, "char outside the basic multilingual plane");
                _pos += used;
                out = Char{cp};
                return true;
            }
            case PrimitiveType::Decimal: {
                Decimal d;
                if (!String(d.Text, "a decimal")) return false;
                // The cursor is already past the text, so the error uses the saved start. Text
                // that passes holds nothing but ASCII digits, a sign and a point.
                if (!IsDecimalText(d.Text)) return FailAt(at, "invalid decimal text");
                out = std::move(d);
                return true;
            }
            case PrimitiveType::TimeSpan: {
                TimeSpan t;
                if (!Little(t.Ticks, what)) return false;
                out = t;
                return true;
            }
            case PrimitiveType::DateTime: {
                DateTime d;
                if (!Little(d.Raw, what)) return false;
                out = d;
                return true;
            }
            case PrimitiveType::Byte:
                return Fixed<uint8_t>(out);
            case PrimitiveType::SByte:
                return Fixed<int8_t>(out);
            case PrimitiveType::Double:
                return Fixed<double>(out);
            case PrimitiveType::Single:
                return Fixed<float>(out);
            case PrimitiveType::Int16:
                return Fixed<int16_t>(out);
            case PrimitiveType::UInt16:
                return Fixed<uint16_t>(out);
            case PrimitiveType::Int32:
                return Fixed<int32_t>(out);
            case PrimitiveType::UInt32:
                return Fixed<uint32_t>(out);
            case PrimitiveType::Int64:
                return Fixed<int64_t>(out);
            case PrimitiveType::UInt64:
                return Fixed<uint64_t>(out);
            // Callers check codes with IsPrimitiveCode first, so this guards against a future
            // caller that does not.
            default:
                return FailAt(at, "invalid primitive type " + std::to_string(static_cast<int>(type)));
        }
    }

    template <class T>
    bool Fixed(Primitive& out) {
        // Little copies bytes straight into the value without swapping them, so a build for a
        // big-endian machine must stop here.
        static_assert(std::endian::native == std::endian::little, "the stream is little-endian");
        T v{};
        if (!Little(v, "a primitive value")) return false;
        out = v;
        return true;
    }

    // --- references

    bool Resolve() {
        // By now every record has been read and the graph no longer grows, so forward references
        // and cycles resolve the same way as backward ones.
        for (const Fixup& f : _fixups) {
            auto it = _ids.find(f.Id);
            if (it == _ids.end()) {
                return FailAt(f.Offset,
                              "reference to id " + std::to_string(f.Id) + ", which no record defines");
            }
            const Entry& e = it->second;
            Value resolved;
            if (e.Kind == EntryKind::Library) {
                return FailAt(f.Offset, "reference to id " + std::to_string(f.Id) + ", which is a library");
            }
            if (e.Kind == EntryKind::String) {
                if (f.Want != Accepts::Any && f.Want != Accepts::String) {
                    return FailAt(f.Offset, std::string("reference to a string where ") + Describe(f.Want) +
                                                " is expected");
                }
                resolved = Value::SharedString(e.Text);
            } else {
                const ArrayObject* array = std::get_if<ArrayObject>(&_graph.Objects[e.Index]);
                // A class is refused where an array is wanted, and either one is refused in a
                // string slot. As with inline records, class names are not compared.
                const bool fits = f.Want == Accepts::Any || f.Want == Accepts::ClassOrArray ||
                                  (f.Want == Accepts::Array && array);
                if (!fits) {
                    return FailAt(f.Offset, std::string("reference to ") + (array ? "an array" : "a class") +
                                                " where " + Describe(f.Want) + " is expected");
                }
                // Applies the same rule as for arrays written in place: a slot for an Int32 array
                // refuses an array of Byte, while an Object slot takes both.
                if (array && !Fits(f.SlotType, *array)) {
                    return FailAt(f.Offset, "reference to an array of another element type than its slot");
                }
                resolved = Value::Ref(ObjectRef{e.Index});
            }
            Object& owner = _graph.Objects[f.Target.Object];
            // Parse has moved the members and elements into their owners, so the stored index is
            // in range and the null placeholder can be overwritten.
            if (f.Target.Element) {
                std::get<ArrayObject>(owner).Elements[f.Target.Index] = std::move(resolved);
            } else {
                std::get<ClassObject>(owner).Members[f.Target.Index].Value = std::move(resolved);
            }
        }
        auto root = _ids.find(_rootId);
        // A string or a library cannot be the root, even if its id matches.
        if (root == _ids.end() || root->second.Kind != EntryKind::Object) {
            return FailAt(1, "root id " + std::to_string(_rootId) + " names no class or array");
        }
        _graph.Root = ObjectRef{root->second.Index};
        return true;
    }

    // A view of the caller's bytes, which must stay alive while the reader runs. Names and texts
    // are copied out, so the finished graph does not depend on them.
    std::span<const uint8_t> _data;
    Limits _limits;
    size_t _pos = 0;
    bool _failed = false;
    size_t _errorOffset = 0;
    std::string _error;
    int32_t _rootId = 0;
    Graph _graph;
    // Positive ids of objects, strings and libraries; this is the table in which Resolve looks up
    // references and the root.
    std::unordered_map<int32_t, Entry> _ids;
    std::unordered_map<int32_t, std::string> _libraries;
    std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> _metas;
    std::vector<Fixup> _fixups;
    uint32_t _objectCount = 0;
    uint64_t _slotCount = 0;
    size_t _nameBytes = 0;
};

}  // namespace

ReadResult Read(std::span<const uint8_t> bytes, const Limits& limits) {
    // A fresh reader for each call keeps ids, budgets and errors from carrying over between
    // streams.
    return StreamReader(bytes, limits).Run();
}

}  // namespace engine::nrbf
