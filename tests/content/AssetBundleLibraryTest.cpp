// The bundle cache: files under the data folder, the index in the preferences, and outside input
// that never breaks it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "ContentTestUtil.h"
#include "content/AssetBundleLibrary.h"
#include "content/ContentBundles.h"
#include "content/ContentLoader.h"
#include "content/ContentServices.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/BundleWriter.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MemoryPreferencesStore.h"

namespace {

using namespace AssetBundles;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Builds a valid bundle with a single text asset called "note", the name NoteOf looks up. Tests
// tell bundles apart by this text.
Bytes TextBundle(const std::string& text, const std::string& version = "") {
    engine::BundleWriter writer;
    writer.AddTextAsset("note", "json", text);
    writer.SetContentVersion(version);
    return writer.Build().Value;
}

// Binary mode keeps the bytes as they are on disk, so the result can be compared with the bundle.
// A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BundleCache : public testing::Test {
protected:
    void SetUp() override { UseStorage(); }
    // The storage lives outside the runtime, so a second runtime plays the next start of the game.
    void UseStorage() {
        // The lambda captures its own copy of the shared pointer, so the store stays alive as long
        // as the provider does, even if that is longer than the fixture.
        auto p = prefs;
        ContentServices::SetPreferencesProvider([p]() -> engine::IPreferencesStore& { return *p; });
        ContentServices::SetPersistentDataPath(dir.Path());
    }
    // Each bundle is one file whose name is the id itself, with no extension. That is why ids have
    // to be plain file names.
    fs::path FileOf(const std::string& id) const { return dir.Path() / "AssetBundles" / id; }
    // Null assets or a missing note give an empty string, so a failed load shows up as a text
    // mismatch and not as a crash.
    std::string NoteOf(const BundleAssetsPtr& assets) const {
        const engine::BundleAsset* a = assets ? assets->Find("note") : nullptr;
        return a ? std::string(a->Bytes.begin(), a->Bytes.end()) : std::string();
    }

    contenttest::TempDir dir;
    std::shared_ptr<engine::MemoryPreferencesStore> prefs =
        std::make_shared<engine::MemoryPreferencesStore>();
};

TEST_F(BundleCache, StartsEmptyWithoutAnIndex) {
    AssetBundleLibrary::Initialize();
    EXPECT_TRUE(AssetBundleLibrary::DataLookup().empty());
    // An unknown id gives null, and an empty URL must not match the missing entry.
    EXPECT_EQ(AssetBundleLibrary::GetLocalAssets("fonts"), nullptr);
    EXPECT_FALSE(AssetBundleLibrary::HasBundleWithUrl("fonts", ""));
    EXPECT_EQ(AssetBundleLibrary::DirPath(), dir.Path() / "AssetBundles");
}

