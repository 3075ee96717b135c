/*
 * Turns the bytes of a zip into a list of named, typed assets held in memory, or into an error
 * with a status. Loading goes through a single-use Loader: it opens the archive, indexes the
 * entries by name, reads the manifest, and then reads the entry of each asset the manifest lists.
 * Each step returns false at the first problem, leaving text and status in the Loader for Run to
 * report, so a failed load gives no partial bundle. The lookups on a loaded bundle all go through
 * FindAsset.
 */
#include "engine/io/AssetBundle.h"

#include <zip.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/io/FileSystem.h"

namespace engine {
namespace {
using nlohmann::json;

// Closes the archive with zip_discard, since it is only read and has no changes to write back.
struct ZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool HasControlChars(std::string_view s) {
    for (char c : s) {
        // Unsigned, because where char is signed the bytes of non-ASCII UTF-8 would be negative
        // and pass for control characters.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// State of one load. Run moves the assets out at its end, so a Loader serves one call only.
class Loader {
public:
    Loader(std::span<const std::uint8_t> bytes, const BundleLimits& limits)
        : _bytes(bytes), _limits(limits) {}

    IoResult<AssetBundle> Run() {
        if (_bytes.empty()) return Fail("the bundle is empty");
        if (_bytes.size() > _limits.MaxBundleBytes) {
            _status = IoStatus::TooLarge;
            return Fail("the bundle is " + std::to_string(_bytes.size()) + " bytes, over the limit of " +
                        std::to_string(_limits.MaxBundleBytes));
        }
        if (!Open()) return Fail(_error);
        // The index must exist before the manifest is read, because both the manifest and the
        // assets are looked up in it.
        if (!IndexEntries()) return Fail(_error);

        auto manifestIndex = _entries.find(AssetBundle::ManifestEntry);
        if (manifestIndex == _entries.end()) return Fail("the bundle has no manifest.json");
        std::vector<std::uint8_t> manifestBytes;
        // The manifest passes through the same checks as an asset, with its own smaller cap, and
        // its size counts toward the running total.
        if (!ReadEntry(manifestIndex->first, manifestIndex->second, _limits.MaxManifestBytes, manifestBytes))
            return Fail(_error);

        if (!ReadManifest(manifestBytes)) return Fail(_error);
        return IoResult<AssetBundle>::Success(AssetBundle(std::move(_assets), std::move(_contentVersion)));
    }

private:
    IoResult<AssetBundle> Fail(std::string error) {
        return IoResult<AssetBundle>::Failure(_status, std::move(error));
    }

    bool Open() {
        zip_error_t err;
        zip_error_init(&err);
        // The 0 tells libzip not to free the buffer. It is not copied either, so the caller's
        // bytes must stay alive as long as the archive is open.
        zip_source_t* src = zip_source_buffer_create(_bytes.data(), _bytes.size(), 0, &err);
        if (src) {
            _zip.reset(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err));
            // A successful open takes ownership of the source; after a failed one it is still ours
            // to free.
            if (!_zip) zip_source_free(src);
        }
        if (!_zip)
            _error =
                std::string("the bundle is damaged or not a zip archive (") + zip_error_strerror(&err) + ")";
        // Comes after the message is built, because zip_error_strerror returns text owned by err.
        zip_error_fini(&err);
        return _zip != nullptr;
    }

    bool IndexEntries() {
        zip_int64_t count = zip_get_num_entries(_zip.get(), 0);
        // Tested before the cast below, where a negative count would turn into a huge unsigned
        // one.
        if (count < 0) return Error("the bundle's entry table cannot be read");
        if (static_cast<std::uint64_t>(count) > _limits.MaxEntries) {
            return OverLimit("the bundle has " + std::to_string(count) + " entries, over the limit of " +
                             std::to_string(_limits.MaxEntries));
        }
        for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
            const char* name = zip_get_name(_zip.get(), i, 0);
            if (!name) return Error("entry " + std::to_string(i) + " has no readable name");
            // Two entries with one name would make it unclear which bytes an asset gets, so the
            // bundle is refused.
            if (!_entries.emplace(name, i).second)
                return Error("the bundle holds two entries named " + Quoted(name));
        }
        return true;
    }

