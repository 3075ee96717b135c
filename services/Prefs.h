#pragma once
// The key-value preferences store of the current runtime. Until the application installs the
// file-backed store, values live in memory only, so tests and tools never touch the player's files.
#include <memory>

#include "engine/io/IPreferencesStore.h"

namespace Integration {

class Prefs {
public:
    static engine::IPreferencesStore& Store();
    static void Use(std::shared_ptr<engine::IPreferencesStore> store);

    struct State;
};

}  // namespace Integration
