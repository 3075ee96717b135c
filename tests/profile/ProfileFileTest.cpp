/*
 * Tests the profile codec from both sides: encoded profiles must decode to equal ones, and
 * hand-built graphs with a wrong detail must be refused with a message that points to it. The
 * fixture at the end then sends cut and altered bytes through the decoder and on to the storage
 * loader or a full boot. It calls Decode first and takes that answer as the expected outcome, so
 * storage and start-up are held to agree with the decoder.
 */
#include "profile/ProfileFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nrbf/Collections.h"
#include "engine/nrbf/Writer.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileStorage.h"
#include "tests/profile/ProfileHarness.h"

using namespace PlayerControl;
using namespace PlayerControl::ProfileFile;
using PlayerControl::Synchronization::PropertyType;
namespace nrbf = engine::nrbf;

namespace {

// Only type and key are set here. The caller fills in the one value field that fits the type, or
// leaves it alone, as EveryKind does for deepLink to get a property without a string.
StoredProperty Prop(PropertyType type, std::string key) {
    StoredProperty p;
    p.Type = type;
    p.Key = std::move(key);
    return p;
}

// Gathers the edge values in one profile: both ends of the 32-bit and 64-bit ranges, a negative
// level, a server-only key, and an unset string beside an empty one. The round trip compares whole
// profiles, so a new field is covered once it is given a non-default value here.
StoredProfile EveryKind() {
    StoredProfile s;
    s.vibrationEnabled = false;
    s.levelCurrent = std::numeric_limits<int32_t>::min();
    s.levelCoun = std::numeric_limits<int32_t>::max();
    s.LastMaxLevel = -5;
    // The table is optional and has to be created before it can be filled. A profile without this
    // call is the absent-table case tested further down.
    auto& props = s.syncProps.emplace();
    StoredProperty l = Prop(PropertyType::Long, "SoftCurrency");
    l.LongValue = std::numeric_limits<int64_t>::min();
    props.push_back(l);
    l = Prop(PropertyType::Long, "lscw_0");
    l.ServerOnly = true;
    l.LongValue = std::numeric_limits<int64_t>::max();
    props.push_back(l);
    StoredProperty b = Prop(PropertyType::Bool, "Gender");
    b.BoolValue = true;
    props.push_back(b);
    StoredProperty none = Prop(PropertyType::String, "deepLink");
    props.push_back(none);
    StoredProperty empty = Prop(PropertyType::String, "empty");
    empty.StringValue = "";
    empty.OverrideValue = true;
    props.push_back(empty);
    StoredProperty text = Prop(PropertyType::String, "TeamName");
    // Holds three-byte and four-byte UTF-8 sequences and quotes, 15 bytes for 8 characters, so a
    // length counted in characters instead of bytes would not survive the round trip.
    text.StringValue = "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80 \"q\"";
    props.push_back(text);
    StoredProperty alias = Prop(PropertyType::String, "alias");
    alias.StringValue = "SoftCurrency";  // a value equal to a key is written once and referenced
    props.push_back(alias);
    return s;
}

std::vector<uint8_t> Bytes(const StoredProfile& s) {
    std::vector<uint8_t> bytes;
    std::string error;
    // EXPECT is used because a fatal assertion cannot return from a function with a result. After
    // a failure the caller still receives whatever bytes were produced.
    EXPECT_TRUE(Encode(s, bytes, error)) << error;
    return bytes;
}

// A hand-built graph with one defect, written by the codec's own writer.
enum class Defect {
    None,
    RootClass,
    KeyMismatch,
    UnknownPropertyClass,
    NullProperty,
    Int32Value,
    NoLastMaxLevel
};

// Builds a property object, a dictionary with one entry that refers to it, and a root that refers
// to the dictionary. Each defect changes a single spot and leaves the rest as in None, so a
// refusal can be put down to that spot. Int32Value, for example, stores the same 5 in a member
// declared Int32 instead of Int64.
std::vector<uint8_t> Defective(Defect defect) {
    using namespace nrbf;
    Graph g;
    ClassObject p;
    p.Name = defect == Defect::UnknownPropertyClass ? "PitchDash.Profile.FloatSynchronizedProperty"
                                                    : LongPropertyClass;
    p.Library = Library;
    // The dictionary key below stays SoftCurrency in every case, so KeyMismatch makes the entry
    // and its property disagree: SoftCurrency outside, Stars inside.
    p.Add("Key", MemberType::String(),
          Value::String(defect == Defect::KeyMismatch ? "Stars" : "SoftCurrency"));
    p.Add("ServerOnly", MemberType::Prim(PrimitiveType::Boolean), Value::Bool(false));
    if (defect == Defect::Int32Value)
        p.Add("_value", MemberType::Prim(PrimitiveType::Int32), Value::Int32(5));
    else
        p.Add("_value", MemberType::Prim(PrimitiveType::Int64), Value::Int64(5));
    // The object is moved into the graph here, so its members must be complete by now. For
    // NullProperty it is never added, and the entry holds null under a valid key.
    Value property = defect == Defect::NullProperty ? Value::Null() : Value::Ref(g.Add(std::move(p)));
    const MemberType base = MemberType::Class(PropertyClass, Library);
    Value dict =
        Value::Ref(AddDictionary(g, MemberType::String(), base, {{Value::String("SoftCurrency"), property}}));
    ClassObject root{
        defect == Defect::RootClass ? "PitchDash.Profile.Other" : ProfileClass, Library, false, {}};
    root.Add("vibrationEnabled", MemberType::Prim(PrimitiveType::Boolean), Value::Bool(true));
    root.Add("levelCurrent", MemberType::Prim(PrimitiveType::Int32), Value::Int32(0));
    root.Add("levelCoun", MemberType::Prim(PrimitiveType::Int32), Value::Int32(1));
    root.Add("_syncProps", MemberType::SystemClass(DictionaryTypeName(MemberType::String(), base)), dict);
    // The member is left out altogether, not written with a wrong type or value.
    if (defect != Defect::NoLastMaxLevel)
        root.Add("LastMaxLevel", MemberType::Prim(PrimitiveType::Int64), Value::Int64(100));
    // The root goes in after its children because its reference to the dictionary needs the result
    // of adding that first.
    g.Root = g.Add(std::move(root));
    WriteResult w = Write(g);
    EXPECT_TRUE(w) << w.Error;
    return w.Bytes;
}

}  // namespace