    // Reads a whole entry, trusting neither its declared size nor the bytes behind it.
    bool ReadEntry(const std::string& name, zip_uint64_t index, std::size_t cap,
                   std::vector<std::uint8_t>& out) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Without the valid flag the size field carries no meaning, and the limits below rest on
        // it.
        if (zip_stat_index(_zip.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return Error("entry " + Quoted(name) + " cannot be inspected");
        auto tooLarge = [&](const std::string& size) {
            return OverLimit("entry " + Quoted(name) + " is " + size +
                             " bytes uncompressed, over the limit of " + std::to_string(cap));
        };
        // Checked before the buffer is allocated, so a huge declared size costs no memory.
        if (st.size > cap) return tooLarge(std::to_string(st.size));
        // Compares with the room left instead of adding, so the sum cannot overflow, and min keeps
        // the subtraction from wrapping below zero. With a limit of 512 and 500 already read, an
        // entry of 12 fits and one of 13 does not.
        if (st.size > _limits.MaxTotalBytes - std::min(_totalBytes, _limits.MaxTotalBytes)) {
            return OverLimit("the bundle's assets add up to more than the limit of " +
                             std::to_string(_limits.MaxTotalBytes) + " bytes");
        }

        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(_zip.get(), index, 0));
        if (!file)
            return Error("entry " + Quoted(name) + " cannot be opened (" + zip_strerror(_zip.get()) + ")");
        out.assign(static_cast<std::size_t>(st.size), 0);
        std::size_t got = 0;
        // zip_fread may return fewer bytes than asked for, so reading goes on until the buffer is
        // full or the data ends.
        while (got < out.size()) {
            zip_int64_t n = zip_fread(file.get(), out.data() + got, out.size() - got);
            if (n < 0) return Damaged(name, file.get());
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got < out.size()) return Error("entry " + Quoted(name) + " is shorter than it declares");
        // One more read: it must hit the end (which is also where the checksum is verified).
        std::uint8_t extra;
        zip_int64_t n = zip_fread(file.get(), &extra, 1);
        if (n < 0) return Damaged(name, file.get());
        if (n > 0) return Error("entry " + Quoted(name) + " holds more bytes than it declares");
        // Added only once the entry has been read in full. An entry named by two assets is read
        // and counted twice.
        _totalBytes += out.size();
        return true;
    }

    bool Damaged(const std::string& name, zip_file_t* file) {
        return Error("entry " + Quoted(name) + " is damaged (" + zip_file_strerror(file) + ")");
    }

    bool ReadManifest(const std::vector<std::uint8_t>& bytes) {
        // With exceptions off, bad JSON comes back as a discarded value, which must be tested
        // before any other use.
        json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) return ManifestError("not valid JSON");
        if (!doc.is_object()) return ManifestError("not a JSON object");
        auto format = doc.find("format");
        if (format == doc.end() || *format != AssetBundle::FormatName)
            return ManifestError(std::string("\"format\" is not \"") + AssetBundle::FormatName + "\"");
        auto version = doc.find("version");
        if (version == doc.end()) return ManifestError("no \"version\"");
        // The type test is needed as well, because the JSON library compares numbers by value and
        // 1.0 would equal 1.
        if (!version->is_number_integer() || *version != AssetBundle::FormatVersion) {
            return ManifestError("unsupported version " + version->dump() + " (this game reads version " +
                                 std::to_string(AssetBundle::FormatVersion) + ")");
        }
        if (auto cv = doc.find("contentVersion"); cv != doc.end()) {
            // The order matters: get_ref throws if the value is not a string.
            if (!cv->is_string() || HasControlChars(cv->get_ref<const std::string&>()))
                return ManifestError("\"contentVersion\" is not a plain string");
            _contentVersion = cv->get<std::string>();
        }
        auto assets = doc.find("assets");
        if (assets == doc.end() || !assets->is_array()) return ManifestError("\"assets\" is not a list");

        std::set<std::string, std::less<>> names;
        for (std::size_t i = 0; i < assets->size(); ++i) {
            const json& a = (*assets)[i];
            // Errors give the position in the list until the name is known to be valid, then the
            // name itself.
            const std::string where = "assets[" + std::to_string(i) + "]";
            if (!a.is_object()) return ManifestError(where + " is not an object");
            // Gives null both for a missing key and for a value that is not a string. The pointer
            // refers into doc, which outlives the loop.
            auto field = [&](const char* key) -> const std::string* {
                auto it = a.find(key);
                return it != a.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
            };
            const std::string* name = field("name");
            const std::string* type = field("type");
            const std::string* entry = field("entry");
            if (!name || !AssetBundle::IsValidAssetName(*name))
                return ManifestError(where + " has no valid \"name\"");
            const std::string what = "asset " + Quoted(*name);
            if (!type || !AssetBundle::IsValidAssetType(*type))
                return ManifestError(what + " has no valid \"type\"");
            if (!entry) return ManifestError(what + " has no \"entry\"");
            if (!AssetBundle::IsSafeEntryName(*entry))
                return ManifestError(what + " names entry " + Quoted(*entry) +
                                     ", which is not a plain relative name");
            if (*entry == AssetBundle::ManifestEntry)
                return ManifestError(what + " names the manifest as its entry");
            // Lookups return the first match, so a second asset of the same name could never be
            // reached by name.
            if (!names.insert(*name).second) return ManifestError("two assets are named " + Quoted(*name));
            auto found = _entries.find(*entry);
            if (found == _entries.end())
                return ManifestError(what + " names entry " + Quoted(*entry) + ", which the bundle lacks");

            BundleAsset asset{*name, *type, {}};
            // ReadEntry has already set the error and status here, so they are passed on without
            // the manifest prefix.
            if (!ReadEntry(*entry, found->second, _limits.MaxEntryBytes, asset.Bytes)) return false;
            _assets.push_back(std::move(asset));
        }
        return true;
    }

