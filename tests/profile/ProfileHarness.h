/*
 * Redirects persistent data to a temporary folder and assembles the boot object that profile tests
 * work on. The data path, the preferences store and the current runtime are shared state, so a
 * test makes DataDir first and keeps it alive longer than Boot. Boot then either starts the
 * profile itself or leaves that to the test.
 */
#pragma once
// A temporary data folder and the boot objects the profile needs, brought up the way the boot
// does: phase one, phase two, the failed login that makes the profile ready.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MemoryPreferencesStore.h"
#include "profile/AchievementReporter.h"
#include "profile/PlayerProfile.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"
#include "services/Prefs.h"
#include "services/SettingsManager.h"
#include "tests/support/TempDir.h"

namespace profiletest {

class DataDir {
public:
    DataDir() : _dir("pd-profile"), _path(_dir.Path()) { engine::FileSystem::SetPersistentDataPath(_path); }
    // This body runs before the members are destroyed, so the engine lets go of the path before
    // the TempDir goes away.
    ~DataDir() { engine::FileSystem::SetPersistentDataPath({}); }
    // A copy would clear the shared path on destruction while the other object was still in use.
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path ProfileFile() const { return _path / "Persistence" / "LocalData.dat"; }
    // Names in the profile folder, sorted.
    std::vector<std::string> PersistenceNames() const {
        std::vector<std::string> names;
        // With an error code, a folder that does not exist gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(_path / "Persistence", ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    // Must stay declared before _path, which is initialised from it; members are initialised in
    // declaration order.
    testsupport::TempDir _dir;
    std::filesystem::path _path;
};

// Creates the parent folders first because opening an ofstream does not. An existing file is
// replaced whole.
inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The services of the boot object, in the current runtime.
struct Boot {
    // The raw pointers here are not owned: Boot has no destructor and deletes none of them.
    engine::GameObject* object = nullptr;
    Integration::SparkSync::GameSparksSync* sync = nullptr;
    PlayerControl::PlayerProfile* profile = nullptr;
    PlayerControl::Achievements::AchievementReporter* reporter = nullptr;
    std::shared_ptr<engine::MemoryPreferencesStore> prefs =
        std::make_shared<engine::MemoryPreferencesStore>();

    // Creates the components; `start` also runs both phases and makes the profile ready.
    explicit Boot(bool start = true) {
        // Installed before any component exists, so one that uses preferences while being added
        // already gets the in-memory store.
        Integration::Prefs::Use(prefs);
        object = engine::GameObject::Create("Boot");
        object->AddComponent<RuntimeSettings::SettingsManager>();
        sync = object->AddComponent<Integration::SparkSync::GameSparksSync>();
        object->AddComponent<Integration::NativeLogin>();
        profile = object->AddComponent<PlayerControl::PlayerProfile>();
        reporter = object->AddComponent<PlayerControl::Achievements::AchievementReporter>();
        reporter->Init();
        if (start) Start();
    }
    // Kept apart from the constructor so that a test can pass false, arrange its state, and then
    // call this or run the phases by itself.
    void Start() {
        PlayerControl::PlayerProfile::InitPhaseOne();
        PlayerControl::PlayerProfile::InitPhaseTwo();
        Integration::NativeLogin::LoginFailed().Fire("No internet");
    }
    void Frame() { engine::Runtime::Current().Tick(1.0f / 60.0f); }
    PlayerControl::PlayerProfileData& Data() { return profile->Profile(); }
};

}  // namespace profiletest
