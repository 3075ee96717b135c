/*
 * Collects assets in memory and turns them into a zip archive, either as bytes or as a file on
 * disk. Text and binary assets alike pass through AddAsset, which checks them before they join
 * _assets. Build walks that list once for the manifest and once for the zip entries, so both agree
 * on names and order. It leaves the writer unchanged, so it can run again after more assets are
 * added.
 */
#include "engine/io/BundleWriter.h"

#include <zip.h>

#include <nlohmann/json.hpp>

#include "engine/io/FileSystem.h"

namespace engine {
namespace {

// A fixed DOS time for every entry (2020-01-01 12:00, no time zone) so that the same content packs
// to the same bytes on any machine.
constexpr zip_uint16_t EntryDosTime = 12 << 11;
// A DOS date holds the years since 1980 from bit 9, the month from bit 5 and the day in the low
// bits: 40 << 9 | 32 | 1 = 20513.
constexpr zip_uint16_t EntryDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

// Index 7 with "a b.png" gives "assets/007-a_b.png". The index keeps entries distinct even when
// two names turn into the same text after the replacement; from 1000 on the number simply gets
// longer.
std::string EntryNameFor(std::size_t index, std::string_view assetName) {
    std::string number = std::to_string(index);
    std::string entry =
        "assets/" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number + "-";
    for (char c : assetName) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
        entry += keep ? c : '_';
    }
    return entry;
}

IoResult<std::vector<std::uint8_t>> Failure(std::string error) {
    return IoResult<std::vector<std::uint8_t>>::Failure(IoStatus::Malformed,
                                                        "cannot pack the bundle: " + error);
}

}  // namespace

bool BundleWriter::AddAsset(std::string_view name, std::string_view type, std::span<const std::uint8_t> bytes,
                            std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (!AssetBundle::IsValidAssetName(name)) return fail("invalid asset name '" + std::string(name) + "'");
    if (!AssetBundle::IsValidAssetType(type)) return fail("invalid asset type '" + std::string(type) + "'");
    for (const auto& a : _assets) {
        if (a.Name == name) return fail("two assets named '" + std::string(name) + "'");
    }
    _assets.push_back({std::string(name), std::string(type), {bytes.begin(), bytes.end()}});
    return true;
}

bool BundleWriter::AddTextAsset(std::string_view name, std::string_view type, std::string_view text,
                                std::string* error) {
    return AddAsset(
        name, type,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        error);
}

IoResult<std::vector<std::uint8_t>> BundleWriter::Build() const {
    nlohmann::ordered_json manifest = {{"format", AssetBundle::FormatName},
                                       {"version", AssetBundle::FormatVersion}};
    // Without a content version the key is left out rather than written as an empty string.
    if (!_contentVersion.empty()) manifest["contentVersion"] = _contentVersion;
    std::vector<std::string> entries;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < _assets.size(); ++i) {
        entries.push_back(EntryNameFor(i, _assets[i].Name));
        list.push_back({{"name", _assets[i].Name}, {"type", _assets[i].Type}, {"entry", entries.back()}});
    }
    manifest["assets"] = std::move(list);
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw.
    const std::string manifestText =
        manifest.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    // ZIP_TRUNCATE starts from an empty archive. If opening fails, the source still belongs to us
    // and has to be freed here.
    zip_t* za = out ? zip_open_from_source(out, ZIP_TRUNCATE, &err) : nullptr;
    if (!za) {
        std::string text = zip_error_strerror(&err);
        zip_error_fini(&err);
        if (out) zip_source_free(out);
        return Failure(text);
    }
    zip_error_fini(&err);
    zip_source_keep(out);  // read the archive back after zip_close

    auto add = [&](const std::string& entry, const void* data, std::size_t size) {
        // The buffer is not copied: libzip reads it during zip_close, so manifestText and _assets
        // must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(za, data, size, 0);
        if (!s) return false;
        zip_int64_t index = zip_file_add(za, entry.c_str(), s, ZIP_FL_ENC_UTF_8);
        // zip_file_add takes over the source only when it succeeds.
        if (index < 0) {
            zip_source_free(s);
            return false;
        }
        return zip_file_set_dostime(za, static_cast<zip_uint64_t>(index), EntryDosTime, EntryDosDate, 0) == 0;
    };
    bool ok = add(AssetBundle::ManifestEntry, manifestText.data(), manifestText.size());
    for (std::size_t i = 0; ok && i < _assets.size(); ++i) {
        ok = add(entries[i], _assets[i].Bytes.data(), _assets[i].Bytes.size());
    }
    // After an earlier failure zip_close is skipped, and a failed zip_close leaves the archive
    // open, so both cases need zip_discard. The error text belongs to the archive and is copied
    // first.
    if (!ok || zip_close(za) != 0) {
        std::string text = zip_strerror(za);
        zip_discard(za);
        zip_source_free(out);
        return Failure(text);
    }

    std::vector<std::uint8_t> bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
        bytes.resize(static_cast<std::size_t>(st.size));
        zip_int64_t n = zip_source_read(out, bytes.data(), bytes.size());
        zip_source_close(out);
        // A short read or an error (-1) fails the comparison, so a truncated archive is never
        // returned.
        ok = n == static_cast<zip_int64_t>(bytes.size());
    } else {
        ok = false;
    }
    zip_source_free(out);
    if (!ok) return Failure("cannot read the packed archive back");
    return IoResult<std::vector<std::uint8_t>>::Success(std::move(bytes));
}

bool BundleWriter::WriteToFile(const std::filesystem::path& path, std::string* error) const {
    // Packing is finished before the disk is touched, so a failed build leaves an existing file
    // alone.
    auto bytes = Build();
    if (!bytes) {
        if (error) *error = bytes.Error;
        return false;
    }
    return FileSystem::WriteAllBytesAtomic(path, bytes.Value, error);
}

}  // namespace engine