TEST_F(BundleCache, TheSameUrlReusesTheCacheAndANewOneReplacesIt) {
    const Bytes first = TextBundle("first");
    BundleAssetsPtr a = AssetBundleLibrary::CacheBundle(first, "fonts", "https://cdn/1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(NoteOf(a), "first");
    EXPECT_EQ(ReadFile(FileOf("fonts")), std::string(first.begin(), first.end()));
    EXPECT_TRUE(AssetBundleLibrary::HasBundleWithUrl("fonts", "https://cdn/1"));

    // With the file gone, a second write would bring it back. Its absence below therefore proves
    // that nothing was written.
    fs::remove(FileOf("fonts"));
    // The bytes differ but the URL is the same. The URL alone decides whether the cache is
    // current, so these bytes are ignored and the earlier object is returned.
    BundleAssetsPtr again =
        AssetBundleLibrary::CacheBundle(TextBundle("other bytes"), "fonts", "https://cdn/1");
    EXPECT_EQ(again, a);                        // the cached assets, unchanged
    EXPECT_FALSE(fs::exists(FileOf("fonts")));  // and no write

    // A new URL for the same id replaces the assets, the index entry and the file together. Each
    // id keeps one URL, so the old one no longer matches.
    BundleAssetsPtr b = AssetBundleLibrary::CacheBundle(TextBundle("second"), "fonts", "https://cdn/2");
    EXPECT_EQ(NoteOf(b), "second");
    EXPECT_EQ(AssetBundleLibrary::GetLocalAssets("fonts"), b);
    EXPECT_TRUE(AssetBundleLibrary::HasBundleWithUrl("fonts", "https://cdn/2"));
    EXPECT_FALSE(AssetBundleLibrary::HasBundleWithUrl("fonts", "https://cdn/1"));
    EXPECT_TRUE(fs::exists(FileOf("fonts")));
}

TEST_F(BundleCache, EmptyOrForeignBytesChangeNothing) {
    ASSERT_NE(AssetBundleLibrary::CacheBundle(TextBundle("kept"), "fonts", "u1"), nullptr);
    // Taken before the failed calls, to show that a refused bundle leaves the file byte for byte
    // as it was.
    const std::string onDisk = ReadFile(FileOf("fonts"));
    engine::CapturingLogSink log;
    // Both calls use the new URL u2. If a failure updated the index, u2 would count as cached and
    // a good download from it would later be skipped.
    EXPECT_EQ(AssetBundleLibrary::CacheBundle({}, "fonts", "u2"), nullptr);
    // An error page is a likely body for a failed download: it is not empty, but it is no bundle
    // either, so only parsing can reject it.
    const std::string page = "<html>502 Bad Gateway</html>";
    EXPECT_EQ(AssetBundleLibrary::CacheBundle(Bytes(page.begin(), page.end()), "fonts", "u2"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load asset bundle fonts"));
    EXPECT_EQ(NoteOf(AssetBundleLibrary::GetLocalAssets("fonts")), "kept");
    EXPECT_TRUE(AssetBundleLibrary::HasBundleWithUrl("fonts", "u1"));
    EXPECT_EQ(ReadFile(FileOf("fonts")), onDisk);
}

TEST_F(BundleCache, RefusesIdsThatAreNotPlainFileNames) {
    engine::CapturingLogSink log;
    // The ids cover going up, absolute paths, both kinds of slash, a leading dot and the empty
    // name. Since an id becomes part of a path, each must be turned down before a file is touched.
    for (const char* id : {"../evil", "/tmp/abs", "a/b", "..", ".hidden", "", "a\\b"}) {
        EXPECT_EQ(AssetBundleLibrary::CacheBundle(TextBundle("x"), id, "u"), nullptr) << id;
        EXPECT_FALSE(AssetBundleLibrary::HasBundleWithUrl(id, "u")) << id;
    }
    EXPECT_TRUE(AssetBundleLibrary::DataLookup().empty());
    // This is where "../evil" would land if it were simply joined to the AssetBundles folder.
    EXPECT_FALSE(fs::exists(dir.Path() / "evil"));
    EXPECT_TRUE(log.Contains("refused the asset bundle id '../evil'"));
}

TEST_F(BundleCache, AFailedWriteStillServesTheAssetsThisRun) {
    // A folder already holds the file's path, so opening it for writing must fail. This works
    // without changing permissions.
    fs::create_directories(dir.Path() / "AssetBundles" / "fonts");  // a folder where the file should go
    engine::CapturingLogSink log;
    BundleAssetsPtr a = AssetBundleLibrary::CacheBundle(TextBundle("x"), "fonts", "u");
    // The assets come from the bytes in memory, so the failed write costs the stored copy but not
    // this session's use of the bundle.
    EXPECT_EQ(NoteOf(a), "x");
    EXPECT_TRUE(log.Contains("AssetBundleLibrary:: Failed to write asset bundle fonts. Reason: "));
    EXPECT_FALSE(log.Contains("Written AB"));
}

TEST_F(BundleCache, StoresTheIndexOncePerFrameOnFocusAndPause) {
    AssetBundleLibrary::Initialize();
    AssetBundleLibrary::CacheBundle(TextBundle("x"), "fonts", "https://cdn/f");
    // Saves made up to here are taken as the baseline, so the test depends on the difference and
    // not on how many saves came before.
    const int before = prefs->SaveCount();
    // Losing focus, gaining it and pausing all happen without a tick between them, so they belong
    // to one frame and may add one save in total.
    engine::Application::SetFocused(false);
    engine::Application::SetFocused(true);
    engine::Application::SetPaused(true);
    EXPECT_EQ(prefs->SaveCount(), before + 1);
    // Parsed values are compared, so spacing in the stored text does not matter. The index maps
    // each id to an object with its CacheUrl.
    EXPECT_EQ(nlohmann::json::parse(prefs->GetString(AssetBundleLibrary::JSONKey)),
              nlohmann::json::parse(R"({"fonts": {"CacheUrl": "https://cdn/f"}})"));
    // The tick starts a new frame and so allows another save. Resuming from pause then brings the
    // count to before + 2, although the index has not changed.
    engine::Runtime::Current().Tick(1.0f / 60);
    engine::Application::SetPaused(false);
    EXPECT_EQ(prefs->SaveCount(), before + 2);
}

TEST_F(BundleCache, AnEmptyIndexDeletesTheKey) {
    prefs->SetString(AssetBundleLibrary::JSONKey, R"({"gone": {"CacheUrl": "u"}})");
    AssetBundleLibrary::Initialize();  // the file is missing, so the entry is dropped
    EXPECT_TRUE(AssetBundleLibrary::DataLookup().empty());
    // Storing an empty index removes the key instead of writing an empty object, so the stale
    // entry cannot come back at the next start.
    AssetBundleLibrary::StoreBundleData();
    EXPECT_FALSE(prefs->HasKey(AssetBundleLibrary::JSONKey));
}

TEST_F(BundleCache, TheNextStartReloadsWhatWasCachedAndDropsWhatIsGoneOrDamaged) {
    AssetBundleLibrary::CacheBundle(TextBundle("kept"), "kept", "u1");
    AssetBundleLibrary::CacheBundle(TextBundle("gone"), "gone", "u2");
    AssetBundleLibrary::CacheBundle(TextBundle("cut"), "cut", "u3");
    // The index must be stored before the new runtime starts, because the next Initialize learns
    // from the preferences which files to look for.
    AssetBundleLibrary::StoreBundleData();
    fs::remove(FileOf("gone"));
    // The whole file is read first, since opening it with trunc below empties it. Half of it goes
    // back, as if a write had been cut short.
    const std::string whole = ReadFile(FileOf("cut"));
    std::ofstream(FileOf("cut"), std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);

    // From here on the calls work on a fresh runtime, so whatever is found afterwards came from
    // disk and preferences, not from memory. It needs UseStorage again to reach the same folder
    // and store.
    engine::Runtime nextStart;
    UseStorage();
    engine::CapturingLogSink log;
    AssetBundleLibrary::Initialize();
    EXPECT_EQ(NoteOf(AssetBundleLibrary::GetLocalAssets("kept")), "kept");
    EXPECT_EQ(AssetBundleLibrary::GetLocalAssets("gone"), nullptr);
    EXPECT_EQ(AssetBundleLibrary::GetLocalAssets("cut"), nullptr);
    EXPECT_EQ(AssetBundleLibrary::DataLookup().size(), 1u);
    EXPECT_TRUE(AssetBundleLibrary::HasBundleWithUrl("kept", "u1"));
    EXPECT_TRUE(log.Contains("dropped the damaged asset bundle cut"));
    // A damaged file is deleted along with its entry, so it does not stay on disk without an
    // owner.
    EXPECT_FALSE(fs::exists(FileOf("cut")));
}

TEST_F(BundleCache, ACorruptIndexCountsAsEmpty) {
    // The cases are text that is not JSON, an array in place of the object, and an object whose
    // three entries are each unusable: a number for an entry, a refused id and a URL that is not a
    // string.
    const char* cases[] = {"{not json", "[1, 2]",
                           R"({"a": 5, "../b": {"CacheUrl": "u"}, "c": {"CacheUrl": 3}})"};
    for (const char* stored : cases) {
        // Each case gets its own runtime, so the table is not left over from the case before.
        engine::Runtime start;
        UseStorage();
        prefs->SetString(AssetBundleLibrary::JSONKey, stored);
        engine::CapturingLogSink log;
        AssetBundleLibrary::Initialize();
        EXPECT_TRUE(AssetBundleLibrary::DataLookup().empty()) << stored;
        EXPECT_GT(log.Count(engine::LogLevel::Warning), 0u) << stored;
    }
}

TEST_F(BundleCache, APackedGameRoundTripsThroughTheCache) {
    auto content = contenttest::Source({{"one", contenttest::Level()}, {"two", contenttest::Level()}});
    // Replaces the game file made by the helper with one that also has a content version, which
    // must come through packing and caching.
    content.Set("game.json", R"({"Levels": ["one", "two"], "ContentVersion": "7"})");
    content.Set("fonts/Fallback.ttf", "font bytes");
    Configs::ContentReport report;
    auto bytes = PackContent(content, {}, report);
    ASSERT_TRUE(bytes) << bytes.Error;

    BundleAssetsPtr cached =
        AssetBundleLibrary::CacheBundle(bytes.Value, "game-config", "https://cdn/game/7");
    ASSERT_NE(cached, nullptr);
    ASSERT_NE(cached->GameConfig(), nullptr);
    EXPECT_EQ(cached->GameConfig()->Levels.size(), 2u);
    EXPECT_EQ(cached->ContentVersion(), "7");
    EXPECT_EQ(cached->OfType(AssetTypes::Font).size(), 1u);
    // Without this the next start would find the file but no index entry for it.
    AssetBundleLibrary::StoreBundleData();

    engine::Runtime nextStart;
    UseStorage();
    AssetBundleLibrary::Initialize();
    BundleAssetsPtr reloaded = AssetBundleLibrary::GetLocalAssets("game-config");
    ASSERT_NE(reloaded, nullptr);
    ASSERT_NE(reloaded->GameConfig(), nullptr);
    const auto& game = *reloaded->GameConfig();
    ASSERT_EQ(game.Levels.size(), 2u);
    EXPECT_EQ(game.Levels[1]->Name, "two");
    EXPECT_TRUE(game.Levels[1]->IsValid());
    // This compares pointers: after the reload both levels must still share one config object, not
    // hold equal copies.
    EXPECT_EQ(game.Levels[0]->GameFlowStagesData[0].ReceivingAttackerConfig,
              game.Levels[1]->GameFlowStagesData[0].ReceivingAttackerConfig);
    EXPECT_EQ(game.ContentVersion, "7");
}

TEST_F(BundleCache, TheShippedPackRoundTrips) {
    // This local hides the fixture's dir inside the test. UseStorage is a member and still uses
    // the temporary folder, so the shipped content is only read.
    auto dir = Configs::FindShippedContentDirectory();
    ASSERT_TRUE(dir);
    Configs::DirectoryContentSource source(*dir);
    Configs::ContentReport report;
    // The version is given as a pack option and is expected in the reloaded game at the end of the
    // test.
    auto bytes = PackContent(source, {"test-1"}, report);
    ASSERT_TRUE(bytes) << bytes.Error;
    EXPECT_TRUE(report.Empty());

    BundleAssetsPtr cached = AssetBundleLibrary::CacheBundle(bytes.Value, "game", "u");
    AssetBundleLibrary::StoreBundleData();
    engine::Runtime nextStart;
    UseStorage();
    AssetBundleLibrary::Initialize();
    BundleAssetsPtr reloaded = AssetBundleLibrary::GetLocalAssets("game");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->Report().Empty());
    ASSERT_NE(reloaded->GameConfig(), nullptr);
    // The same content is loaded directly as the reference, so the test needs no fixed numbers and
    // stays valid when levels are added or changed.
    Configs::LoadedContent shipped = Configs::LoadShippedContent();
    const auto& a = *shipped.Game;
    const auto& b = *reloaded->GameConfig();
    // The loop indexes both lists with one counter, so equal lengths must hold before it starts.
    ASSERT_EQ(a.Levels.size(), b.Levels.size());
    for (std::size_t i = 0; i < a.Levels.size(); ++i) {
        EXPECT_EQ(a.Levels[i]->Name, b.Levels[i]->Name);
        EXPECT_EQ(a.Levels[i]->Attackers.size(), b.Levels[i]->Attackers.size());
        EXPECT_EQ(a.Levels[i]->GameFlowStagesData.size(), b.Levels[i]->GameFlowStagesData.size());
    }
    EXPECT_EQ(a.Library->Names(), b.Library->Names());
    EXPECT_EQ(b.ContentVersion, "test-1");
}

TEST_F(BundleCache, PackRefusesContentWithErrors) {
    Configs::MemoryContentSource content = contenttest::Source({{"one", contenttest::Level()}});
    // An empty object is valid JSON but lacks what a level needs, so the refusal comes from the
    // content checks and not from the parser.
    content.Set("levels/one.json", "{}");
    Configs::ContentReport report;
    auto bytes = PackContent(content, {}, report);
    EXPECT_FALSE(bytes);
    EXPECT_TRUE(report.HasErrors());
}

TEST_F(BundleCache, AHandedOverBundleMustCarryAUsableGameConfig) {
    // The bundle itself is sound but holds only a note. It is refused for lacking a game config,
    // and the error has to say so.
    auto ok = LoadGameConfigBundleFromMemory(TextBundle("x"), "notes.bundle");
    EXPECT_FALSE(ok);
    EXPECT_NE(ok.Error.find("no GameConfig"), std::string::npos);
    auto file = LoadGameConfigBundleFromFile(dir.Path() / "missing.bundle");
    EXPECT_FALSE(file);
    // The status is checked as well, so that a caller can tell a missing file from one with bad
    // content.
    EXPECT_EQ(file.Status, engine::IoStatus::NotFound);

    engine::BundleWriter broken;
    // The asset has the expected name and type this time, but Levels is a number. The bundle
    // opens, and the failure comes from loading its content.
    broken.AddTextAsset("GameConfig", "GameConfig", R"({"Levels": 3})");
    auto bad = LoadGameConfigBundleFromMemory(broken.Build().Value, "bad.bundle");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.Error.find("has errors"), std::string::npos);
}

}  // namespace
