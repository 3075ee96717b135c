#pragma once
// The storage the content layer writes to, per runtime: the preferences store (the bundle index,
// the delivered configuration's version) and the persistent data folder (the bundle cache). Until
// the application installs its own, the preferences live in memory and the folder is
// engine::FileSystem::PersistentDataPath(), so tests and tools never touch the player's files.
#include <filesystem>
#include <functional>

#include "engine/io/IPreferencesStore.h"

namespace AssetBundles {

class ContentServices {
public:
    using PreferencesProvider = std::function<engine::IPreferencesStore&()>;

    static engine::IPreferencesStore& Preferences();
    // The application passes the store it flushes on pause and focus loss.
    static void SetPreferencesProvider(PreferencesProvider provider);

    static std::filesystem::path PersistentDataPath();
    // An empty path returns to engine::FileSystem::PersistentDataPath().
    static void SetPersistentDataPath(std::filesystem::path path);

    struct State;
};

}  // namespace AssetBundles
