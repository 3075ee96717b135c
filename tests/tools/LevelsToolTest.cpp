// pitchdash-levels: what it prints and the exit codes scripts rely on.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentBundles.h"
#include "tools/LevelsTool.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int code;
    std::string out, err;
};

// Runs the tool inside the test process with string streams in place of the console. The arguments
// start at the subcommand, without a program name.
ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = Tools::RunLevelsTool(args, out, err);
    return {code, out.str(), err.str()};
}

// Without the variable, the fixtures are found only when the tests run from the source root.
fs::path SourceDir() {
    const char* dir = std::getenv("PD_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

std::string Fixture(const char* name) {
    return (SourceDir() / "tests" / "content" / "fixtures" / name).string();
}

// Counts occurrences, which equals lines only when the fragment appears once in each. The search
// resumes one character after a match, so overlapping ones count too: \"aa\" is found twice in
// \"aaa\".
std::string CountLines(const std::string& text, const std::string& fragment) {
    std::size_t n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return std::to_string(n);
}

// Reserves a name without creating the file. The process id keeps parallel test processes apart,
// but two objects in one process share the path, so only one should be alive at a time.
class TempFile {
public:
    TempFile() : _path(fs::temp_directory_path() / ("pd-tools-" + std::to_string(::getpid()) + ".bundle")) {}
    ~TempFile() {
        // The error code overload keeps the destructor from throwing if the removal fails.
        std::error_code ec;
        fs::remove(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

TEST(LevelsTool, TheShippedPackValidates) {
    ToolRun r = Tool({"validate"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // The leading colon and space matter: without them \"1100 levels\" would match here, and \"10
    // errors\" would match below.
    EXPECT_NE(r.out.find(": 100 levels, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" 0 errors, 0 warnings"), std::string::npos) << r.out;
}

TEST(LevelsTool, WarningsAloneDoNotFail) {
    ToolRun r = Tool({"validate", Fixture("good")});
    EXPECT_EQ(r.code, 0);
    // A problem reads as file, JSON pointer to the member, severity, then message.
    EXPECT_NE(r.out.find("levels/one.json:/Comment: warning: unknown member \"Comment\""), std::string::npos)
        << r.out;
}

TEST(LevelsTool, ABrokenFolderFailsWithEveryProblemOnItsOwnLine) {
    ToolRun r = Tool({"validate", Fixture("broken")});
    EXPECT_EQ(r.code, 1);
    for (const char* line : {
             "levels/no-goal.json:/Goal: error: missing member \"Goal\"",
             "levels/guid-wrong-kind.json:/GameFlowStagesData/0/ReceivingAttackerGUID: error: the GUID "
             "\"d1\" names a "
             "defender, not an attacker",
             "levels/short-path.json:/Defenders/0/PathPoints: error: a defender path needs at least two "
             "points",
             "configs/Wobbly.json:/type: error: unknown config variant",
             "levels/bad-json.json: error: not valid JSON",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The total covers the whole fixture, not just the five lines above, so adding a broken file
    // to the folder changes both this number and the summary below.
    EXPECT_EQ(CountLines(r.out, ": error: "), "14") << r.out;
    EXPECT_NE(r.out.find("14 errors"), std::string::npos);
}

TEST(LevelsTool, UsageErrorsExitWithTwo) {
    // Code 2 is for a command line the tool can't act on, such as pack without an output path or
    // validate with two folders. A well-formed command naming a missing folder gives 1, as broken
    // content does.
    EXPECT_EQ(Tool({}).code, 2);
    EXPECT_EQ(Tool({"frobnicate"}).code, 2);
    EXPECT_EQ(Tool({"pack", Fixture("good")}).code, 2);
    EXPECT_EQ(Tool({"validate", "a", "b"}).code, 2);
    EXPECT_EQ(Tool({"--help"}).code, 0);
    ToolRun missing = Tool({"validate", "/no/such/folder"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("is not a folder"), std::string::npos);
}

TEST(LevelsTool, StatsListsEveryLevel) {
    ToolRun r = Tool({"stats"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(CountLines(r.out, "\n"), "101");  // a header and 100 levels
    EXPECT_NE(r.out.find("01-first-touch"), std::string::npos);
    EXPECT_NE(r.out.find("30-grand-final"), std::string::npos);
}

TEST(LevelsTool, PacksABundleTheGameCanLoad) {
    TempFile bundle;
    // Packs and then reads back through the game's own loader, so the writer and the loader must
    // agree on the format and the version must survive the trip.
    ToolRun r = Tool({"pack", Fixture("good"), bundle.Path().string(), "--content-version", "0.9"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("wrote "), std::string::npos);
    auto loaded = AssetBundles::LoadGameConfigBundleFromFile(bundle.Path());
    ASSERT_TRUE(loaded) << loaded.Error;
    EXPECT_EQ(loaded.Value->ContentVersion(), "0.9");
    ASSERT_EQ(loaded.Value->GameConfig()->Levels.size(), 1u);
    EXPECT_TRUE(loaded.Value->GameConfig()->Levels[0]->IsValid());
}

TEST(LevelsTool, RefusesToPackBrokenContent) {
    TempFile bundle;
    ToolRun r = Tool({"pack", Fixture("broken"), bundle.Path().string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nothing was packed"), std::string::npos) << r.err;
    // A refusal must come before the output is created; even a partial bundle would fail this.
    EXPECT_FALSE(fs::exists(bundle.Path()));
}

TEST(LevelsTool, TheExecutableReportsThroughItsExitCode) {
    const char* bin = std::getenv("PD_BINARY_DIR");
    if (!bin) GTEST_SKIP() << "PD_BINARY_DIR is set by ctest";
    const fs::path exe = fs::path(bin) / "tools" / "pitchdash-levels";
    auto status = [&](const std::string& args) {
        std::string cmd = "'" + exe.string() + "' " + args + " >/dev/null 2>&1";
        // std::system returns a wait status, not an exit code: on Linux an exit with 1 arrives as
        // 256, and WEXITSTATUS brings it back to 1. A tool killed by a signal can give -1 or a
        // shell code above 128, neither of which matches an expected value.
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("validate"), 0);
    EXPECT_EQ(status("validate '" + Fixture("broken") + "'"), 1);
    EXPECT_EQ(status("bogus"), 2);
}

}  // namespace
