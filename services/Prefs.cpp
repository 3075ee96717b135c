/*
 * Holds one preferences store per runtime, in memory until another is installed.
 */
#include "services/Prefs.h"

#include "engine/core/Runtime.h"
#include "engine/io/MemoryPreferencesStore.h"

namespace Integration {

struct Prefs::State {
    std::shared_ptr<engine::IPreferencesStore> store = std::make_shared<engine::MemoryPreferencesStore>();
};

engine::IPreferencesStore& Prefs::Store() {
    return *engine::Runtime::Current().State<State>().store;
}

void Prefs::Use(std::shared_ptr<engine::IPreferencesStore> store) {
    auto& s = engine::Runtime::Current().State<State>();
    // Null installs a new memory store, so Store can dereference without a check. A reference
    // taken from Store earlier may dangle after this.
    s.store = store ? std::move(store) : std::make_shared<engine::MemoryPreferencesStore>();
}

}  // namespace Integration
