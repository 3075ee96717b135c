/*
 * Converts a Profile to an object graph and back, prints it as text, and supplies sample data for
 * tests. ToGraph stores each property as its own object inside a dictionary, and FromGraph looks
 * up the same class and member names, stopping with an error text at the first entry that does not
 * match. A member name or type therefore has to change in both directions together. FreshProfile
 * supplies plain starting values and EdgeProfile alters them to extremes. KindsGraph builds its
 * graph directly, without a Profile, to cover many member types and shared references.
 */
#include "tests/engine/nrbf/Fixtures.h"

#include <limits>

#include "engine/nrbf/Collections.h"

namespace nrbftest {

using namespace engine::nrbf;

namespace {

MemberType PropertyType() {
    return MemberType::Class(kPropertyClass, kLibrary);
}

// Declares the type of the _syncProps member. Its key and value types must match those passed to
// AddDictionary in ToGraph, or the declared type and the stored object would disagree.
MemberType DictionaryType() {
    return MemberType::SystemClass(DictionaryTypeName(MemberType::String(), PropertyType()));
}

// Adds one property to the graph and returns a reference to it. Key and ServerOnly come first for
// every kind; the switch then picks the class name and adds the members of that kind. ReadProperty
// is the reverse and tells the kinds apart by class name alone.
Value PropertyObject(Graph& graph, const Property& p) {
    ClassObject c;
    c.Library = kLibrary;
    c.Add("Key", MemberType::String(), Value::String(p.Key));
    c.Add("ServerOnly", MemberType::Prim(PrimitiveType::Boolean), Value::Bool(p.ServerOnly));
    switch (p.Kind) {
        case PropertyKind::Bool:
            c.Name = kBoolPropertyClass;
            c.Add("Value", MemberType::Prim(PrimitiveType::Boolean), Value::Bool(p.BoolValue));
            break;
        case PropertyKind::Long:
            c.Name = kLongPropertyClass;
            // The long class names its member _value, unlike the Value of the other two, and
            // ReadProperty looks for that exact name.
            c.Add("_value", MemberType::Prim(PrimitiveType::Int64), Value::Int64(p.LongValue));
            break;
        case PropertyKind::String:
            c.Name = kStringPropertyClass;
            c.Add("Value", MemberType::String(),
                  p.StringValue ? Value::String(*p.StringValue) : Value::Null());
            c.Add("OverrideValue", MemberType::Prim(PrimitiveType::Boolean), Value::Bool(p.OverrideValue));
            break;
    }
    return Value::Ref(graph.Add(std::move(c)));
}

// Finds a member and returns a pointer to its value if it holds exactly a T. Otherwise it returns
// null and sets error; on success error is left as it was. The pointer refers to data inside c, so
// it must not outlive the graph.
template <class T>
const T* Field(const Graph& graph, const ClassObject& c, const char* name, std::string& error) {
    const Member* m = c.Find(name);
    const T* v = m ? m->Value.Get<T>() : nullptr;
    if (!v) error = c.Name + "." + name + " is missing or has the wrong type";
    (void)graph;
    return v;
}

// Turns one dictionary entry into a Property. On false, error says why and out may be partly
// filled, so the caller must discard it. Members that are not looked up here are ignored.
bool ReadProperty(const Graph& graph, const Value& key, const Value& value, Property& out,
                  std::string& error) {
    const ClassObject* c = graph.GetClass(value);
    if (!key.AsString() || !c) {
        error = "dictionary entry is not a string key with a property";
        return false;
    }
    // Clears values from an earlier use, so that a null string below really leaves StringValue
    // empty.
    out = Property{};
    out.Key = *key.AsString();
    const Member* k = c->Find("Key");
    // The key is stored twice, in the dictionary and in the property object, and the two must
    // agree.
    if (!k || !k->Value.AsString() || *k->Value.AsString() != out.Key) {
        error = "property Key differs from its dictionary key";
        return false;
    }
    const bool* serverOnly = Field<bool>(graph, *c, "ServerOnly", error);
    if (!serverOnly) return false;
    out.ServerOnly = *serverOnly;
    if (c->Name == kBoolPropertyClass) {
        out.Kind = PropertyKind::Bool;
        const bool* v = Field<bool>(graph, *c, "Value", error);
        if (!v) return false;
        out.BoolValue = *v;
    } else if (c->Name == kLongPropertyClass) {
        out.Kind = PropertyKind::Long;
        const int64_t* v = Field<int64_t>(graph, *c, "_value", error);
        if (!v) return false;
        out.LongValue = *v;
    } else if (c->Name == kStringPropertyClass) {
        out.Kind = PropertyKind::String;
        const Member* v = c->Find("Value");
        // Null is a legal value for a string property, but a missing member or one of another type
        // is an error. This is why Field, which treats null as a failure, is not used here.
        if (!v || (!v->Value.IsNull() && !v->Value.AsString())) {
            error = "string property Value is missing or not a string";
            return false;
        }
        if (v->Value.AsString()) out.StringValue = *v->Value.AsString();
        const bool* o = Field<bool>(graph, *c, "OverrideValue", error);
        if (!o) return false;
        out.OverrideValue = *o;
    } else {
        error = "unknown property class " + c->Name;
        return false;
    }
    return true;
}

// Writes text so that null, empty and odd bytes stay distinct and contain no spaces or line
// breaks: null gives "-", an empty string gives "x", and "A" gives "x41".
std::string Hex(const std::optional<std::string>& s) {
    if (!s) return "-";
    static const char* digits = "0123456789abcdef";
    std::string out = "x";
    // The unsigned type matters: as a negative char, a byte such as c3 would give an index outside
    // digits. Here it yields 12 and 3, so "c3".
    for (unsigned char ch : *s) {
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    return out;
}

}  // namespace

Property Long(std::string key, int64_t value, bool serverOnly) {
    Property p;
    p.Kind = PropertyKind::Long;
    p.Key = std::move(key);
    p.LongValue = value;
    p.ServerOnly = serverOnly;
    return p;
}

Property Bool(std::string key, bool value) {
    Property p;
    p.Kind = PropertyKind::Bool;
    p.Key = std::move(key);
    p.BoolValue = value;
    return p;
}

// An absent value makes a null string, which is different from an empty one all the way through
// the graph and Describe.
Property Text(std::string key, std::optional<std::string> value, bool overrideValue) {
    Property p;
    p.Kind = PropertyKind::String;
    p.Key = std::move(key);
    p.StringValue = std::move(value);
    p.OverrideValue = overrideValue;
    return p;
}

// Builds from the inside out, because a reference exists only after its object has been added:
// first the property objects, then the dictionary, and the root last.
Graph ToGraph(const Profile& profile) {
    Graph graph;
    Value props;
    // A profile without SyncProps leaves props default-constructed, while an empty list still
    // creates a dictionary object with no entries.
    if (profile.SyncProps) {
        std::vector<DictionaryEntry> entries;
        entries.reserve(profile.SyncProps->size());
        for (const Property& p : *profile.SyncProps)
            entries.push_back({Value::String(p.Key), PropertyObject(graph, p)});
        props = Value::Ref(AddDictionary(graph, MemberType::String(), PropertyType(), std::move(entries)));
    }
    ClassObject root{kProfileClass, kLibrary, false, {}};
    root.Add("vibrationEnabled", MemberType::Prim(PrimitiveType::Boolean),
             Value::Bool(profile.VibrationEnabled));
    root.Add("levelCurrent", MemberType::Prim(PrimitiveType::Int32), Value::Int32(profile.LevelCurrent));
    // The spelling "levelCoun" is the stored member name, and FromGraph reads the same one;
    // changing it on one side only breaks the round trip.
    root.Add("levelCoun", MemberType::Prim(PrimitiveType::Int32), Value::Int32(profile.LevelCount));
    root.Add("_syncProps", DictionaryType(), props);
    root.Add("LastMaxLevel", MemberType::Prim(PrimitiveType::Int64), Value::Int64(profile.LastMaxLevel));
    graph.Root = graph.Add(std::move(root));
    return graph;
}

// Returns nothing and sets error if the root, a field or a dictionary entry is not as expected. A
// single bad property rejects the whole profile.
std::optional<Profile> FromGraph(const Graph& graph, std::string& error) {
    const ClassObject* root = graph.GetClass(graph.Root);
    if (!root || root->Name != kProfileClass) {
        error = "root is not " + std::string(kProfileClass);
        return std::nullopt;
    }
    Profile p;
    // All four fields are looked up before the check below, so if several are wrong, error names
    // the last of them.
    const bool* vibration = Field<bool>(graph, *root, "vibrationEnabled", error);
    const int32_t* current = Field<int32_t>(graph, *root, "levelCurrent", error);
    const int32_t* count = Field<int32_t>(graph, *root, "levelCoun", error);
    const int64_t* lastMax = Field<int64_t>(graph, *root, "LastMaxLevel", error);
    const Member* props = root->Find("_syncProps");
    if (!vibration || !current || !count || !lastMax) return std::nullopt;
    if (!props) {
        error = "_syncProps is missing";
        return std::nullopt;
    }
    p.VibrationEnabled = *vibration;
    p.LevelCurrent = *current;
    p.LevelCount = *count;
    p.LastMaxLevel = *lastMax;
    DictionaryReadResult dictionary = ReadDictionary(graph, props->Value);
    if (!dictionary) {
        error = dictionary.Error;
        return std::nullopt;
    }
    if (!dictionary.IsNull) {
        // Creates the list even when there are no entries, so an empty dictionary comes back as an
        // empty list and only a null one leaves SyncProps unset.
        p.SyncProps.emplace();
        p.SyncProps->reserve(dictionary.Entries.size());
        for (const DictionaryEntry& e : dictionary.Entries) {
            Property prop;
            if (!ReadProperty(graph, e.Key, e.Value, prop, error)) return std::nullopt;
            p.SyncProps->push_back(std::move(prop));
        }
    }
    return p;
}

// Puts the profile fields and the property count, or "null", on the first line, followed by one
// line per property in stored order. Two profiles with the same properties in a different order
// therefore give different text. As an example, Long("Points", 0) becomes "L x506f696e7473 0 0":
// kind, key, ServerOnly, value.
std::string Describe(const Profile& profile) {
    std::string out = "profile " + std::to_string(profile.VibrationEnabled ? 1 : 0) + " " +
                      std::to_string(profile.LevelCurrent) + " " + std::to_string(profile.LevelCount) + " " +
                      std::to_string(profile.LastMaxLevel) + " " +
                      (profile.SyncProps ? std::to_string(profile.SyncProps->size()) : std::string("null")) +
                      "\n";
    if (!profile.SyncProps) return out;
    for (const Property& p : *profile.SyncProps) {
        const std::string head = Hex(p.Key) + " " + (p.ServerOnly ? "1" : "0") + " ";
        switch (p.Kind) {
            case PropertyKind::Bool:
                out += "B " + head + (p.BoolValue ? "1" : "0") + "\n";
                break;
            case PropertyKind::Long:
                out += "L " + head + std::to_string(p.LongValue) + "\n";
                break;
            case PropertyKind::String:
                out += "S " + head + Hex(p.StringValue) + " " + (p.OverrideValue ? "1" : "0") + "\n";
                break;
        }
    }
    return out;
}

// Yields 430 properties: 4 for each of 100 levels, then 3 flags, 5 steps and 22 single entries.
// The order is significant, since EdgeProfile changes some of them by index.
Profile FreshProfile() {
    Profile p;
    auto& props = p.SyncProps.emplace();
    for (int level = 0; level < 100; ++level) {
        const std::string n = std::to_string(level);
        props.push_back(Long("ltc_" + n, 0));
        props.push_back(Long("lsc_" + n, 0));
        // Together with PointsWeekly and currentWeeklyIndex, these are the entries marked as
        // server only.
        props.push_back(Long("lscw_" + n, 0, /*serverOnly=*/true));
        props.push_back(Long("spl_" + n, 0));
    }
    for (const char* key : {"ExtraChanceUsed", "ExtraTimeUsed", "InvestmentUsed"})
        props.push_back(Bool(key, false));
    for (const char* id : {"first_goal", "pass_master", "star_collector", "weekly_hero", "marathon"}) {
        props.push_back(Long(std::string("astep_") + id, 0));
    }
    props.push_back(Long("SoftCurrency", 0));
    props.push_back(Long("Points", 0));
    props.push_back(Long("PointsWeekly", 0, true));
    props.push_back(Long("Stars", 0));
    props.push_back(Long("CurrentLevel", 0));
    props.push_back(Long("BirthdayDate", 0));
    props.push_back(Bool("fb_linked", false));
    props.push_back(Text("TeamName", "Player", true));
    props.push_back(Bool("MuteSound", false));
    props.push_back(Long("currentWeeklyIndex", 0, true));
    props.push_back(Long("lastWeeklyPosition", 0));
    props.push_back(Bool("TutorialCompleted", false));
    props.push_back(Bool("Gender", false));
    props.push_back(Bool("is_test_user", false));
    props.push_back(Bool("is_fraud_user", false));
    props.push_back(Long("count_games", 0));
    props.push_back(Long("games_won", 0));
    props.push_back(Long("games_won_streak", 0));
    props.push_back(Long("games_lost_streak", 0));
    props.push_back(Bool("noAds", false));
    // The one string left null here; EdgeProfile turns it into an empty string, so the two samples
    // cover both cases.
    props.push_back(Text("deepLink", std::nullopt));
    props.push_back(Bool("firstPaymentPeformed", false));
    return p;
}

// Starts from FreshProfile and replaces its values with limits, negative numbers and unusual text.
// It then appends five properties, making 435, which is past the 431 step of DictionaryHashSize
// that still holds the fresh profile.
Profile EdgeProfile() {
    Profile p = FreshProfile();
    p.VibrationEnabled = false;
    p.LevelCurrent = -7;
    p.LevelCount = std::numeric_limits<int32_t>::max();
    p.LastMaxLevel = std::numeric_limits<int64_t>::min();
    auto& props = *p.SyncProps;
    for (size_t i = 0; i < props.size(); ++i) {
        Property& prop = props[i];
        const auto n = static_cast<int64_t>(i);
        // Gives long properties differing values of alternating sign: index 2 becomes 2000006 and
        // index 3 becomes -3000009.
        if (prop.Kind == PropertyKind::Long) prop.LongValue = (n % 2 ? -n : n) * 1000003;
        // True at every index divisible by 3: of the flags at 400 to 402, only the last is set.
        if (prop.Kind == PropertyKind::Bool) prop.BoolValue = n % 3 == 0;
    }
    // Indexes 1, 5 and 9 are the lsc_ entries of levels 0, 1 and 2. These lines must follow the
    // loop, which would otherwise overwrite them, and they rely on each level adding four long
    // properties.
    props[1].LongValue = std::numeric_limits<int64_t>::min();
    props[5].LongValue = std::numeric_limits<int64_t>::max();
    props[9].LongValue = -1;
    for (Property& prop : props) {
        // The team name mixes UTF-8 characters of one, two, three and four bytes.
        if (prop.Key == "TeamName")
            prop.StringValue = "\xC3\x89quipe \xE2\x9A\xBD \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80";
        if (prop.Key == "deepLink") prop.StringValue = "";
    }
    props.push_back(Long("legacy_key", -42));
    // Combines an empty key with a value of 200 bytes. In the NRBF format a string length above
    // 127 no longer fits in one prefix byte, so this one takes two.
    props.push_back(Text("", std::string(200, 'a'), true));
    // The literal is split before "d" because a hex escape takes in every hex digit that follows:
    // \xB6d would be read as a single escape.
    props.push_back(
        Bool("\xC3\xBCn\xC3\xAF_c\xC3\xB6"
             "d\xC3\xA9_\xE3\x82\xAD\xE3\x83\xBC",
             true));
    // At 20000 bytes the length is above 16383, so its prefix needs three bytes.
    props.push_back(Text("long_text", std::string(20000, 'z')));
    // The value repeats the text of a key used earlier, so the same string occurs in two roles.
    props.push_back(Text("alias", "SoftCurrency"));
    return p;
}

// The Kinds sample of the mirror, member for member.
Graph KindsGraph() {
    Graph g;
    const std::string pairName = "PitchDash.Tests.Pair";
    const std::string leafName = "PitchDash.Tests.Leaf";
    // This helper and the next two each add an object to g and return a reference to it. Using the
    // returned Value twice makes two places point at one object, while calling the helper again
    // makes a separate object.
    const auto pair = [&](int32_t a, std::optional<std::string> b) {
        ClassObject p{pairName, kLibrary, true, {}};
        p.Add("A", MemberType::Prim(PrimitiveType::Int32), Value::Int32(a));
        p.Add("B", MemberType::String(), b ? Value::String(*b) : Value::Null());
        return Value::Ref(g.Add(std::move(p)));
    };
    const auto leaf = [&](const char* name, Value next) {
        ClassObject l{leafName, kLibrary, false, {}};
        l.Add("Name", MemberType::String(), Value::String(name));
        l.Add("Next", MemberType::Class(leafName, kLibrary), next);
        return Value::Ref(g.Add(std::move(l)));
    };
    const auto array = [&](MemberType element, std::vector<Value> elements) {
        return Value::Ref(g.Add(ArrayObject{std::move(element), std::move(elements)}));
    };
    const auto prim = [](PrimitiveType t) { return MemberType::Prim(t); };

    // Only slots 0, 1, 2 and 299 are set. The 296 untouched slots between them form a run longer
    // than a one-byte count can express.
    std::vector<Value> objs(300);
    objs[0] = Value::Int32(1);
    objs[1] = Value::String("a");
    objs[2] = pair(3, std::nullopt);
    objs[299] = Value::Prim(2.5);
    // The second leaf has to exist first, because the first one refers to it through Next. Both
    // are used again below: L and Leaves share leaf1, and Leaves also holds the leaf2 that leaf1
    // points to.
    const Value leaf2 = leaf("n2", Value::Null());
    const Value leaf1 = leaf("n1", leaf2);

    ClassObject k{"PitchDash.Tests.Kinds", kLibrary, false, {}};
    // Several numbers are chosen to be out of range for the signed type of the same width: 200 for
    // a signed byte, 60000 for int16 and 4000000000 for int32. Reading them with the wrong
    // signedness would change the value. The later members cover null and repeated strings, values
    // held as plain objects, and arrays of several element types, including an array of arrays
    // with a null inside.
    k.Add("Bo", prim(PrimitiveType::Boolean), Value::Bool(true))
        .Add("By", prim(PrimitiveType::Byte), Value::Prim(uint8_t{200}))
        .Add("Sb", prim(PrimitiveType::SByte), Value::Prim(int8_t{-5}))
        .Add("Ch", prim(PrimitiveType::Char), Value::Prim(Char{0xE9}))
        .Add("De", prim(PrimitiveType::Decimal), Value::Prim(Decimal{"-12.5"}))
        .Add("Do", prim(PrimitiveType::Double), Value::Prim(1.5))
        .Add("Si", prim(PrimitiveType::Single), Value::Prim(-2.25f))
        .Add("I16", prim(PrimitiveType::Int16), Value::Prim(int16_t{-300}))
        .Add("U16", prim(PrimitiveType::UInt16), Value::Prim(uint16_t{60000}))
        .Add("I32", prim(PrimitiveType::Int32), Value::Int32(-70000))
        .Add("U32", prim(PrimitiveType::UInt32), Value::Prim(uint32_t{4000000000u}))
        .Add("I64", prim(PrimitiveType::Int64), Value::Int64(std::numeric_limits<int64_t>::min()))
        .Add("U64", prim(PrimitiveType::UInt64), Value::Prim(std::numeric_limits<uint64_t>::max()))
        .Add("Ts", prim(PrimitiveType::TimeSpan), Value::Prim(TimeSpan{123456789}))
        .Add("Dt", prim(PrimitiveType::DateTime), Value::Prim(DateTime{630822816000000000ull | (1ull << 62)}))
        .Add("Str", MemberType::String(), Value::String("s"))
        .Add("NullStr", MemberType::String(), Value::Null())
        .Add("Obj", MemberType::Object(), Value::Int32(42))
        .Add("ObjStr", MemberType::Object(), Value::String("s"))
        .Add("Ints", MemberType::PrimitiveArray(PrimitiveType::Int32),
             array(prim(PrimitiveType::Int32), {Value::Int32(1), Value::Int32(-2), Value::Int32(3)}))
        .Add("Bytes", MemberType::PrimitiveArray(PrimitiveType::Byte),
             array(prim(PrimitiveType::Byte),
                   {Value::Prim(uint8_t{1}), Value::Prim(uint8_t{2}), Value::Prim(uint8_t{255})}))
        .Add("Doubles", MemberType::PrimitiveArray(PrimitiveType::Double),
             array(prim(PrimitiveType::Double), {Value::Prim(0.5)}))
        .Add("Strs", MemberType::StringArray(),
             array(MemberType::String(), {Value::String("a"), Value::Null(), Value::String("s"),
                                          Value::Null(), Value::Null(), Value::String("a")}))
        .Add("Objs", MemberType::ObjectArray(), array(MemberType::Object(), std::move(objs)))
        .Add("P", MemberType::Class(pairName, kLibrary), pair(7, "b"))
        .Add("Pairs", MemberType::Class(pairName + "[]", kLibrary),
             array(MemberType::Class(pairName, kLibrary), {pair(1, "x"), pair(2, std::nullopt)}))
        .Add("L", MemberType::Class(leafName, kLibrary), leaf1)
        .Add("Leaves", MemberType::Class(leafName + "[]", kLibrary),
             array(MemberType::Class(leafName, kLibrary), {leaf1, Value::Null(), leaf2}))
        .Add("Jag", MemberType::SystemClass("System.Int32[][]"),
             array(MemberType::PrimitiveArray(PrimitiveType::Int32),
                   {array(prim(PrimitiveType::Int32), {Value::Int32(5)}), Value::Null()}));
    const MemberType i64 = prim(PrimitiveType::Int64);
    const MemberType boolean = prim(PrimitiveType::Boolean);
    const MemberType i32 = prim(PrimitiveType::Int32);
    // The declared type name and the dictionary itself are built from the same two types, so they
    // cannot drift apart.
    k.Add("DLong", MemberType::SystemClass(DictionaryTypeName(i64, boolean)),
          Value::Ref(AddDictionary(g, i64, boolean, {{Value::Int64(5), Value::Bool(true)}})));
    std::vector<Value> items;
    // Five items are one more than the first capacity of 4, so by ListCapacity the list grows to 8
    // and has three spare slots.
    for (int32_t i = 1; i <= 5; ++i)
        items.push_back(Value::Int32(i));
    k.Add("LInt", MemberType::SystemClass(ListTypeName(i32)), Value::Ref(AddList(g, i32, std::move(items))));
    // Added last, after every member is in place, because k is moved into the graph here.
    g.Root = g.Add(std::move(k));
    return g;
}

}  // namespace nrbftest
