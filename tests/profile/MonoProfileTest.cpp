// The runtime's own BinaryFormatter (Mono, with the C# mirror of the record classes) against the
// game's profile file, both ways: it reads every value of what the game writes, and the game reads
// what it writes, for the profile the game really makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileFile.h"
#include "tests/engine/nrbf/Fixtures.h"
#include "tests/profile/ProfileHarness.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using namespace PlayerControl;
using PlayerControl::Synchronization::PropertyType;
namespace fs = std::filesystem;

namespace {

using testsupport::Quote;
using testsupport::Shell;
using Shelled = testsupport::ProcessResult;

// The mirror's description of a stored profile.
nrbftest::Profile Mirror(const ProfileFile::StoredProfile& s) {
    nrbftest::Profile p;
    p.VibrationEnabled = s.vibrationEnabled;
    p.LevelCurrent = s.levelCurrent;
    p.LevelCount = s.levelCoun;
    p.LastMaxLevel = s.LastMaxLevel;
    // A missing list stays missing, which is different from an empty one, and the description
    // keeps the two apart.
    if (s.syncProps) {
        auto& props = p.SyncProps.emplace();
        for (const auto& sp : *s.syncProps) {
            nrbftest::Property q;
            // Anything that is neither Bool nor Long is taken as String, so a new property type
            // needs its own case here.
            q.Kind = sp.Type == PropertyType::Bool   ? nrbftest::PropertyKind::Bool
                     : sp.Type == PropertyType::Long ? nrbftest::PropertyKind::Long
                                                     : nrbftest::PropertyKind::String;
            q.Key = sp.Key;
            q.ServerOnly = sp.ServerOnly;
            q.BoolValue = sp.BoolValue;
            q.LongValue = sp.LongValue;
            q.StringValue = sp.StringValue;
            q.OverrideValue = sp.OverrideValue;
            props.push_back(std::move(q));
        }
    }
    return p;
}

// The profile the game makes at its first start, then after some play.
ProfileFile::StoredProfile GameProfile(bool played) {
    profiletest::DataDir dir;
    engine::Runtime run;
    profiletest::Boot boot;
    // Values that are easy to lose in a file: both ends of the 64-bit range, UTF-8 characters of
    // two, three and four bytes, an empty string in place of none, more than the default 100
    // levels and a negative count.
    if (played) {
        PlayerProfile::AddValue("SoftCurrency", std::numeric_limits<int64_t>::max());
        PlayerProfile::SetLongValue("lsc_4", std::numeric_limits<int64_t>::min(), true);
        PlayerProfile::SetBoolValue("Gender", true);
        PlayerProfile::SetStringValue("TeamName", std::string("\xC3\x89quipe \xE2\x9A\xBD \xF0\x9F\x98\x80"));
        PlayerProfile::SetStringValue("deepLink", std::string(""), true);
        PlayerProfile::SetLevelCount(130);
        boot.profile->SetLevelCountValue(-3);
        boot.profile->SetVibrationEnabled(false);
    }
    // The copy is made before the locals are destroyed, so the result does not depend on this game
    // or its directory.
    return boot.Data().ToStored();
}

// Builds the C# mirror once for the whole suite and shares the program and its working directory
// between the tests. An empty s_dir means the tools are absent and the tests are skipped; a failed
// build fails them with the compiler's output.
class MonoProfile : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Shell("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1").Status != 0) return;
        s_temp = std::make_unique<testsupport::TempDir>("pd-mono");
        s_dir = s_temp->Path();
        // Errors are redirected into the captured output, so s_log can explain a failed build.
        const Shelled build = Shell("mcs -nowarn:169,414 -out:" + Quote(s_dir / "PitchDash.exe") + " " +
                                    Quote(PD_NRBF_MIRROR_SOURCE) + " 2>&1");
        s_built = build.Status == 0;
        s_log = build.Out;
    }
    static void TearDownTestSuite() {
        s_temp.reset();
        s_dir.clear();
    }
    void SetUp() override {
        if (s_dir.empty()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
        ASSERT_TRUE(s_built) << s_log;
    }
    static Shelled Mono(const std::string& args) {
        return Shell("mono " + Quote(s_dir / "PitchDash.exe") + " " + args);
    }

    // Takes one profile through both programs and compares descriptions, values and bytes. It
    // returns void because gtest's ASSERT macros need that; a failed one leaves this helper at
    // once.
    static void BothWays(const ProfileFile::StoredProfile& stored) {
        const std::string description = nrbftest::Describe(Mirror(stored));
        std::vector<uint8_t> ours;
        std::string error;
        ASSERT_TRUE(ProfileFile::Encode(stored, ours, error)) << error;

        // Mono reads ours with every value intact.
        profiletest::WriteBytes(s_dir / "ours.dat", ours);
        const Shelled read = Mono("read " + Quote(s_dir / "ours.dat") + " " + Quote(s_dir / "again.dat"));
        // Checked first, because after a failed run the output is not a description to compare.
        ASSERT_EQ(read.Status, 0) << read.Out;
        EXPECT_EQ(read.Out, description);

        // We read Mono's, and write the very same bytes.
        { std::ofstream(s_dir / "profile.txt", std::ios::binary) << description; }
        // The description is already complete on disk: the temporary stream above closes at the
        // end of its own statement.
        const Shelled wrote = Mono("write " + Quote(s_dir / "profile.txt") + " " + Quote(s_dir / "mono.dat"));
        ASSERT_EQ(wrote.Status, 0) << wrote.Out;
        const std::vector<uint8_t> theirs = profiletest::ReadBytes(s_dir / "mono.dat");
        const std::optional<ProfileFile::StoredProfile> back = ProfileFile::Decode(theirs, error);
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(*back == stored);
        // Stricter than equal values: both writers must produce the same byte sequence for the
        // same profile.
        EXPECT_TRUE(theirs == ours) << "ours " << ours.size() << " bytes, Mono's " << theirs.size();
    }

    static inline std::unique_ptr<testsupport::TempDir> s_temp;
    static inline fs::path s_dir;
    static inline bool s_built = false;
    static inline std::string s_log;
};

}  // namespace

