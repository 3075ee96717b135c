/*
 * Exercises the static file helpers on real files in a temporary folder made anew for each test:
 * atomic writes, capped reads, moving a file aside, the check of plain names and the choice of
 * user folders. Failures are provoked through the shape of the folder, a process limit on file
 * size or environment variables. Besides the returned status or message, tests often check what is
 * left in the folder afterwards. Environment, limits and the data path override belong to the
 * whole process, so each test that changes them must put them back.
 */
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>

#include "tests/engine/io/TempDir.h"

namespace {
using engine::FileSystem;
using engine::IoStatus;
using iotest::ReadFile;
using iotest::TempDir;
using iotest::WriteFile;
namespace fs = std::filesystem;

// A view, not a copy, so the string has to outlive its use. A temporary, as in AsBytes("new"),
// lasts until the end of the full call, which is enough for the calls here.
std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // Only the pointer to the name is kept, so it must outlive the object; string literals do. The
    // old value is copied, because setenv may invalidate what getenv returned.
    EnvVar(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // An empty optional means the variable was not set at all, which differs from set but empty,
    // so it is removed again instead of being set to "".
    ~EnvVar() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(AtomicWrite, ReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    WriteFile(dir / "data.bin", "old contents");
    // The length is given because the text contains a zero byte: 3 + 1 + 8 = 12. Without it the
    // string would end after "new".
    std::string payload("new\0contents", 12);
    ASSERT_TRUE(FileSystem::WriteAllBytesAtomic(dir / "data.bin", AsBytes(payload)));
    EXPECT_EQ(ReadFile(dir / "data.bin"), payload);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.bin"});
}

// Root ignores permissions, so these failures come from the shape of the file system instead.
TEST(AtomicWrite, FailsCleanlyWhenTheTargetCannotBeReplaced) {
    struct Case {
        const char* name;
        std::function<fs::path(const TempDir&)> setUp;
    };
    const Case cases[] = {
        {"a folder stands where the file goes",
         [](const TempDir& d) {
             fs::create_directory(d / "prefs.json");
             WriteFile(d / "prefs.json" / "inside", "kept");
             return d / "prefs.json";
         }},
        {"the parent is a regular file",
         [](const TempDir& d) {
             WriteFile(d / "blocker", "kept");
             return d / "blocker" / "prefs.json";
         }},
        {"the parent is missing", [](const TempDir& d) { return d / "missing" / "prefs.json"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path target = c.setUp(dir);
        // Taken after the setup, so that its own files and folders are not mistaken for leftovers
        // of the write.
        auto before = dir.Names();
        std::string error;
        EXPECT_FALSE(FileSystem::WriteAllBytesAtomic(target, AsBytes("new"), &error));
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        EXPECT_EQ(dir.Names(), before);  // no temporary file left behind
    }
}

TEST(AtomicWrite, KeepsTheOldFileWhenWritingFailsHalfway) {
    TempDir dir;
    WriteFile(dir / "save.dat", "the old save");
    // A file-size limit makes write() fail part way, as a full disk would.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, since an unprivileged process can raise that again up to the
    // hard one. Of the 65536 bytes written below, 4096 fit, so the failure comes after some data
    // is out.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string big(64 * 1024, 'x');
    std::string error;
    bool written = FileSystem::WriteAllBytesAtomic(dir / "save.dat", AsBytes(big), &error);

    // The limit holds for every file this process writes, so it is lifted before the checks, which
    // may return early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(dir / "save.dat"), "the old save");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.dat"});
}

TEST(ReadAllBytes, ReportsWhyNothingWasRead) {
    TempDir dir;
    WriteFile(dir / "ten", "0123456789");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    WriteFile(dir / "blocker", "x");

    struct Case {
        fs::path path;
        std::size_t cap;
        IoStatus expected;
    };
    // The cap is inclusive: ten bytes pass with a cap of 10 and are TooLarge with 9. A path that
    // runs through a regular file counts as NotFound, while something that exists but is no
    // regular file is Unreadable.
    const Case cases[] = {
        {dir / "ten", 10, IoStatus::Ok},
        {dir / "ten", 9, IoStatus::TooLarge},
        {dir / "missing", 100, IoStatus::NotFound},
        {dir / "blocker" / "below", 100, IoStatus::NotFound},
        {dir / "folder", 100, IoStatus::Unreadable},
        {dir / "pipe", 100, IoStatus::Unreadable},  // must not block waiting for a writer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string() + " cap " + std::to_string(c.cap));
        auto result = FileSystem::ReadAllBytes(c.path, c.cap);
        EXPECT_EQ(result.Status, c.expected) << result.Error;
        if (c.expected == IoStatus::Ok) {
            EXPECT_EQ(result.Value.size(), 10u);
        } else {
            EXPECT_TRUE(result.Value.empty());
            // The message has to name the path, and no partial data may come with it.
            EXPECT_NE(result.Error.find(c.path.string()), std::string::npos) << result.Error;
        }
    }
}

TEST(MoveAside, NeverReplacesAnEarlierCopy) {
    TempDir dir;
    WriteFile(dir / "prefs.json", "first");
    auto first = FileSystem::MoveAside(dir / "prefs.json", "corrupt");
    WriteFile(dir / "prefs.json", "second");
    // Same file name and same reason as before, so only the part after "corrupt-" can keep the two
    // copies apart.
    auto second = FileSystem::MoveAside(dir / "prefs.json", "corrupt");

    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(ReadFile(*first), "first");
    EXPECT_EQ(ReadFile(*second), "second");
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    EXPECT_EQ(first->filename().string().rfind("prefs.json.corrupt-", 0), 0u) << *first;
}

TEST(MoveAside, StaysInTheFolderWhateverTheReason) {
    TempDir dir;
    WriteFile(dir / "f", "x");
    // The reason becomes part of the new file name; if its slashes were kept, the move would lead
    // out of the folder.
    auto moved = FileSystem::MoveAside(dir / "f", "../../etc/x");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->parent_path(), dir.Path());
    EXPECT_EQ(dir.Names().size(), 1u);
}

TEST(MoveAside, MissingFileIsAnError) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(FileSystem::MoveAside(dir / "none", "corrupt", &error));
    EXPECT_FALSE(error.empty());
}

TEST(IsPlainFileName, AcceptsOnlyOneHarmlessName) {
    struct Case {
        std::string name;
        bool plain;
    };
    // The length limit is tested on both sides, at the maximum and one above it. A leading dot is
    // refused, but dots inside a name, as in "a..b", are fine. The name with a zero byte needs its
    // length given to reach the check whole.
    const Case cases[] = {
        {"fonts_cjk", true},
        {"Bundle-1.2 (final)", true},
        {"a..b", true},
        {std::string(FileSystem::MaxPlainFileNameLength, 'a'), true},
        {std::string(FileSystem::MaxPlainFileNameLength + 1, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"../evil", false},
        {"/abs", false},
        {"a/b", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileSystem::IsPlainFileName(c.name), c.plain) << "'" << c.name << "'";
    }
}

TEST(UserFolders, FollowXdgThenHome) {
    // Fixes HOME so that the fallback paths below are the same on every machine.
    EnvVar home("HOME", "/home/player");
    {
        EnvVar data("XDG_DATA_HOME", "/xdg/data");
        EnvVar config("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(FileSystem::PersistentDataPath(), fs::path("/xdg/data/pitchdash"));
        EXPECT_EQ(FileSystem::ConfigPath(), fs::path("/xdg/config/pitchdash"));
    }
    {
        // Relative XDG values are invalid and ignored.
        EnvVar data("XDG_DATA_HOME", "relative/data");
        EnvVar config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(FileSystem::PersistentDataPath(), fs::path("/home/player/.local/share/pitchdash"));
        EXPECT_EQ(FileSystem::ConfigPath(), fs::path("/home/player/.config/pitchdash"));
    }
    // The override wins over the environment and lasts for the whole process. An empty path
    // removes it, and leaving that out would send later tests to the wrong folder.
    FileSystem::SetPersistentDataPath("/given/by/flag");
    EXPECT_EQ(FileSystem::PersistentDataPath(), fs::path("/given/by/flag"));
    FileSystem::SetPersistentDataPath({});
    EXPECT_NE(FileSystem::PersistentDataPath(), fs::path("/given/by/flag"));
}

}  // namespace
