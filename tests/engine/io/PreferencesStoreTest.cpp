/*
 * Runs the preference stores through typed reads and writes, saving, reloading and damaged input.
 * The tests that check saved data mostly write through one PreferencesStore and read through a
 * second one on the same path, so the values must come from the file and not from memory. A store
 * reads its file in its constructor, so a test that prepares file contents writes them first and
 * sets up its log sink before building the store. Messages are checked through that sink, often by
 * exact count.
 */
#include "engine/io/PreferencesStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MemoryPreferencesStore.h"
#include "tests/engine/io/TempDir.h"

namespace {
using engine::CapturingLogSink;
using engine::LogLevel;
using engine::MemoryPreferencesStore;
using engine::PreferencesStore;
using iotest::ReadFile;
using iotest::TempDir;
using iotest::WriteFile;
namespace fs = std::filesystem;

// Gives 0 when the path cannot be examined, so a missing file compares unequal to a real inode
// number.
ino_t Inode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Looks only at the direct children of dir, and throws if dir does not exist. What follows the
// prefix is not checked, so callers rely on the number of copies and their contents.
std::vector<fs::path> AsideCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        // rfind with position 0 can match only at the start, which makes this a starts-with test.
        if (e.path().filename().string().rfind("preferences.json.corrupt-", 0) == 0)
            found.push_back(e.path());
    }
    return found;
}

class PreferencesFile : public testing::Test {
protected:
    // Must stay above file, whose initialiser uses it: members are initialised in the order they
    // are declared.
    TempDir dir;
    fs::path file = dir / "pitchdash" / "preferences.json";
    CapturingLogSink log;
};

TEST_F(PreferencesFile, RoundTripKeepsTypesAndExactValues) {
    // Holds two-byte UTF-8 letters plus a quote, backslash, newline and tab, which JSON must
    // escape.
    const std::string text = "Üñï \"quoted\" \\ line\nbreak\ttab";
    {
        PreferencesStore store(file);
        store.SetString("text", text);
        store.SetString("empty", "");
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        // 0.1 has no exact binary form, so the saved digits must be enough to convert back to the
        // very same float.
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("big", -std::numeric_limits<float>::max());
        ASSERT_TRUE(store.Save());
    }
    PreferencesStore store(file);
    EXPECT_EQ(store.GetString("text"), text);
    EXPECT_TRUE(store.HasKey("empty"));
    // An empty string that was stored is a value; the default is for absent keys only.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetFloat("big"), -std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetInt("tenth", 7), 7);  // still a float after the trip
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// No conversion takes place between types: the int 5 is not widened to 5.0, and the float 0.5 is
// not cut to 0. Each mismatch returns the caller's default, and the stored value stays in place.
TEST(PreferencesValues, ReadingAnotherTypeGivesTheDefault) {
    MemoryPreferencesStore store;
    store.SetInt("count", 5);
    store.SetString("name", "x");
    store.SetFloat("volume", 0.5f);

    EXPECT_EQ(store.GetString("count", "d"), "d");
    EXPECT_EQ(store.GetFloat("count", 2.5f), 2.5f);
    EXPECT_EQ(store.GetInt("name", 9), 9);
    EXPECT_EQ(store.GetInt("volume", 9), 9);
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    EXPECT_TRUE(store.HasKey("count"));

    store.SetString("count", "now text");  // a set replaces the type too
    EXPECT_EQ(store.GetInt("count", -1), -1);
    EXPECT_EQ(store.GetString("count"), "now text");
}

// A refused value changes nothing: the NaN leaves the earlier 1.0 under "f", and the infinity does
// not create "g". Each of the two refusals logs one warning.
TEST(PreferencesValues, NonFiniteFloatsAreRefused) {
    CapturingLogSink log;
    MemoryPreferencesStore store;
    store.SetFloat("f", 1.0f);
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("g", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("f"), 1.0f);
    EXPECT_FALSE(store.HasKey("g"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(PreferencesFile, SaveWritesOnlyWhenSomethingChanged) {
    PreferencesStore store(file);
    // Having nothing to write counts as success.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(file));  // nothing to write yet

    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    ino_t written = Inode(file);
    // Setting the value already held and deleting an absent key must not mark the store as
    // changed.
    store.SetInt("a", 1);
    store.DeleteKey("missing");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Inode(file), written);  // each write is a new file renamed in: same inode, no write

    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    // The old file still exists while its replacement is being written, so the two cannot have the
    // same inode number.
    EXPECT_NE(Inode(file), written);
}

TEST_F(PreferencesFile, DeleteAllIsSavedToo) {
    {
        PreferencesStore store(file);
        store.SetInt("a", 1);
        store.SetString("b", "x");
        // This first save matters: it puts both keys in the file, so the second save has something
        // to remove.
        ASSERT_TRUE(store.Save());
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    PreferencesStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
}

TEST(PreferencesCorruptFile, IsKeptAsideAndDefaultsHold) {
    // Covers a file cut off midway, an empty one, a wrong top-level type, four zero bytes, a
    // different version, a different format name and a missing "values". The zero bytes need the
    // explicit length 4, since a plain literal would end at the first of them.
    const std::string cases[] = {
        "{\"format\":\"pitchdash-preferences\",\"version\":1,\"values\":{\"a\":{\"type\":\"int\",\"val",
        "",
        "[1, 2, 3]",
        std::string("\0\0\0\0", 4),
        R"({"format":"pitchdash-preferences","version":2,"values":{"a":{"type":"int","value":1}}})",
        R"({"format":"something-else","version":1,"values":{}})",
        R"({"format":"pitchdash-preferences","version":1})",
    };
    for (const auto& contents : cases) {
        SCOPED_TRACE(contents);
        TempDir dir;
        fs::path file = dir / "preferences.json";
        WriteFile(file, contents);
        CapturingLogSink log;

        PreferencesStore store(file);
        // The version 2 case holds a well-formed "a" equal to 1, yet it must not be read: the file
        // is refused as a whole.
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", 42), 42);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(file.string()));

        auto aside = AsideCopies(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), contents);

        // With the damaged file moved out of the way, the original path is free for a normal save.
        store.SetInt("a", 7);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferencesStore(file).GetInt("a"), 7);
        EXPECT_EQ(ReadFile(aside[0]), contents);  // the kept copy is never written over
    }
}

TEST_F(PreferencesFile, DamagedEntriesAreDroppedAndTheRestKept) {
    // Opening an output stream does not create folders, so the parent has to exist before the file
    // is written.
    fs::create_directories(file.parent_path());
    // Three entries are unusable: "bad" has text under an int type, "huge" is above the int32
    // limit of 2147483647, and "odd" names an unknown type.
    const std::string contents = R"({"format":"pitchdash-preferences","version":1,"values":{
        "good":{"type":"int","value":3},
        "name":{"type":"string","value":"Ann"},
        "bad":{"type":"int","value":"three"},
        "huge":{"type":"int","value":3000000000},
        "odd":{"type":"colour","value":1}}})";
    WriteFile(file, contents);

    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("good"), 3);
    EXPECT_EQ(store.GetString("name"), "Ann");
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_FALSE(store.HasKey("huge"));
    EXPECT_FALSE(store.HasKey("odd"));
    EXPECT_TRUE(log.Contains("'bad'"));
    EXPECT_TRUE(log.Contains("'huge'"));

    auto aside = AsideCopies(file.parent_path());
    // The complete original is kept as well, because the next save will write only the entries
    // that could be read.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), contents);
    // The readable part is written back at the next save.
    ASSERT_TRUE(store.Save());
    PreferencesStore reread(file);
    EXPECT_EQ(reread.GetInt("good"), 3);
    EXPECT_EQ(reread.GetString("name"), "Ann");
}

