/*
 * Reads the profile into a LoadResult and writes it back as one whole file. Load yields a profile,
 * a missing mark or a reason; with a reason, the file has been moved aside or the failed move is
 * flagged. No state is kept between calls, so the caller carries the load result into its decision
 * to save.
 */
#include "profile/ProfileStorage.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace PlayerControl::ProfileStorage {

namespace {

// A save killed half way leaves its temporary file; the next start clears such leftovers.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    // For a file named profile.dat the prefix is ".profile.dat.tmp-", so the profile itself never
    // matches.
    const std::string prefix = "." + file.filename().string() + ".tmp-";
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty loop.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && entry.is_regular_file(ec)) std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace

LoadResult Load(const std::filesystem::path& file) {
    RemoveStaleTemporaries(file);
    LoadResult result;
    auto read = engine::FileSystem::ReadAllBytes(file, ProfileFile::MaxFileBytes);
    if (read.Status == engine::IoStatus::NotFound) {
        result.Missing = true;
        return result;
    }
    if (read.Ok()) {
        result.Profile = ProfileFile::Decode(read.Value, result.Error);
        // A failed decode leaves its reason in Error and falls through to the move below.
        if (result.Profile) return result;
    } else {
        result.Error = std::string(engine::ToString(read.Status)) + ": " + read.Error;
    }
    std::string moveError;
    result.KeptAside = engine::FileSystem::MoveAside(file, "corrupt", &moveError);
    if (result.KeptAside) {
        engine::Log::Warning("PlayerProfile: " + file.string() + " could not be read (" + result.Error +
                             "); it is kept as " + result.KeptAside->string() + " and a new profile is used");
    } else {
        // Save does not check this flag, so the caller must hold back saving, or the unreadable
        // file would be replaced.
        result.MoveAsideFailed = true;
        engine::Log::Error("PlayerProfile: " + file.string() + " could not be read (" + result.Error +
                           ") nor moved aside (" + moveError +
                           "); a new profile is used and will not be saved");
    }
    return result;
}

bool Save(const std::filesystem::path& file, const ProfileFile::StoredProfile& profile, std::string& error) {
    std::vector<uint8_t> bytes;
    // Encoding comes first, so content the format cannot hold fails before the disk is touched.
    if (!ProfileFile::Encode(profile, bytes, error)) return false;
    if (!engine::FileSystem::CreateDirectory(file.parent_path(), &error)) return false;
    return engine::FileSystem::WriteAllBytesAtomic(file, bytes, &error);
}

}  // namespace PlayerControl::ProfileStorage
