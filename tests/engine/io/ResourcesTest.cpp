/*
 * Checks how resources are found by relative path and when a path or size is turned down. The
 * fixture builds an assets folder in a temporary directory and names it in an environment variable
 * before each test. TearDown clears the variable, so later tests do not search a folder that is
 * gone.
 */
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/engine/io/TempDir.h"

namespace {
using engine::IoStatus;
using engine::Resources;
using iotest::TempDir;
using iotest::WriteFile;
namespace fs = std::filesystem;

// A resource folder of the test's own, searched first.
class ResourceDir : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "assets" / "Localization" / "English");
        WriteFile(dir / "assets" / "Localization" / "English" / "locale", "play: Play\n");
        WriteFile(dir / "assets" / "a..b.txt", "dots inside a name are fine");
        // This file really exists one level above the root, so a refused path to it cannot be
        // explained by a missing file.
        WriteFile(dir / "secret.txt", "outside the assets folder");
        // The final 1 replaces a value the variable may already have.
        setenv("PD_RESOURCE_DIR", (dir / "assets").c_str(), 1);
    }
    void TearDown() override { unsetenv("PD_RESOURCE_DIR"); }

    TempDir dir;
};

TEST_F(ResourceDir, EnvironmentFolderIsSearchedFirst) {
    auto roots = Resources::SearchRoots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), (dir / "assets").lexically_normal());

    auto text = Resources::ReadText("Localization/English/locale");
    ASSERT_TRUE(text) << text.Error;
    EXPECT_EQ(text.Value, "play: Play\n");
    EXPECT_TRUE(Resources::Find("a..b.txt"));
}

TEST_F(ResourceDir, PathsLeavingTheFolderAreRefused) {
    const char* paths[] = {"../secret.txt", "Localization/../../secret.txt", "..", "", "/etc/hostname",
                           "..\\secret.txt"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::Find(path));
        auto text = Resources::ReadText(path);
        EXPECT_EQ(text.Status, IoStatus::Refused);
        EXPECT_TRUE(text.Value.empty());
    }
}

TEST_F(ResourceDir, MissingResourceIsNotFound) {
    auto text = Resources::ReadText("Fields/NoSuchField");
    EXPECT_EQ(text.Status, IoStatus::NotFound);
    EXPECT_NE(text.Error.find("Fields/NoSuchField"), std::string::npos);
}

TEST_F(ResourceDir, SizeCapHolds) {
    // The file holds 11 bytes, over the cap of 4.
    auto text = Resources::ReadText("Localization/English/locale", 4);
    EXPECT_EQ(text.Status, IoStatus::TooLarge);
}

}  // namespace
