/*
 * Turns an object graph into one NRBF byte stream. The writer gives the root an id, writes the
 * header, then works through a first-in, first-out queue of objects that have an id but no record
 * yet. Writing a record looks up whatever its slots hold: strings and inline value types go out on
 * the spot, while other objects become a reference and join the queue when first met. Objects,
 * strings, libraries and structs all draw ids from one counter, so the order of lookups is part of
 * the output. The first error is kept and ends the work, and the bytes written so far are then
 * withheld.
 */
#include "engine/nrbf/Writer.h"

#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/core/Utf8.h"
#include "engine/nrbf/Records.h"

namespace engine::nrbf {

namespace {

// What the formatter's id lookups are keyed on. Every lookup uses up one id, new object or not,
// except a lookup of the same object as the one just before; the ids in the stream follow that.
enum class IdentityKind : uint8_t { None, Object, String, Library, Boxed };

// Key is the graph index for an object and the stream id for the other kinds. Comparing Kind as
// well keeps object index 5 apart from string id 5.
struct Identity {
    IdentityKind Kind = IdentityKind::None;
    int64_t Key = 0;
    bool operator==(const Identity&) const = default;
};

// Names the member or element at fault, built only when there is a fault.
struct Where {
    // Owner and Field are set together or not at all, because Text reads Field whenever Owner is
    // set. Both null means an array element.
    const ClassObject* Owner = nullptr;
    const Member* Field = nullptr;
    std::string Text() const {
        return Owner ? Owner->Name + "." + Field->Name : std::string("array element");
    }
};

// An object whose id is already in the stream, in the header or a reference, and whose record is
// still owed.
struct Pending {
    uint32_t Index;
    int32_t Id;
};

// Good for one Run, which moves the output away. It keeps views and pointers into the graph, so
// the graph must outlive it unchanged.
class StreamWriter {
public:
    StreamWriter(const Graph& graph, const WriteOptions& options)
        : _graph(graph), _options(options), _objectIds(graph.Objects.size(), 0) {}

