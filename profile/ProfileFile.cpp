/*
 * Converts a StoredProfile to the bytes of the profile file and back. Encode builds an object
 * graph with one object per property, a dictionary over them and a root object, then serializes it
 * and checks the result against the reading limits. Decode parses the bytes under those limits,
 * finds the members by name and rebuilds the properties in entry order. Both directions rely on
 * the same class and member names, so a change to one side needs the same change on the other, and
 * files already saved carry the old names.
 */
#include "profile/ProfileFile.h"

#include <unordered_set>

#include "engine/nrbf/Collections.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

namespace PlayerControl::ProfileFile {

using namespace engine::nrbf;
using Synchronization::PropertyType;

namespace {

// The table declares one common class for its values; which kind a property is shows only in the
// class name of its own object.
MemberType PropertyMemberType() {
    return MemberType::Class(PropertyClass, Library);
}
MemberType BoolType() {
    return MemberType::Prim(PrimitiveType::Boolean);
}

// Adds one property to the graph and returns a reference to it. The key is written inside the
// object as well as in the dictionary entry, and ReadProperty insists that the two agree.
Value PropertyObject(Graph& graph, const StoredProperty& p) {
    ClassObject c;
    c.Library = Library;
    c.Members.reserve(4);
    c.Add("Key", MemberType::String(), Value::String(p.Key));
    c.Add("ServerOnly", BoolType(), Value::Bool(p.ServerOnly));
    switch (p.Type) {
        case PropertyType::Bool:
            c.Name = BoolPropertyClass;
            c.Add("Value", BoolType(), Value::Bool(p.BoolValue));
            break;
        case PropertyType::Long:
            c.Name = LongPropertyClass;
            // The number is stored under "_value", while the other two kinds use "Value";
            // ReadProperty looks for exactly these names.
            c.Add("_value", MemberType::Prim(PrimitiveType::Int64), Value::Int64(p.LongValue));
            break;
        case PropertyType::String:
            c.Name = StringPropertyClass;
            c.Add("Value", MemberType::String(),
                  p.StringValue ? Value::String(*p.StringValue) : Value::Null());
            c.Add("OverrideValue", BoolType(), Value::Bool(p.OverrideValue));
            break;
    }
    return Value::Ref(graph.Add(std::move(c)));
}

// Returns a pointer into the object's own member, so it is usable only while the graph lives. The
// error text is written only on failure, which lets callers chain several reads and stop at the
// first null.
template <class T>
const T* Field(const ClassObject& c, const char* name, std::string& error) {
    const Member* m = c.Find(name);
    const T* v = m ? m->Value.Get<T>() : nullptr;
    if (!v) error = c.Name + "." + name + " is missing or has the wrong type";
    return v;
}

// Fills one property from a table entry. On failure the output may be half filled, which does no
// harm because Decode then discards the whole profile.
bool ReadProperty(const Graph& graph, const DictionaryEntry& entry, StoredProperty& out, std::string& error) {
    const std::string* key = entry.Key.AsString();
    if (!key) {
        error = "a key of the table is not a string";
        return false;
    }
    if (entry.Value.IsNull()) {
        error = "the key \"" + *key + "\" has no property";
        return false;
    }
    const ClassObject* c = graph.GetClass(entry.Value);
    if (!c) {
        error = "the key \"" + *key + "\" holds something other than a property";
        return false;
    }
    out.Key = *key;
    const Member* k = c->Find("Key");
    if (!k || !k->Value.AsString() || *k->Value.AsString() != out.Key) {
        error = "the property under \"" + out.Key + "\" carries another Key";
        return false;
    }
    const bool* serverOnly = Field<bool>(*c, "ServerOnly", error);
    if (!serverOnly) return false;
    out.ServerOnly = *serverOnly;
    // The class name alone selects the type, and with it the members that must be present. An
    // unknown name fails the load, since skipping the entry would silently lose a key.
    if (c->Name == BoolPropertyClass) {
        out.Type = PropertyType::Bool;
        const bool* v = Field<bool>(*c, "Value", error);
        if (!v) return false;
        out.BoolValue = *v;
    } else if (c->Name == LongPropertyClass) {
        out.Type = PropertyType::Long;
        const int64_t* v = Field<int64_t>(*c, "_value", error);
        if (!v) return false;
        out.LongValue = *v;
    } else if (c->Name == StringPropertyClass) {
        out.Type = PropertyType::String;
        const Member* v = c->Find("Value");
        // Null is a legal string value here, so the shared Field helper does not fit: it would
        // report null as a wrong type. Only a missing member or a value of another kind is an
        // error.
        if (!v || (!v->Value.IsNull() && !v->Value.AsString())) {
            error = c->Name + ".Value is missing or not a string";
            return false;
        }
        if (const std::string* s = v->Value.AsString()) out.StringValue = *s;
        const bool* o = Field<bool>(*c, "OverrideValue", error);
        if (!o) return false;
        out.OverrideValue = *o;
    } else {
        error = "the key \"" + out.Key + "\" holds an unknown class " + c->Name;
        return false;
    }
    return true;
}

}  // namespace

// Writes to the output buffer only after every check has passed, so on failure the caller's bytes
// stay as they were and the error says why.
bool Encode(const StoredProfile& profile, std::vector<uint8_t>& bytes, std::string& error) {
    Graph graph;
    Value props;
    if (profile.syncProps) {
        // Reserves one object per property plus a few for the table and the root.
        graph.Objects.reserve(profile.syncProps->size() + 4);
        std::vector<DictionaryEntry> entries;
        entries.reserve(profile.syncProps->size());
        for (const StoredProperty& p : *profile.syncProps)
            entries.push_back({Value::String(p.Key), PropertyObject(graph, p)});
        // The property objects are already in the graph at this point; the entries hold only keys
        // and references to them.
        props =
            Value::Ref(AddDictionary(graph, MemberType::String(), PropertyMemberType(), std::move(entries)));
    }
    ClassObject root{ProfileClass, Library, false, {}};
    root.Add("vibrationEnabled", BoolType(), Value::Bool(profile.vibrationEnabled));
    root.Add("levelCurrent", MemberType::Prim(PrimitiveType::Int32), Value::Int32(profile.levelCurrent));
    root.Add("levelCoun", MemberType::Prim(PrimitiveType::Int32), Value::Int32(profile.levelCoun));
    // The member is written even without a table, in which case it carries the default value.
    // Decode requires the member to exist but accepts a null in it.
    root.Add("_syncProps",
             MemberType::SystemClass(DictionaryTypeName(MemberType::String(), PropertyMemberType())), props);
    root.Add("LastMaxLevel", MemberType::Prim(PrimitiveType::Int64), Value::Int64(profile.LastMaxLevel));
    graph.Root = graph.Add(std::move(root));

    WriteResult written = Write(graph);
    if (!written) {
        error = written.Error;
        return false;
    }
    // What we could not read back must never replace a good file.
    if (written.Bytes.size() > MaxFileBytes) {
        error = "the profile would take " + std::to_string(written.Bytes.size()) + " bytes, more than " +
                std::to_string(MaxFileBytes);
        return false;
    }
    // Decode changes only the byte limit and keeps the default array limit, so the key count is
    // compared with that default here.
    if (profile.syncProps && profile.syncProps->size() > Limits{}.MaxArrayLength) {
        error = "the profile has " + std::to_string(profile.syncProps->size()) + " keys, more than " +
                std::to_string(Limits{}.MaxArrayLength);
        return false;
    }
    bytes = std::move(written.Bytes);
    return true;
}

// Yields a complete profile or nothing: a single bad field or property rejects the file. Values
// are not range-checked here; PlayerProfileData::FromStored bounds LastMaxLevel later.
std::optional<StoredProfile> Decode(std::span<const uint8_t> bytes, std::string& error) {
    Limits limits;
    limits.MaxBytes = MaxFileBytes;
    ReadResult read = Read(bytes, limits);
    if (!read) {
        error = read.Error;
        return std::nullopt;
    }
    const Graph& graph = read.Graph;
    const ClassObject* root = graph.GetClass(graph.Root);
    // The class is checked first, so that a valid file of some other content is reported as such
    // and not as a missing field.
    if (!root || root->Name != ProfileClass) {
        error = std::string("the root record is not ") + ProfileClass;
        return std::nullopt;
    }
    StoredProfile p;
    const bool* vibration = Field<bool>(*root, "vibrationEnabled", error);
    if (!vibration) return std::nullopt;
    const int32_t* current = Field<int32_t>(*root, "levelCurrent", error);
    if (!current) return std::nullopt;
    const int32_t* count = Field<int32_t>(*root, "levelCoun", error);
    if (!count) return std::nullopt;
    const int64_t* lastMax = Field<int64_t>(*root, "LastMaxLevel", error);
    if (!lastMax) return std::nullopt;
    const Member* props = root->Find("_syncProps");
    if (!props) {
        error = std::string(ProfileClass) + "._syncProps is missing";
        return std::nullopt;
    }
    p.vibrationEnabled = *vibration;
    p.levelCurrent = *current;
    p.levelCoun = *count;
    p.LastMaxLevel = *lastMax;
    DictionaryReadResult dictionary = ReadDictionary(graph, props->Value);
    if (!dictionary) {
        error = "_syncProps: " + dictionary.Error;
        return std::nullopt;
    }
    // A null table leaves syncProps unset, while an empty one gives an empty list, so the two stay
    // distinct after loading.
    if (!dictionary.IsNull) {
        auto& list = p.syncProps.emplace();
        list.resize(dictionary.Entries.size());
        // Entry i fills slot i, which preserves the table order that the live record and the
        // printed profile follow.
        for (size_t i = 0; i < dictionary.Entries.size(); ++i) {
            if (!ReadProperty(graph, dictionary.Entries[i], list[i], error)) return std::nullopt;
        }
    }
    return p;
}

}  // namespace PlayerControl::ProfileFile
