/*
 * Checks a run's folders, files, sounds and start-up time with plain calls that report back
 * instead of throwing. The file and folder checks return the reason for a failure as text, with an
 * empty string meaning success, and the folder check works by trying a probe file through the file
 * check. The only state kept is the temporary folder's path, which its object owns until
 * destruction.
 */
#include "app/RunChecks.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"

namespace app {

namespace fs = std::filesystem;

ThrowAwayDataDir::ThrowAwayDataDir() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "pitchdash-run-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy. If it
    // fails, _path stays empty and the destructor removes nothing.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (const char* made = mkdtemp(buf.data())) _path = made;
}

ThrowAwayDataDir::~ThrowAwayDataDir() {
    std::error_code ec;
    if (!_path.empty()) fs::remove_all(_path, ec);
}

std::string CannotWriteFile(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return file.string() + " is a folder";
    // Must be asked before the open, since "ab" creates a missing file; append mode leaves
    // existing content intact.
    const bool existed = fs::exists(file, ec);
    FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) return std::strerror(errno);
    std::fclose(f);
    if (!existed) fs::remove(file, ec);
    return {};
}

std::string CannotWriteInto(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make " + dir.string() + ": " + ec.message();
    if (std::string why = CannotWriteFile(dir / ".pitchdash-write-check"); !why.empty())
        return "cannot write in " + dir.string() + ": " + why;
    return {};
}

bool StrictAssets() {
    const char* v = std::getenv("PD_STRICT_ASSETS");
    // Unset, empty and "0" mean off; any other value, even "false", means on.
    return v && *v && std::string(v) != "0";
}

bool CheckBuiltInSounds() {
    std::vector<std::string> missing = engine::AudioManager::MissingClips();
    if (missing.empty()) return true;
    std::string list;
    for (const std::string& m : missing)
        list += (list.empty() ? "" : ", ") + m;
    if (StrictAssets()) {
        std::fprintf(stderr, "pitchdash: error: built-in sounds missing: %s\n", list.c_str());
        return false;
    }
    engine::Log::Warning("Built-in sounds missing (the game plays without them): " + list);
    return true;
}

double MillisecondsSinceLaunch() {
    const char* v = std::getenv("PD_LAUNCH_TIME_NS");
    if (!v || !*v) return -1.0;
    const long long launch = std::atoll(v);
    // The wall clock is used because the launch time counts from the epoch; a launch 250,000,000
    // ns ago gives 250.0.
    const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    return static_cast<double>(now - launch) / 1e6;
}

}  // namespace app