    WriteResult Run() {
        WriteResult result;
        if (!_graph.Contains(_graph.Root)) {
            result.Error = "root is not an object of the graph";
            return result;
        }
        bool isNew = false;
        // The root is looked up before anything else, so it takes id 1, the first value of the
        // counter.
        const int32_t rootId = LookupObject(_graph.Root.Index, isNew);
        Byte(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        _queue.push_back({_graph.Root.Index, rootId});
        // Objects go out in the order they were first referenced. If the root refers to A and then
        // B, both are written before anything that only A refers to.
        while (!_queue.empty() && WithinBudget()) {
            const Pending next = _queue.front();
            _queue.pop_front();
            WriteTopLevel(next);
        }
        Byte(RecordType::MessageEnd);
        // The loop also ends on an error, so a failed run gets here with a partial stream. Only
        // the message is copied to the result; Bytes stays empty.
        if (!_error.empty()) {
            result.Error = _error;
            return result;
        }
        result.Ok = true;
        result.Bytes = std::move(_out);
        return result;
    }

private:
    // Keeps the first message, since later failures may only follow from it. It does not stop the
    // writer: the caller has to return, and the loops that ask WithinBudget then end.
    bool Fail(std::string message) {
        if (_error.empty()) _error = std::move(message);
        return false;
    }

    // Asked between items, not for every byte. It is false after any earlier error too, so one
    // test in a loop covers both reasons to stop. A stream of exactly MaxBytes still passes.
    bool WithinBudget() {
        if (_error.empty() && _out.size() > _options.MaxBytes) {
            Fail("stream would be larger than " + std::to_string(_options.MaxBytes) + " bytes");
        }
        return _error.empty();
    }

    int32_t NextId() {
        // Incrementing the largest int32_t would be undefined behaviour, so the counter stays
        // there. The id returned is not usable, but the recorded error keeps the stream from being
        // handed out.
        if (_counter == std::numeric_limits<int32_t>::max()) {
            Fail("graph needs more object ids than the format has");
            return _counter;
        }
        return _counter++;
    }

    // Returns the object's one lasting id, and sets isNew when the caller still has to queue the
    // object.
    int32_t LookupObject(uint32_t index, bool& isNew) {
        const Identity key{IdentityKind::Object, index};
        // A repeat of the lookup just before is answered here, ahead of NextId, and so uses up no
        // id.
        if (key == _previous) {
            isNew = false;
            return _previousId;
        }
        int32_t id = _objectIds[index];
        isNew = id == 0;
        // The number is drawn even for a known object and then dropped. With the counter at 5,
        // looking up an object with id 2 returns 2, and the next new object gets 6.
        const int32_t counter = NextId();
        if (isNew) {
            id = counter;
            _objectIds[index] = id;
        }
        _previous = key;
        _previousId = id;
        return id;
    }

    // Strings are matched by text, not by where they sit in the graph, so equal texts share one id
    // and one string record.
    int32_t LookupString(std::string_view text, bool& isNew) {
        auto it = _stringIds.find(text);
        if (it != _stringIds.end()) {
            const Identity key{IdentityKind::String, it->second};
            isNew = false;
            if (key == _previous) return _previousId;
            NextId();
            _previous = key;
            _previousId = it->second;
            return it->second;
        }
        isNew = true;
        const int32_t id = NextId();
        // The map keeps only the view, so the characters must stay in place until the writer is
        // done. They belong either to the graph or to _sanitized.
        _stringIds.emplace(text, id);
        _previous = {IdentityKind::String, id};
        _previousId = id;
        return id;
    }

    // A boxed struct in an object slot is a new object every time.
    int32_t BoxedId() {
        // The key is the new id itself, so it matches no earlier lookup. It also breaks up a run:
        // object A, a boxed struct, then A again use three ids, where A twice in a row uses one.
        const int32_t id = NextId();
        _previous = {IdentityKind::Boxed, id};
        _previousId = id;
        return id;
    }

    // Takes the next number and negates it, so 7 becomes -7; the sign marks the record as a value
    // type. _previous is left alone, so the struct does not by itself separate two lookups of the
    // same object.
    int32_t ValueTypeId() { return -NextId(); }

    // Writes the library record the first time a library is met. Returns 0 for system types.
    int32_t EnsureLibrary(const std::string& name) {
        if (name.empty()) return 0;
        auto it = _libraryIds.find(name);
        // A library already written uses up no id and leaves _previous as it was, unlike a known
        // object or string.
        if (it != _libraryIds.end()) return it->second;
        const int32_t id = NextId();
        _previous = {IdentityKind::Library, id};
        _previousId = id;
        _libraryIds.emplace(name, id);
        // The record goes out at once, so this may only be called between records, never after the
        // first byte of a class or array record.
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }

    // The library the formatter registers for a member before it writes the owning record.
    const std::string* LibraryOfMember(const Member& member) const {
        if (member.Type.Kind == BinaryType::Primitive || member.Type.Kind == BinaryType::String)
            return nullptr;
        // The object's own class decides, even when the member is declared as plain object. The
        // library may be empty, and EnsureLibrary then writes nothing.
        if (const ClassObject* c = _graph.GetClass(member.Value)) return &c->Library;
        if (const ArrayObject* a = _graph.GetArray(member.Value)) return LibraryOfArray(*a);
        // A null has no object to ask, so the declared type supplies the library.
        if (member.Value.IsNull() && member.Type.Kind == BinaryType::Class) return &member.Type.Library;
        return nullptr;
    }

    static const std::string* LibraryOfArray(const ArrayObject& array) {
        return array.ElementType.Kind == BinaryType::Class ? &array.ElementType.Library : nullptr;
    }

    void WriteTopLevel(const Pending& next) {
        const Object& object = _graph.Objects[next.Index];
        if (const auto* c = std::get_if<ClassObject>(&object)) {
            // Done before WriteClass so that a queued object's own library gets its id ahead of
            // its members' libraries. An inline value type skips this step, and its own library
            // comes last.
            EnsureLibrary(c->Library);
            WriteClass(*c, next.Id, 0);
        } else {
            const auto& a = std::get<ArrayObject>(object);
            if (const std::string* library = LibraryOfArray(a)) EnsureLibrary(*library);
            WriteArray(a, next.Id);
        }
    }

    // --- classes

    struct Shape {
        // The id and object of the first class record written under a name. The id is negative if
        // that record was an inline value type.
        int32_t Id;
        const ClassObject* Object;
    };

    // Member order counts: the same members in another order are a different shape, because values
    // are written by position without names.
    static bool SameShape(const ClassObject& a, const ClassObject& b) {
        if (a.Members.size() != b.Members.size()) return false;
        for (size_t i = 0; i < a.Members.size(); ++i) {
            if (a.Members[i].Name != b.Members[i].Name || !(a.Members[i].Type == b.Members[i].Type))
                return false;
        }
        return true;
    }

    // Works in three stages: library records, then the class record or a short form that points to
    // an earlier one, then the member values in member order. Inline value types come back here
    // through WriteSlot.
    void WriteClass(const ClassObject& c, int32_t id, uint32_t depth) {
        // Bounds the recursion, and is what ends a value type that contains itself. A queued
        // object starts at 0, so MaxDepth levels below it are allowed.
        if (depth > _options.MaxDepth) {
            Fail("value types nest deeper than " + std::to_string(_options.MaxDepth) + " levels in " +
                 c.Name);
            return;
        }
        if (c.Name.empty()) {
            Fail("class without a name");
            return;
        }
        if (c.Members.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            Fail("class " + c.Name + " has too many members");
            return;
        }
        // This pass takes libraries from the values and the next one from the types to be written.
        // They can differ: a class-typed member holding an array keeps its declared type, whose
        // library this pass may not have met. The order of the passes fixes the library ids.
        for (const Member& m : c.Members) {
            if (const std::string* library = LibraryOfMember(m)) EnsureLibrary(*library);
        }
        std::vector<MemberType> written;
        written.reserve(c.Members.size());
        for (const Member& m : c.Members) {
            written.push_back(TypeInfoOf(m));
            // Library records may not fall inside the class record, so all are out before it.
            if (written.back().Kind == BinaryType::Class) EnsureLibrary(written.back().Library);
        }
        const int32_t libraryId = EnsureLibrary(c.Library);

        auto shape = _shapes.find(c.Name);
        // The short form leaves out names and types and gives the id of the record that has them.
        // If object 3 was the first Point, a matching Point with id 5 is written as ClassWithId,
        // 5, 3.
        if (shape != _shapes.end() && SameShape(*shape->second.Object, c)) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(shape->second.Id);
        } else {
            // The first shape under a name keeps the entry. An object with another shape gets a
            // full record each time and does not replace it.
            if (shape == _shapes.end()) _shapes.emplace(c.Name, Shape{id, &c});
            Byte(libraryId == 0 ? RecordType::SystemClassWithMembersAndTypes
                                : RecordType::ClassWithMembersAndTypes);
            Int32(id);
            String(c.Name);
            Int32(static_cast<int32_t>(c.Members.size()));
            for (const Member& m : c.Members)
                String(m.Name);
            // Kinds go out as one block and the extras as another, not in pairs. For an int and a
            // string member that is two kind bytes, then a single extra byte for the int's
            // primitive type.
            for (const MemberType& t : written)
                Byte(static_cast<uint8_t>(t.Kind));
            for (const MemberType& t : written)
                TypeExtra(t);
            // Present only with the record type chosen above for a non-zero library id; the two
            // tests must agree or the reader loses its place.
            if (libraryId != 0) Int32(libraryId);
        }
        for (const Member& m : c.Members) {
            if (!WithinBudget()) return;
            WriteMemberValue(c, m, depth);
        }
    }

