/*
 * Turns a stored profile into readable JSON without creating the game's live record. The path goes
 * through a size-limited read, then ProfileFile::Decode, and the decoded fields and keys are
 * copied into a JSON document. Each failing stage returns at once with its own text, so JSON comes
 * back only with code 0.
 */
#include "profile/PrintProfile.h"

#include <nlohmann/json.hpp>

#include "engine/io/FileSystem.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileFile.h"

namespace PlayerControl {

std::filesystem::path ProfileFilePath(const std::filesystem::path& dataDir) {
    return dataDir / PlayerProfile::DirName / PlayerProfile::FileName;
}

std::pair<int, std::string> PrintProfileJson(const std::filesystem::path& path) {
    auto read = engine::FileSystem::ReadAllBytes(path, ProfileFile::MaxFileBytes);
    // A missing file is tested before the general failure, because it gets code 1 and not 3.
    if (read.Status == engine::IoStatus::NotFound)
        return {1, "There is no profile at " + path.string() + " (the game has not saved one yet).\n"};
    if (!read.Ok())
        return {3, "The profile at " + path.string() + " cannot be read (" + engine::ToString(read.Status) +
                       ": " + read.Error + ").\n"};
    std::string error;
    std::optional<ProfileFile::StoredProfile> stored = ProfileFile::Decode(read.Value, error);
    if (!stored)
        return {3, "The profile at " + path.string() + " is damaged and cannot be read: " + error + "\n"};

    using Json = nlohmann::ordered_json;
    // The ordered JSON type prints members in the order they are assigned, so moving these lines
    // changes the output.
    Json out;
    out["file"] = path.string();
    out["vibrationEnabled"] = stored->vibrationEnabled;
    out["levelCurrent"] = stored->levelCurrent;
    out["levelCoun"] = stored->levelCoun;
    out["LastMaxLevel"] = stored->LastMaxLevel;
    Json keys = Json::array();
    // A profile without a table prints like one with an empty table: keyCount 0 and an empty
    // array.
    if (stored->syncProps) {
        for (const ProfileFile::StoredProperty& p : *stored->syncProps) {
            Json k;
            k["key"] = p.Key;
            k["type"] = Synchronization::ToString(p.Type);
            k["serverOnly"] = p.ServerOnly;
            switch (p.Type) {
                case Synchronization::PropertyType::Bool:
                    k["value"] = p.BoolValue;
                    break;
                case Synchronization::PropertyType::Long:
                    k["value"] = p.LongValue;
                    break;
                case Synchronization::PropertyType::String:
                    // An absent string prints as null, which keeps it apart from an empty one.
                    k["value"] = p.StringValue ? Json(*p.StringValue) : Json(nullptr);
                    k["overrideValue"] = p.OverrideValue;
                    break;
            }
            keys.push_back(std::move(k));
        }
    }
    // The count has to be taken before the array is moved away on the next statement.
    out["keyCount"] = keys.size();
    out["keys"] = std::move(keys);
    // Stored strings may hold invalid UTF-8. The replace handler substitutes such bytes, where the
    // default handler would throw.
    return {0, out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"};
}

}  // namespace PlayerControl
