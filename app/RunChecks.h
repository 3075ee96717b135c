#pragma once
// What every kind of run checks before and after it plays: a profile of its own when it is not the
// player's game, paths it will write, the built-in sounds, and the start-up figures.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The seed of a run without --seed, the same headless, in the window and in a screenshot.
constexpr unsigned long long kDefaultSeed = 1;

// A folder made for one run and removed with it: screenshots and headless runs keep their profile
// there unless --data-dir is given, so they never touch the player's.
class ThrowAwayDataDir {
public:
    ThrowAwayDataDir();
    ~ThrowAwayDataDir();
    ThrowAwayDataDir(const ThrowAwayDataDir&) = delete;
    ThrowAwayDataDir& operator=(const ThrowAwayDataDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Empty when `file` can be written (a new file is not left behind), else why not.
std::string CannotWriteFile(const std::filesystem::path& file);
// Empty when files can be made in `dir` (made if missing), else why not.
std::string CannotWriteInto(const std::filesystem::path& dir);

// Sound files the registered sound groups name but that are not there. With PD_STRICT_ASSETS=1 in
// the environment (the tests set it) a missing built-in resource is an error that fails the run;
// otherwise it is one warning line. True when the run may go on.
bool CheckBuiltInSounds();
bool StrictAssets();

// Milliseconds since the launch time a caller put in PD_LAUNCH_TIME_NS (nanoseconds since the
// epoch, e.g. `PD_LAUNCH_TIME_NS=$(date +%s%N) pitchdash ...`); negative when it is not set.
double MillisecondsSinceLaunch();

}  // namespace app