TEST(PreferencesCorruptFile, ThatCannotBeKeptAsideIsNeverOverwritten) {
    TempDir dir;
    // A name so long that no sibling name with a suffix fits: moving it aside fails.
    fs::path file = dir / (std::string(250, 'p') + ".json");
    WriteFile(file, "{broken");
    CapturingLogSink log;

    PreferencesStore store(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    store.SetInt("a", 1);
    // Saving is refused because it would destroy the only copy of the unreadable contents. The new
    // value stays available in memory.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(ReadFile(file), "{broken");
}

TEST_F(PreferencesFile, UnwritableLocationKeepsValuesInMemory) {
    // A regular file stands where a folder is needed, so creating the path fails whatever the
    // user's permissions.
    WriteFile(dir / "blocker", "not a folder");
    fs::path blocked = dir / "blocker" / "pitchdash" / "preferences.json";
    PreferencesStore store(blocked);
    store.SetString("team", "Reds");

    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(blocked.string()));
    EXPECT_EQ(store.GetString("team"), "Reds");
    // The store stays dirty after a failed save; otherwise the later Save would find nothing to
    // do.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(ReadFile(dir / "blocker"), "not a folder");

    // Once the way is clear, the next save writes what was kept.
    fs::remove(dir / "blocker");
    // None of the parent folders exists at this point, so Save has to create them.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(blocked).GetString("team"), "Reds");
}

TEST_F(PreferencesFile, TextThatIsNotUtf8StillSavesAReadableFile) {
    {
        PreferencesStore store(file);
        // The bytes ff and fe cannot occur in valid UTF-8. The test requires the key to survive
        // but does not fix what its text becomes.
        store.SetString("overlay", "ok \xff\xfe bytes");
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    PreferencesStore store(file);
    EXPECT_TRUE(store.HasKey("overlay"));
    EXPECT_EQ(store.GetInt("after"), 1);
    // No copy set aside means the reopened file was accepted as valid.
    EXPECT_TRUE(AsideCopies(file.parent_path()).empty());
}

TEST(PreferencesDefaultPath, IsInTheConfigFolder) {
    EXPECT_EQ(PreferencesStore::DefaultPath(), engine::FileSystem::ConfigPath() / "preferences.json");
}

}  // namespace