    // A class-typed member records the class of the object it holds, as the formatter does.
    MemberType TypeInfoOf(const Member& m) const {
        if (m.Type.Kind == BinaryType::SystemClass || m.Type.Kind == BinaryType::Class) {
            if (const ClassObject* c = _graph.GetClass(m.Value)) {
                // The object's library picks the kind, so a member declared as one class kind can
                // be written as the other.
                return c->Library.empty() ? MemberType::SystemClass(c->Name)
                                          : MemberType::Class(c->Name, c->Library);
            }
        }
        // Nulls, arrays and the remaining kinds keep the declared type.
        return m.Type;
    }

    // Writes what has to follow a kind byte. String, object, and the string and object array kinds
    // need nothing more.
    void TypeExtra(const MemberType& t) {
        switch (t.Kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!IsPrimitiveCode(static_cast<uint8_t>(t.PrimType))) {
                    Fail("invalid primitive type " + std::to_string(static_cast<int>(t.PrimType)));
                    return;
                }
                Byte(static_cast<uint8_t>(t.PrimType));
                break;
            case BinaryType::SystemClass:
                if (t.ClassName.empty()) Fail("class type without a name");
                String(t.ClassName);
                break;
            case BinaryType::Class: {
                if (t.ClassName.empty() || t.Library.empty()) {
                    Fail("class type " + t.ClassName + " without a name or library");
                    return;
                }
                String(t.ClassName);
                // Only looks the library up. Calling EnsureLibrary here could put a library record
                // in the middle of the record being written, so callers register it beforehand.
                auto it = _libraryIds.find(t.Library);
                if (it == _libraryIds.end()) {
                    Fail("library of " + t.ClassName + " was never written");
                    return;
                }
                Int32(it->second);
                break;
            }
            default:
                break;
        }
    }

