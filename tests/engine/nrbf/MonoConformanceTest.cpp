// The runtime's own BinaryFormatter (Mono) is the judge of the format: it must write the bytes we
// write, read what we write, and we must read what it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/Collections.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/Fixtures.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using namespace engine::nrbf;
using namespace nrbftest;
namespace fs = std::filesystem;

namespace {

using testsupport::HasTool;
using testsupport::ProcessResult;
using testsupport::Quote;
using testsupport::Shell;

// A file that cannot be opened gives an empty vector, not an error, so it shows up later as a
// difference at offset 0 or as a failed Read.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes when the function returns, so the file is complete before a Mono process opens
// it.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Offset of the first differing byte, or none when equal; prints better than two long vectors.
std::optional<size_t> FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) return i;
    }
    // Same bytes up to the shorter length: the difference is where the shorter one ends, so 5 and
    // 7 bytes with a common start give 5.
    if (a.size() != b.size()) return std::min(a.size(), b.size());
    return std::nullopt;
}

// The C# mirror, compiled once per test process into its own folder.
class MonoMirror : public testing::Test {
protected:
    // Leaves three states for SetUp to tell apart: s_dir empty when a tool is missing, s_dir set
    // but s_exe empty when the build failed, both set when the mirror can run.
    static void SetUpTestSuite() {
        if (!HasTool("mcs") || !HasTool("mono")) return;
        const fs::path cs = PD_NRBF_MIRROR_SOURCE;
        s_temp = std::make_unique<testsupport::TempDir>("pd-nrbf");
        s_dir = s_temp->Path();
        // The assembly takes its simple name from this file name, and BinaryFormatter writes the
        // assembly name into the stream. It has to stay the "PitchDash" that kLibrary starts with,
        // or the bytes stop matching.
        const fs::path exe = s_dir / "PitchDash.exe";
        const ProcessResult build =
            Shell("mcs -nowarn:169,414 -out:" + Quote(exe) + " " + Quote(cs) + " 2>&1");
        if (build.Status == 0) {
            s_exe = exe;
        } else {
            s_buildLog = build.Out;
        }
    }

    // The statics outlive the suite, so the paths are cleared to keep a later suite in the same
    // process from seeing a stale folder or executable.
    static void TearDownTestSuite() {
        s_temp.reset();
        s_dir.clear();
        s_exe.clear();
    }