    // Returns false so that a failing step can record its message and leave in one statement.
    bool Error(std::string text) {
        _error = std::move(text);
        return false;
    }
    bool ManifestError(const std::string& text) { return Error("manifest.json: " + text); }
    bool OverLimit(std::string text) {
        // Separates a bundle over a limit from a broken one; other failures keep the initial
        // Malformed.
        _status = IoStatus::TooLarge;
        return Error(std::move(text));
    }

    // A view of the caller's bytes, which the open archive reads from; it must outlive the Loader.
    std::span<const std::uint8_t> _bytes;
    const BundleLimits& _limits;
    std::unique_ptr<zip_t, ZipCloser> _zip;
    // Entry name to archive index, filled once by IndexEntries.
    std::map<std::string, zip_uint64_t, std::less<>> _entries;
    std::size_t _totalBytes = 0;
    std::string _error;
    IoStatus _status = IoStatus::Malformed;
    std::vector<BundleAsset> _assets;
    std::string _contentVersion;
};

}  // namespace

IoResult<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::uint8_t> bytes,
                                                  const BundleLimits& limits) {
    return Loader(bytes, limits).Run();
}

IoResult<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path,
                                                const BundleLimits& limits) {
    // Passes the bundle limit on to the file read. The bytes can go when this function returns,
    // since the assets hold their own copies.
    auto bytes = FileSystem::ReadAllBytes(path, limits.MaxBundleBytes);
    if (!bytes) return IoResult<AssetBundle>::Failure(bytes.Status, std::move(bytes.Error));
    auto result = LoadFromMemory(bytes.Value, limits);
    // LoadFromMemory knows no file name, so the path is put in front of its message here.
    if (!result) result.Error = "'" + path.string() + "': " + result.Error;
    return result;
}

std::vector<std::string> AssetBundle::AllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(_assets.size());
    for (const auto& a : _assets)
        names.push_back(a.Name);
    return names;
}

// A linear search with an exact, case-sensitive match. The pointer refers into the bundle's own
// list, so it must not be used once that list is destroyed.
const BundleAsset* AssetBundle::FindAsset(std::string_view name) const {
    for (const auto& a : _assets) {
        if (a.Name == name) return &a;
    }
    return nullptr;
}

// The span views the asset's bytes without copying them, so it must not outlive them. An asset
// with no bytes gives an empty span; only an unknown name gives nullopt.
std::optional<std::span<const std::uint8_t>> AssetBundle::GetAssetBytes(std::string_view name) const {
    const BundleAsset* a = FindAsset(name);
    if (!a) return std::nullopt;
    return std::span<const std::uint8_t>(a->Bytes);
}

std::optional<std::string> AssetBundle::GetAssetText(std::string_view name) const {
    const BundleAsset* a = FindAsset(name);
    if (!a) return std::nullopt;
    // Copies the bytes as they are, with no check that they form valid UTF-8.
    return std::string(a->Bytes.begin(), a->Bytes.end());
}

std::optional<std::string> AssetBundle::GetAssetType(std::string_view name) const {
    const BundleAsset* a = FindAsset(name);
    if (!a) return std::nullopt;
    return a->Type;
}

bool AssetBundle::IsValidAssetName(std::string_view name) {
    // The length is counted in bytes, so a name in non-ASCII UTF-8 reaches the limit with fewer
    // characters.
    return !name.empty() && name.size() <= MaxNameLength && !HasControlChars(name);
}

bool AssetBundle::IsValidAssetType(std::string_view type) {
    return !type.empty() && type.size() <= MaxTypeLength && !HasControlChars(type);
}

// Splits the name at each '/' and tests every part: "fonts/main.ttf" passes, while "/a", "a//b"
// and "a/" each contain an empty part and "a/../b" contains "..".
bool AssetBundle::IsSafeEntryName(std::string_view entry) {
    if (entry.empty() || entry.size() > 512 || HasControlChars(entry)) return false;
    if (entry.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = entry.find('/', start);
        // The last part has no '/' after it, so npos is passed on as the length to take the rest.
        std::string_view part = entry.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") return false;  // also a leading or trailing '/'
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace engine
