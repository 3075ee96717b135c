/*
 * Checks that bundles, which are zip archives with a manifest.json listing the assets, survive a
 * round trip and that damaged or hostile ones are refused with a fitting status and message. Good
 * bundles come from BundleWriter through SampleBundle. Bad ones are made by cutting or patching
 * finished bytes, or by RawZip, which puts any entries and manifest text into an archive. The
 * bytes then go to AssetBundle::LoadFromMemory, mostly without touching the disk. Many checks look
 * for part of the error text, so rewording a message in the loader can break them.
 */
#include "engine/io/AssetBundle.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>

#include "engine/io/BundleWriter.h"
#include "tests/engine/io/TempDir.h"

namespace {
using engine::AssetBundle;
using engine::BundleLimits;
using engine::BundleWriter;
using engine::IoStatus;
using iotest::TempDir;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Bytes ToBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Zips made directly with libzip, for bundles our writer would refuse to make.
struct RawEntry {
    std::string name;
    std::string data;
    // Stored entries are not compressed, so their bytes stand in the archive as written, where a
    // test can search for them and alter them.
    bool stored = false;
};

// Builds the archive in a growing memory buffer and copies it out. The entries must stay alive
// until zip_close, because libzip reads their data only then.
Bytes RawZip(const std::vector<RawEntry>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    EXPECT_NE(za, nullptr);
    // zip_close gives up the archive's reference to the buffer. This extra one keeps the buffer
    // alive to be read back, and zip_source_free below releases it.
    zip_source_keep(out);
    for (const auto& e : entries) {
        zip_source_t* s = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        zip_int64_t index = zip_file_add(za, e.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << e.name;
        if (e.stored) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // Compression and writing happen here, so the size asked for below is right only after this
    // call.
    EXPECT_EQ(zip_close(za), 0);
    zip_stat_t st;
    zip_stat_init(&st);
    zip_source_stat(out, &st);
    Bytes bytes(st.size);
    zip_source_open(out);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    return bytes;
}

// The version is pasted in as raw JSON: 2 gives a number, while "\"1\"" gives a string, which lets
// a test use the wrong type.
std::string Manifest(const std::string& assets, const std::string& version = "1") {
    return R"({"format":"pitchdash-bundle","version":)" + version + R"(,"assets":)" + assets + "}";
}

// Zip fields are little-endian: the bytes 05 00 read as 5.
std::uint32_t ReadU16(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
// Low byte first, so 100 is written as 64 00 00 00 in hex.
void WriteU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rewrites the uncompressed size that the local and central headers of one entry declare.
void PatchDeclaredSize(Bytes& zip, const std::string& name, std::uint32_t size) {
    int patched = 0;
    // Tries every offset rather than walking the headers. The bound keeps the 46 fixed bytes of a
    // central header inside the buffer, so the field reads below stay within it.
    for (std::size_t i = 0; i + 46 < zip.size(); ++i) {
        if (zip[i] != 'P' || zip[i + 1] != 'K') continue;
        // A local header starts with PK 3 4 and has the uncompressed size at offset 22, the name
        // length at 26 and the name at 30. In a central header, PK 1 2, the same fields are at 24,
        // 28 and 46.
        if (zip[i + 2] == 3 && zip[i + 3] == 4 && ReadU16(zip, i + 26) == name.size() &&
            std::memcmp(&zip[i + 30], name.data(), name.size()) == 0) {
            WriteU32(zip, i + 22, size);
            ++patched;
        } else if (zip[i + 2] == 1 && zip[i + 3] == 2 && ReadU16(zip, i + 28) == name.size() &&
                   std::memcmp(&zip[i + 46], name.data(), name.size()) == 0) {
            WriteU32(zip, i + 24, size);
            ++patched;
        }
    }
    // One local and one central header must match. Any other count means the archive is not laid
    // out as expected, and the test would then prove nothing.
    ASSERT_EQ(patched, 2);
}

// Three assets chosen for their edges: plain text, binary with zero bytes and 0xFF, and one with
// no content at all.
Bytes SampleBundle() {
    BundleWriter writer;
    writer.SetContentVersion("2.1");
    EXPECT_TRUE(writer.AddTextAsset("GameConfig", "GameConfig", R"({"levels":[]})"));
    EXPECT_TRUE(writer.AddAsset("logo", "texture", Bytes{0x89, 'P', 'N', 'G', 0, 0, 0xFF}));
    EXPECT_TRUE(writer.AddTextAsset("empty", "json", ""));
    auto built = writer.Build();
    EXPECT_TRUE(built) << built.Error;
    return built.Value;
}

TEST(AssetBundle, RoundTripKeepsNamesTypesBytesAndOrder) {
    Bytes bytes = SampleBundle();
    auto loaded = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(loaded) << loaded.Error;
    const AssetBundle& bundle = loaded.Value;

    EXPECT_EQ(bundle.AllAssetNames(), (std::vector<std::string>{"GameConfig", "logo", "empty"}));
    EXPECT_EQ(bundle.ContentVersion(), "2.1");
    EXPECT_EQ(bundle.GetAssetText("GameConfig"), R"({"levels":[]})");
    EXPECT_EQ(bundle.GetAssetType("logo"), "texture");
    auto logo = bundle.GetAssetBytes("logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(Bytes(logo->begin(), logo->end()), (Bytes{0x89, 'P', 'N', 'G', 0, 0, 0xFF}));
    EXPECT_EQ(bundle.GetAssetText("empty"), "");
    EXPECT_FALSE(bundle.GetAssetBytes("missing"));

    EXPECT_EQ(SampleBundle(), bytes);  // packing is reproducible
}

TEST(AssetBundle, FileRoundTrip) {
    TempDir dir;
    BundleWriter writer;
    ASSERT_TRUE(writer.AddTextAsset("font", "font", "glyphs"));
    std::string error;
    ASSERT_TRUE(writer.WriteToFile(dir / "fonts_cjk", &error)) << error;

    auto loaded = AssetBundle::LoadFromFile(dir / "fonts_cjk");
    ASSERT_TRUE(loaded) << loaded.Error;
    EXPECT_EQ(loaded.Value.GetAssetText("font"), "glyphs");
    // A file that isn't there has its own status, so callers can tell it from a damaged bundle,
    // which is Malformed.
    EXPECT_EQ(AssetBundle::LoadFromFile(dir / "missing").Status, IoStatus::NotFound);
}

TEST(BundleWriter, RefusesBadAndRepeatedNames) {
    BundleWriter writer;
    ASSERT_TRUE(writer.AddTextAsset("GameConfig", "GameConfig", "{}"));
    std::string error;
    EXPECT_FALSE(writer.AddTextAsset("GameConfig", "json", "{}", &error));
    EXPECT_NE(error.find("GameConfig"), std::string::npos);
    EXPECT_FALSE(writer.AddTextAsset("", "json", "{}"));
    EXPECT_FALSE(writer.AddTextAsset("a\nb", "json", "{}"));
    EXPECT_FALSE(writer.AddTextAsset("ok", "", "{}"));
    // Refused calls must leave the writer as it was: of five calls only the first added an asset.
    EXPECT_EQ(writer.AssetCount(), 1u);
}

TEST(AssetBundle, DamagedArchivesAreRefused) {
    Bytes good = SampleBundle();
    // The last 22 bytes of a zip without a comment are its end record, which points to the central
    // directory. Cutting them off leaves the entries whole but unreachable; cutting a single byte
    // already spoils that record.
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"empty", {}},
        {"an error page", ToBytes("<html><body>502 Bad Gateway</body></html>")},
        {"four bytes", Bytes(good.begin(), good.begin() + 4)},
        {"half", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"all but the last byte", Bytes(good.begin(), good.end() - 1)},
        {"no central directory", Bytes(good.begin(), good.end() - 22)},
    };
    for (auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        auto loaded = AssetBundle::LoadFromMemory(bytes);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.Status, IoStatus::Malformed);
        EXPECT_FALSE(loaded.Error.empty());
        // A failed load must not hand out the assets it managed to read before the fault.
        EXPECT_TRUE(loaded.Value.Assets().empty());
    }
}

TEST(AssetBundle, CorruptedEntryBytesFailTheChecksum) {
    const std::string payload = "MARKER" + std::string(200, 'p');
    Bytes zip = RawZip({{"manifest.json", Manifest(R"([{"name":"a","type":"json","entry":"a.bin"}])")},
                        {"a.bin", payload, /*stored=*/true}});
    auto at = std::search(zip.begin(), zip.end(), payload.begin(), payload.begin() + 6);
    ASSERT_NE(at, zip.end());
    // Offset 10 is past the six letters of MARKER, so one 'p' (0x70) turns into 'q' (0x71). The
    // size stays the same and the archive still opens; only the checksum can notice.
    at[10] ^= 0x01;

    auto loaded = AssetBundle::LoadFromMemory(zip);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.Error.find("'a.bin' is damaged"), std::string::npos) << loaded.Error;
}

TEST(AssetBundle, SizeLimitsHold) {
    // The caps are 1 MiB for an entry, 2 MiB for all together and 4 entries, small enough to cross
    // with little data.
    BundleLimits limits;
    limits.MaxEntryBytes = 1u << 20;
    limits.MaxTotalBytes = 2u << 20;
    limits.MaxEntries = 4;

    auto build = [](std::vector<std::pair<std::string, std::size_t>> assets) {
        BundleWriter writer;
        for (auto& [name, size] : assets)
            writer.AddAsset(name, "blob", Bytes(size, 0));
        return writer.Build().Value;
    };
    struct Case {
        const char* name;
        Bytes bundle;
        const char* expected;
    };
    // Each case crosses one cap only. 900 KiB is 921600 bytes, under the 1048576 allowed for an
    // entry, and two of them fit in 2097152, but three make 2764800. Four assets are one too many
    // because the manifest counts as the fifth entry.
    const Case cases[] = {
        // 8 MiB of zeros packs into a few KiB: the declared size is what gives it away.
        {"one entry inflating past the cap", build({{"bomb", 8u << 20}}),
         "'assets/000-bomb' is 8388608 bytes"},
        {"entries adding up past the cap", build({{"a", 900u << 10}, {"b", 900u << 10}, {"c", 900u << 10}}),
         "add up to more than the limit"},
        {"too many entries", build({{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}),
         "5 entries, over the limit of 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = AssetBundle::LoadFromMemory(c.bundle, limits);
        EXPECT_EQ(loaded.Status, IoStatus::TooLarge);
        EXPECT_NE(loaded.Error.find(c.expected), std::string::npos) << loaded.Error;
    }

    // This cap is on the packed archive itself, not on what it unpacks to.
    limits.MaxBundleBytes = 100;
    auto loaded = AssetBundle::LoadFromMemory(SampleBundle(), limits);
    EXPECT_NE(loaded.Error.find("over the limit of 100"), std::string::npos) << loaded.Error;
}

TEST(AssetBundle, EntryThatInflatesBeyondItsDeclaredSizeIsRefused) {
    Bytes zip = RawZip({{"manifest.json", Manifest(R"([{"name":"a","type":"blob","entry":"a.bin"}])")},
                        {"a.bin", std::string(64 * 1024, '\0')}});
    // A declared 100 bytes passes every check made on declared sizes, so the loader has to count
    // what really comes out: 65536 bytes.
    PatchDeclaredSize(zip, "a.bin", 100);  // claims 100 bytes, inflates to 64 KiB

    auto loaded = AssetBundle::LoadFromMemory(zip);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.Error.find("'a.bin' holds more bytes than it declares"), std::string::npos)
        << loaded.Error;
}

TEST(AssetBundle, BadManifestsAreRefusedWithTheReason) {
    const std::string asset = R"({"name":"GameConfig","type":"GameConfig","entry":"config.json"})";
    struct Case {
        const char* name;
        std::vector<RawEntry> entries;
        const char* expected;
    };
    // All of these are sound zip archives, so the refusal has to come from reading the manifest.
    // The entries "../x" and "/etc/x" really are in their archives; otherwise the loader could
    // refuse them as missing and the name rule would go untested.
    const Case cases[] = {
        {"no manifest", {{"config.json", "{}"}}, "no manifest.json"},
        {"manifest is not JSON", {{"manifest.json", "{\"format\":"}}, "not valid JSON"},
        {"wrong format", {{"manifest.json", R"({"format":"zip","version":1,"assets":[]})"}}, "\"format\""},
        {"newer version", {{"manifest.json", Manifest("[]", "2")}}, "unsupported version 2"},
        {"version as text", {{"manifest.json", Manifest("[]", "\"1\"")}}, "unsupported version \"1\""},
        {"no version", {{"manifest.json", R"({"format":"pitchdash-bundle","assets":[]})"}}, "no \"version\""},
        {"assets not a list", {{"manifest.json", Manifest("{}")}}, "\"assets\" is not a list"},
        {"missing entry",
         {{"manifest.json", Manifest("[" + asset + "]")}},
         "'config.json', which the bundle lacks"},
        {"asset without a type",
         {{"manifest.json", Manifest(R"([{"name":"x","entry":"config.json"}])")}, {"config.json", "{}"}},
         "asset 'x' has no valid \"type\""},
        {"repeated asset name",
         {{"manifest.json", Manifest("[" + asset + "," + asset + "]")}, {"config.json", "{}"}},
         "two assets are named 'GameConfig'"},
        {"entry climbing out",
         {{"manifest.json", Manifest(R"([{"name":"x","type":"t","entry":"../x"}])")}, {"../x", "evil"}},
         "'../x', which is not a plain relative name"},
        {"absolute entry",
         {{"manifest.json", Manifest(R"([{"name":"x","type":"t","entry":"/etc/x"}])")}, {"/etc/x", "evil"}},
         "not a plain relative name"},
        {"the manifest as an asset",
         {{"manifest.json", Manifest(R"([{"name":"x","type":"t","entry":"manifest.json"}])")}},
         "names the manifest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = AssetBundle::LoadFromMemory(RawZip(c.entries));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.Status, IoStatus::Malformed);
        // The status is the same for all cases, so only the message shows that the intended rule
        // did the refusing.
        EXPECT_NE(loaded.Error.find(c.expected), std::string::npos) << loaded.Error;
    }
}

TEST(AssetBundle, DuplicateEntryNamesAreRefused) {
    // libzip will not add a second entry under a name already in use, so the archive is made with
    // two names and changed afterwards.
    Bytes zip = RawZip({{"manifest.json", Manifest(R"([{"name":"a","type":"t","entry":"one.bin"}])")},
                        {"one.bin", "first", true},
                        {"two.bin", "second", true}});
    // Rename the second entry to the first one's name wherever the name is recorded.
    const std::string from = "two.bin", to = "one.bin";
    // Both names have seven characters, so overwriting in place moves nothing and the offsets
    // recorded in the archive stay right. The search goes on behind each replaced name, which
    // covers the local and the central header.
    for (auto it = zip.begin(); (it = std::search(it, zip.end(), from.begin(), from.end())) != zip.end();) {
        it = std::copy(to.begin(), to.end(), it);
    }
    auto loaded = AssetBundle::LoadFromMemory(zip);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.Status, IoStatus::Malformed);
    EXPECT_FALSE(loaded.Error.empty());
}

TEST(AssetBundle, NamesInsideABundleNeverReachTheFileSystem) {
    TempDir dir;
    fs::create_directory(dir / "inner");
    fs::path previous = fs::current_path();
    // Working from the inner folder means that a file written to "../x" would land in the
    // temporary folder, where the check of its names finds it.
    fs::current_path(dir / "inner");

    auto hostile = AssetBundle::LoadFromMemory(RawZip(
        {{"manifest.json", Manifest(R"([{"name":"x","type":"t","entry":"../x"}])")}, {"../x", "evil"}}));
    // An asset's name is only a key: "../y" is looked up, never opened.
    auto oddName = AssetBundle::LoadFromMemory(RawZip(
        {{"manifest.json", Manifest(R"([{"name":"../y","type":"t","entry":"y.bin"}])")}, {"y.bin", "data"}}));

    // Restored before any assertion: a failing ASSERT returns at once and would leave the later
    // tests in a folder that is about to be deleted.
    fs::current_path(previous);
    EXPECT_FALSE(hostile);
    ASSERT_TRUE(oddName) << oddName.Error;
    EXPECT_EQ(oddName.Value.GetAssetText("../y"), "data");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"inner"});
    EXPECT_TRUE(fs::is_empty(dir / "inner"));
}

TEST(AssetBundle, ReleasingKeepsTheAssets) {
    auto loaded = AssetBundle::LoadFromMemory(SampleBundle());
    ASSERT_TRUE(loaded);
    // Assets come out in the order they were added, and the empty one is among the three.
    auto assets = loaded.Value.ReleaseAssets();
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0].Name, "GameConfig");
    EXPECT_EQ(assets[0].Type, "GameConfig");
}

}  // namespace