    // A missing tool skips the test, while a mirror that does not build fails it. GoogleTest runs
    // no test body after either, so the tests can use s_exe and File unchecked.
    void SetUp() override {
        if (s_dir.empty()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
        ASSERT_FALSE(s_exe.empty()) << "the C# mirror does not compile:\n" << s_buildLog;
    }

    // Arguments go to the shell as they are, so callers quote their paths. There is no 2>&1 as in
    // the build: one test compares Out with Describe exactly, and a warning mixed in would break
    // the match.
    static ProcessResult Mono(const std::string& arguments) {
        return Shell("mono " + Quote(s_exe) + " " + arguments);
    }
    static fs::path File(const std::string& name) { return s_dir / name; }

    static inline std::unique_ptr<testsupport::TempDir> s_temp;
    static inline fs::path s_dir;
    static inline fs::path s_exe;
    static inline std::string s_buildLog;
};

struct ProfileCase {
    const char* Name;
    Profile (*Make)();
};

void PrintTo(const ProfileCase& c, std::ostream* os) {
    *os << c.Name;
}

// An engaged but empty vector stands for a dictionary without entries; NeverCreatedProfile leaves
// the optional unset. The two must stay distinct through a round trip.
Profile EmptyProfile() {
    Profile p;
    p.SyncProps.emplace();
    return p;
}

Profile NeverCreatedProfile() {
    return Profile{};
}

class MonoProfileTest : public MonoMirror, public testing::WithParamInterface<ProfileCase> {};

// Mono builds the profile from the Describe text, so its bytes owe nothing to our writer. They are
// then checked both ways: read back into a Profile, and compared with what Write gives for the
// same profile.
TEST_P(MonoProfileTest, ReadsWhatMonoWritesAndWritesTheSameBytes) {
    const Profile expected = GetParam().Make();
    const fs::path description = File("profile.txt");
    const fs::path file = File("mono.dat");
    WriteText(description, Describe(expected));
    const ProcessResult run = Mono("write " + Quote(description) + " " + Quote(file));
    // Has to pass before the file is read: the cases share file names, so after a failed run
    // mono.dat could be missing or left from another case.
    ASSERT_EQ(run.Status, 0) << run.Out;
    const std::vector<uint8_t> bytes = ReadBytes(file);

    const ReadResult read = Read(bytes);
    ASSERT_TRUE(read) << read.Error;
    std::string error;
    const std::optional<Profile> profile = FromGraph(read.Graph, error);
    ASSERT_TRUE(profile) << error;
    // Comparing the text first makes a mismatch readable, since it names the field; the equality
    // below also covers anything Describe might not print.
    EXPECT_EQ(Describe(*profile), Describe(expected));
    EXPECT_TRUE(*profile == expected);

    const WriteResult ours = Write(ToGraph(expected));
    ASSERT_TRUE(ours) << ours.Error;
    EXPECT_EQ(FirstDifference(ours.Bytes, bytes), std::nullopt)
        << "ours " << ours.Bytes.size() << " bytes, Mono's " << bytes.size();
}

// The mirror prints what it read in the format of Describe and serializes its object again, so
// both the values and the bytes are checked.
TEST_P(MonoProfileTest, MonoReadsWhatWeWriteAndWritesItBackUnchanged) {
    const Profile expected = GetParam().Make();
    const WriteResult ours = Write(ToGraph(expected));
    ASSERT_TRUE(ours) << ours.Error;
    const fs::path file = File("ours.dat");
    const fs::path again = File("again.dat");
    WriteBytes(file, ours.Bytes);

    const ProcessResult run = Mono("read " + Quote(file) + " " + Quote(again));
    ASSERT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(run.Out, Describe(expected));
    EXPECT_EQ(FirstDifference(ReadBytes(again), ours.Bytes), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MonoProfileTest,
                         testing::Values(ProfileCase{"Edge", EdgeProfile}, ProfileCase{"Fresh", FreshProfile},
                                         ProfileCase{"EmptyDictionary", EmptyProfile},
                                         ProfileCase{"NoDictionary", NeverCreatedProfile}),
                         [](const testing::TestParamInfo<ProfileCase>& info) { return info.param.Name; });

using MonoKindsTest = MonoMirror;

TEST_F(MonoKindsTest, EveryKindReadsAndWritesAsMonoDoes) {
    const fs::path file = File("kinds.dat");
    const ProcessResult run = Mono("kinds " + Quote(file));
    ASSERT_EQ(run.Status, 0) << run.Out;
    const std::vector<uint8_t> bytes = ReadBytes(file);

    const WriteResult ours = Write(KindsGraph());
    ASSERT_TRUE(ours) << ours.Error;
    EXPECT_EQ(FirstDifference(ours.Bytes, bytes), std::nullopt);

    const ReadResult read = Read(bytes);
    ASSERT_TRUE(read) << read.Error;
    const ClassObject& k = *read.Graph.GetClass(read.Graph.Root);
    // The largest unsigned value would come out as -1 if it passed through a signed 64-bit
    // integer.
    EXPECT_EQ(*k.Find("U64")->Value.Get<uint64_t>(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(k.Find("Ch")->Value.Get<Char>()->CodePoint, U'\u00e9');
    EXPECT_EQ(k.Find("De")->Value.Get<Decimal>()->Text, "-12.5");
    const ArrayObject& objs = *read.Graph.GetArray(k.Find("Objs")->Value);
    // Must be an ASSERT, because the checks below index up to element 299.
    ASSERT_EQ(objs.Elements.size(), 300u);
    EXPECT_TRUE(objs.Elements[150].IsNull());
    EXPECT_EQ(*objs.Elements[299].Get<double>(), 2.5);
    EXPECT_EQ(*objs.Elements[1].AsString(), "a");
    const ListReadResult list = ReadList(read.Graph, k.Find("LInt")->Value);
    ASSERT_TRUE(list) << list.Error;
    EXPECT_EQ(list.Items.size(), 5u);
    const DictionaryReadResult dictionary = ReadDictionary(read.Graph, k.Find("DLong")->Value);
    ASSERT_TRUE(dictionary) << dictionary.Error;
    ASSERT_EQ(dictionary.Entries.size(), 1u);
    EXPECT_EQ(*dictionary.Entries[0].Key.Get<int64_t>(), 5);

    // What we read is all there is: writing it again gives Mono's bytes.
    const WriteResult again = Write(read.Graph);
    ASSERT_TRUE(again) << again.Error;
    EXPECT_EQ(FirstDifference(again.Bytes, bytes), std::nullopt);
}

// Here Mono's own reserialized bytes are the only evidence: a value it misread would come back as
// a different byte.
TEST_F(MonoKindsTest, MonoReadsEveryKindWeWrite) {
    const WriteResult ours = Write(KindsGraph());
    ASSERT_TRUE(ours) << ours.Error;
    const fs::path file = File("kinds-ours.dat");
    const fs::path again = File("kinds-again.dat");
    WriteBytes(file, ours.Bytes);
    const ProcessResult run = Mono("rekinds " + Quote(file) + " " + Quote(again));
    ASSERT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(FirstDifference(ReadBytes(again), ours.Bytes), std::nullopt);
}

}  // namespace