    void WriteMemberValue(const ClassObject& owner, const Member& m, uint32_t depth) {
        const Where where{&owner, &m};
        if (m.Type.Kind == BinaryType::Primitive) {
            const Primitive* p = m.Value.AsPrimitive();
            // The value goes out without a type tag, as the class record already gave its type. A
            // value of another type could have another width and shift everything after it.
            if (!p || TypeOf(*p) != m.Type.PrimType) {
                Fail(where.Text() + ": value does not match its primitive type");
                return;
            }
            Raw(*p, where);
            return;
        }
        WriteSlot(m.Type, m.Value, depth, where);
    }

    // A member or array element whose declared type is not primitive.
    void WriteSlot(const MemberType& type, const Value& v, uint32_t depth, const Where& where) {
        switch (v.Kind()) {
            case ValueKind::Null:
                Byte(RecordType::ObjectNull);
                return;
            case ValueKind::Primitive:
                // An object slot says nothing about the primitive inside, so the value carries its
                // own type code. No other slot kind is accepted.
                if (type.Kind != BinaryType::Object) {
                    Fail(where.Text() + ": a primitive needs a primitive or object slot");
                    return;
                }
                Byte(RecordType::MemberPrimitiveTyped);
                Byte(static_cast<uint8_t>(TypeOf(*v.AsPrimitive())));
                Raw(*v.AsPrimitive(), where);
                return;
            case ValueKind::String: {
                if (type.Kind != BinaryType::String && type.Kind != BinaryType::Object) {
                    Fail(where.Text() + ": a string needs a string or object slot");
                    return;
                }
                WriteString(*v.AsString());
                return;
            }
            case ValueKind::Object:
                break;
        }
        const ObjectRef ref = *v.AsObject();
        if (!_graph.Contains(ref)) {
            Fail(where.Text() + ": reference to object " + std::to_string(ref.Index) + " outside the graph");
            return;
        }
        if (const ClassObject* c = _graph.GetClass(ref)) {
            if (type.Kind != BinaryType::Object && type.Kind != BinaryType::SystemClass &&
                type.Kind != BinaryType::Class) {
                Fail(where.Text() + ": a class object needs a class or object slot");
                return;
            }
            if (c->IsValueType) {
                if (type.Kind == BinaryType::Object) {
                    // Each use queues the struct again under a new id, so one struct in two object
                    // slots gives two records. A struct that boxes itself would queue without end
                    // but for the byte limit.
                    Reference(BoxedId(), ref.Index, /*alwaysNew=*/true);
                } else {
                    // In a class slot the whole record is nested in place, one level deeper, with
                    // a negative id and no reference.
                    WriteClass(*c, ValueTypeId(), depth + 1);
                }
                return;
            }
        } else {
            const ArrayObject& a = *_graph.GetArray(ref);
            if (!Fits(type, a)) {
                Fail(where.Text() + ": array of the wrong element type");
                return;
            }
        }
        // Only the first reference queues the object, so shared objects are written once and
        // cycles come to an end.
        bool isNew = false;
        const int32_t id = LookupObject(ref.Index, isNew);
        Reference(id, ref.Index, isNew);
    }

