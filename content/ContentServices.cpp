/*
 * Holds the preferences provider, a fallback store in memory and the data folder as state of the
 * current runtime, so each call looks them up through that runtime.
 */
#include "content/ContentServices.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MemoryPreferencesStore.h"

namespace AssetBundles {

struct ContentServices::State {
    engine::MemoryPreferencesStore memory;
    PreferencesProvider provider;
    std::filesystem::path dataPath;
};

namespace {
ContentServices::State& S() {
    return engine::Runtime::Current().State<ContentServices::State>();
}
}  // namespace

engine::IPreferencesStore& ContentServices::Preferences() {
    // The provider is asked on every call and its result is not kept, so a new provider takes
    // effect at the next call. Values already written to the memory store are not carried over to
    // it.
    State& s = S();
    return s.provider ? s.provider() : s.memory;
}

void ContentServices::SetPreferencesProvider(PreferencesProvider provider) {
    S().provider = std::move(provider);
}

std::filesystem::path ContentServices::PersistentDataPath() {
    State& s = S();
    return s.dataPath.empty() ? engine::FileSystem::PersistentDataPath() : s.dataPath;
}

void ContentServices::SetPersistentDataPath(std::filesystem::path path) {
    S().dataPath = std::move(path);
}

}  // namespace AssetBundles
