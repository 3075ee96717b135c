#pragma once
// The profile file on disk. A save replaces the file atomically (temporary file, flush, rename), so
// a crash or a full disk leaves either the old file or the new one. A file that cannot be read is
// moved aside with a warning, never written over.
#include <filesystem>
#include <optional>
#include <string>

#include "profile/ProfileFile.h"

namespace PlayerControl::ProfileStorage {

struct LoadResult {
    std::optional<ProfileFile::StoredProfile> Profile;
    bool Missing = false;                            // no file: a first start
    std::optional<std::filesystem::path> KeptAside;  // where an unreadable file went
    bool MoveAsideFailed = false;                    // unreadable and still in place
    std::string Error;                               // why it could not be read
};

LoadResult Load(const std::filesystem::path& file);
// Creates the folder when missing. False, with the reason, when the file still holds what it held.
bool Save(const std::filesystem::path& file, const ProfileFile::StoredProfile& profile, std::string& error);

}  // namespace PlayerControl::ProfileStorage