    // The reference usually points forward, since the queued record is written only after the
    // current one is finished.
    void Reference(int32_t id, uint32_t index, bool enqueue) {
        if (enqueue) _queue.push_back({index, id});
        Byte(RecordType::MemberReference);
        Int32(id);
    }

    void WriteString(const std::string& text) {
        std::string_view view = text;
        if (!IsValidUtf8(view)) {
            // The cleaned copy has to outlive this call because _stringIds will hold a view of it.
            // Texts that differ only in their invalid bytes can come out equal here and then share
            // an id.
            _sanitized.push_back(SanitizeUtf8(view));
            view = _sanitized.back();
        }
        bool isNew = false;
        const int32_t id = LookupString(view, isNew);
        if (isNew) {
            Byte(RecordType::BinaryObjectString);
            Int32(id);
            String(view);
        } else {
            Byte(RecordType::MemberReference);
            Int32(id);
        }
    }

    // --- arrays

    void WriteArray(const ArrayObject& a, int32_t id) {
        const MemberType& t = a.ElementType;
        if (a.Elements.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            Fail("array too long");
            return;
        }
        const auto length = static_cast<int32_t>(a.Elements.size());
        // TypeExtra below expects to find this library already written.
        if (t.Kind == BinaryType::Class) EnsureLibrary(t.Library);
        switch (t.Kind) {
            case BinaryType::Primitive: {
                if (!IsPrimitiveCode(static_cast<uint8_t>(t.PrimType))) {
                    Fail("array of an invalid primitive type");
                    return;
                }
                Byte(RecordType::ArraySinglePrimitive);
                Int32(id);
                Int32(length);
                Byte(static_cast<uint8_t>(t.PrimType));
                // Elements are packed without a record or tag of their own, so a null has no way
                // to be written and fails the check. The return after the loop skips the null-run
                // handling below.
                for (const Value& v : a.Elements) {
                    const Primitive* p = v.AsPrimitive();
                    if (!p || TypeOf(*p) != t.PrimType) {
                        Fail("array element does not match the array's primitive type");
                        return;
                    }
                    Raw(*p, Where{});
                }
                return;
            }
            case BinaryType::String:
                Byte(RecordType::ArraySingleString);
                Int32(id);
                Int32(length);
                break;
            case BinaryType::Object:
                Byte(RecordType::ArraySingleObject);
                Int32(id);
                Int32(length);
                break;
            case BinaryType::SystemClass:
            case BinaryType::Class: {
                // An element class name ending in [] means the elements are arrays themselves:
                // Foo[] gives Jagged, Foo gives Single.
                const bool jagged = t.ClassName.ends_with("[]");
                Byte(RecordType::BinaryArray);
                Int32(id);
                Byte(static_cast<uint8_t>(jagged ? BinaryArrayType::Jagged : BinaryArrayType::Single));
                Int32(1);
                Int32(length);
                Byte(static_cast<uint8_t>(t.Kind));
                TypeExtra(t);
                break;
            }
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
            case BinaryType::PrimitiveArray:
                Byte(RecordType::BinaryArray);
                Int32(id);
                Byte(static_cast<uint8_t>(BinaryArrayType::Jagged));
                Int32(1);
                Int32(length);
                Byte(static_cast<uint8_t>(t.Kind));
                TypeExtra(t);
                break;
        }
        // Nulls are counted and not written until a non-null element or the end. Three nulls and
        // then x become one record with the count 3, followed by x.
        int32_t nulls = 0;
        for (const Value& v : a.Elements) {
            if (!WithinBudget()) return;
            if (v.IsNull()) {
                ++nulls;
                continue;
            }
            FlushNulls(nulls);
            // Depth starts again at 0, so structs stored inline in an array are at level 1.
            WriteSlot(t, v, 0, Where{});
        }
        // Writes a run of nulls that reaches the end. Without it the stream would hold fewer
        // elements than the length announced.
        FlushNulls(nulls);
    }