TEST(ProfileFileCodec, EveryKindOfValueRoundTrips) {
    const StoredProfile s = EveryKind();
    std::string error;
    const std::optional<StoredProfile> back = Decode(Bytes(s), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, s);
}

TEST(ProfileFileCodec, ATableThatWasNeverCreatedStaysAbsent) {
    StoredProfile s;
    std::string error;
    const std::optional<StoredProfile> back = Decode(Bytes(s), error);
    ASSERT_TRUE(back) << error;
    EXPECT_FALSE(back->syncProps.has_value());
}

TEST(ProfileFileCodec, TheSameContentGivesTheSameBytes) {
    EXPECT_EQ(Bytes(EveryKind()), Bytes(EveryKind()));
}

// Says is a fragment the decoder's message must contain, not the full message. Name becomes part
// of the test's name, so it must be unique and use only characters that are valid there.
struct DefectCase {
    const char* Name;
    Defect What;
    const char* Says;
};

// GoogleTest finds this by argument lookup and uses it when it prints the parameter. Without it
// the struct would be shown as raw bytes.
void PrintTo(const DefectCase& c, std::ostream* os) {
    *os << c.Name;
}

class ProfileFileDefect : public testing::TestWithParam<DefectCase> {};

TEST_P(ProfileFileDefect, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(Decode(Defective(GetParam().What), error));
    EXPECT_NE(error.find(GetParam().Says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileDefect,
    testing::Values(DefectCase{"RootClass", Defect::RootClass, "root record"},
                    DefectCase{"KeyMismatch", Defect::KeyMismatch, "carries another Key"},
                    DefectCase{"UnknownPropertyClass", Defect::UnknownPropertyClass, "unknown class"},
                    DefectCase{"NullProperty", Defect::NullProperty, "has no property"},
                    DefectCase{"Int32Value", Defect::Int32Value, "_value"},
                    DefectCase{"NoLastMaxLevel", Defect::NoLastMaxLevel, "LastMaxLevel"}),
    [](const testing::TestParamInfo<DefectCase>& info) { return info.param.Name; });

// Backs up the refusal cases: if the plain graph did not decode either, their failures would prove
// little about the defects.
TEST(ProfileFileCodec, TheHandBuiltGraphIsValidWithoutADefect) {
    std::string error;
    EXPECT_TRUE(Decode(Defective(Defect::None), error)) << error;
}

// Every truncation and every single-byte change of a small profile file: the game never crashes
// or hangs, a file it cannot read is kept aside whole, and a file it can read gives a working
// profile. The whole start runs for every file that decodes and for a sample of those that do not
// (the rest stop at the file layer, which decides alone).
class DamagedProfileFile : public testing::Test {
protected:
    // Takes one input down one of three routes. Bytes that decode get a full start and must stay
    // under their own name. Undecodable bytes without fullStart go through Load alone, which must
    // keep an identical copy aside. Undecodable bytes with fullStart must also come up as a
    // default profile. The assertions leave only this function, so callers check HasFatalFailure
    // to stop their loop.
    void StartWith(const std::vector<uint8_t>& bytes, const std::string& what, bool fullStart) {
        profiletest::DataDir dir;
        profiletest::WriteBytes(dir.ProfileFile(), bytes);
        std::string error;
        const bool decodable = Decode(bytes, error).has_value();
        // Counted before any assertion, so the tests can check afterwards which outcomes really
        // occurred.
        ++(decodable ? _read : _keptAside);
        if (!decodable && !fullStart) {
            const ProfileStorage::LoadResult loaded = ProfileStorage::Load(dir.ProfileFile());
            ASSERT_FALSE(loaded.Profile) << what;
            ASSERT_TRUE(loaded.KeptAside) << what;
            ASSERT_EQ(profiletest::ReadBytes(*loaded.KeptAside), bytes) << what;
            return;
        }
        // Each input gets its own runtime, declared before Boot because Boot creates its object in
        // the current one. Both are destroyed before dir clears the data path.
        engine::Runtime run;
        profiletest::Boot boot;
        const std::vector<std::string> names = dir.PersistenceNames();
        if (decodable) {
            ASSERT_EQ(names, std::vector<std::string>{"LocalData.dat"}) << what;
        } else {
            ASSERT_EQ(names.size(), 1u) << what;
            ASSERT_TRUE(names[0].starts_with("LocalData.dat.corrupt-")) << what;
            ASSERT_EQ(profiletest::ReadBytes(dir.Path() / "Persistence" / names[0]), bytes) << what;
            ASSERT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), 0) << what;
            ASSERT_EQ(PlayerProfile::GetMaxLevel(), 100) << what;
        }
        // The result is compared with the stored value and not with a fixed number, since a
        // changed byte may have altered the starting amount and still decode.
        const int64_t coins = PlayerProfile::AddValue("SoftCurrency", 1);
        ASSERT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), coins) << what;
        ASSERT_EQ(boot.Data().FindAny("SoftCurrency")->Type(), PropertyType::Long) << what;
    }

    void SetUp() override { engine::Log::SetStderr(false); }
    // The setting is shared by the process, so without this later tests would run with standard
    // error switched off.
    void TearDown() override { engine::Log::SetStderr(true); }

    engine::CapturingLogSink _quiet;
    int _read = 0;
    int _keptAside = 0;

    // One property of each type, with short values, because the tests below loop over every byte
    // of the result.
    std::vector<uint8_t> Small() {
        StoredProfile s;
        auto& props = s.syncProps.emplace();
        StoredProperty coins = Prop(PropertyType::Long, "SoftCurrency");
        coins.LongValue = 1234;
        props.push_back(coins);
        StoredProperty gender = Prop(PropertyType::Bool, "Gender");
        gender.BoolValue = true;
        props.push_back(gender);
        StoredProperty team = Prop(PropertyType::String, "TeamName");
        team.StringValue = "Reds";
        props.push_back(team);
        return Bytes(s);
    }
};

TEST_F(DamagedProfileFile, EveryTruncation) {
    const std::vector<uint8_t> bytes = Small();
    // Starts at 0 to include the empty file and stops one byte short of the complete one. Of these
    // undecodable inputs, every sixteenth gets the full start.
    for (size_t n = 0; n < bytes.size(); ++n) {
        StartWith(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                  "truncated to " + std::to_string(n), n % 16 == 0);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(_read, 0);
}

TEST_F(DamagedProfileFile, EverySingleByteChange) {
    const std::vector<uint8_t> bytes = Small();
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<uint8_t> changed = bytes;
        // Flips all eight bits, so the byte is certain to differ: 0x00 becomes 0xFF and 0x41
        // becomes 0xBE. Each position is tried with this one change.
        changed[i] ^= 0xFF;
        StartWith(changed, "byte " + std::to_string(i), i % 16 == 0);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(_keptAside, 0);
    EXPECT_GT(_read, 0) << "some changes only change a value";
}