TEST_F(MonoProfile, AFreshProfile) {
    BothWays(GameProfile(false));
}

TEST_F(MonoProfile, APlayedProfile) {
    BothWays(GameProfile(true));
}

TEST_F(MonoProfile, TheGameStartsFromAFileMonoWrote) {
    // The game that made this profile is gone before the next one boots, so the values checked
    // below can come only from the file.
    const ProfileFile::StoredProfile stored = GameProfile(true);
    { std::ofstream(s_dir / "played.txt", std::ios::binary) << nrbftest::Describe(Mirror(stored)); }
    profiletest::DataDir dir;
    // Mono is given the final path directly, so the folder is made first.
    fs::create_directories(dir.ProfileFile().parent_path());
    const Shelled wrote = Mono("write " + Quote(s_dir / "played.txt") + " " + Quote(dir.ProfileFile()));
    ASSERT_EQ(wrote.Status, 0) << wrote.Out;
    engine::Runtime run;
    // Has to come after Mono's write, because the profile is loaded while booting.
    profiletest::Boot boot;
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(PlayerProfile::GetStringValue("TeamName"),
              std::optional<std::string>("\xC3\x89quipe \xE2\x9A\xBD \xF0\x9F\x98\x80"));
    EXPECT_EQ(PlayerProfile::GetMaxLevel(), 130);
    // The stored level count is separate from the highest level: -3 survives beside 130.
    EXPECT_EQ(boot.profile->LevelCount(), -3);
    // Starting from a complete file must neither add a key nor alter a value.
    EXPECT_TRUE(boot.Data().ToStored() == stored);
}