    // Picks the shortest record for the run: one byte for a single null, two for 2 to 255, where
    // the count fits a byte, and five from 256 up. Zero writes nothing. The caller's count is
    // reset for the next run.
    void FlushNulls(int32_t& count) {
        if (count == 1) {
            Byte(RecordType::ObjectNull);
        } else if (count > 1 && count < 256) {
            Byte(RecordType::ObjectNullMultiple256);
            Byte(static_cast<uint8_t>(count));
        } else if (count >= 256) {
            Byte(RecordType::ObjectNullMultiple);
            Int32(count);
        }
        count = 0;
    }

    // --- raw bytes

    void Byte(RecordType type) { _out.push_back(static_cast<uint8_t>(type)); }
    void Byte(uint8_t b) { _out.push_back(b); }

    template <class T>
    void Little(T value) {
        // Little copies the value's memory as it stands, which gives the right byte order only on
        // a little-endian machine; elsewhere the build stops.
        static_assert(std::endian::native == std::endian::little, "the stream is little-endian");
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        _out.insert(_out.end(), bytes, bytes + sizeof(T));
    }
    void Int32(int32_t v) { Little(v); }

    // Writes the length in bytes, not characters, and then the text. The length goes out seven
    // bits at a time, lowest first, with the top bit set while more follow: 300 becomes AC 02. The
    // loop body runs at least once, so an empty string is a single zero byte.
    void String(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            Fail("string too long");
            return;
        }
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            if (length != 0) b |= 0x80;
            _out.push_back(b);
        } while (length != 0);
        _out.insert(_out.end(), text.begin(), text.end());
    }

    // Writes the bare value, so the type must already be known from the class record, the array
    // header or a type code just written.
    void Raw(const Primitive& p, const Where& where) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    _out.push_back(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, Char>) {
                    std::string bytes;
                    // A .NET Char is one UTF-16 unit, so larger code points cannot be held, and
                    // AppendUtf8 refuses surrogates. What is left takes one to three bytes with no
                    // length in front.
                    if (v.CodePoint > 0xFFFF || !AppendUtf8(bytes, v.CodePoint)) {
                        Fail(where.Text() + ": Char outside the basic multilingual plane or a surrogate");
                        return;
                    }
                    _out.insert(_out.end(), bytes.begin(), bytes.end());
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    if (!IsDecimalText(v.Text)) {
                        // The rejected text is sanitized so that the error message stays valid
                        // UTF-8.
                        Fail(where.Text() + ": invalid decimal text \"" + SanitizeUtf8(v.Text) + "\"");
                        return;
                    }
                    String(v.Text);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    Little(v.Ticks);
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    Little(v.Raw);
                } else {
                    // The remaining types are written at their in-memory size, so the width of
                    // each type in Primitive is the width in the stream.
                    Little(v);
                }
            },
            p);
    }

    const Graph& _graph;
    WriteOptions _options;
    std::vector<uint8_t> _out;
    std::string _error;
    // Starts at 1 because 0 in _objectIds means that no id has been given yet.
    int32_t _counter = 1;
    // Starts with kind None, which no lookup uses, so the first lookup cannot pass for a repeat.
    Identity _previous;
    int32_t _previousId = 0;
    std::vector<int32_t> _objectIds;
    std::unordered_map<std::string_view, int32_t> _stringIds;
    std::unordered_map<std::string, int32_t> _libraryIds;
    // Keys are views of class names and each Shape points to a ClassObject, all owned by the
    // graph.
    std::unordered_map<std::string_view, Shape> _shapes;
    // A deque because push_back leaves the existing strings where they are. A vector could move
    // them as it grows and leave the views in _stringIds dangling.
    std::deque<std::string> _sanitized;
    std::deque<Pending> _queue;
};

}  // namespace

// Each call uses a new StreamWriter, so ids, known strings and shapes do not carry over from one
// stream to the next.
WriteResult Write(const Graph& graph, const WriteOptions& options) {
    return StreamWriter(graph, options).Run();
}

}  // namespace engine::nrbf
