#include "engine/backends/ffmpeg/VideoModule.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <dlfcn.h>

#include "engine/backends/ffmpeg/ClipModule.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::atomic<const PdClipModule*> gOverride{nullptr};

struct Tried {
    const PdClipModule* module = nullptr;  // null where the file failed
    std::string why;
    bool told = false;  // the failure is logged once, from a player's thread (never the preloader's)
};

struct Shared {
    std::mutex mutex;
    std::filesystem::path file;  // empty: beside the executable
    std::map<std::filesystem::path, Tried> tried;
};

Shared& S() {
    // Never destroyed: the preloading thread may still hold it while the process exits.
    static Shared* shared = new Shared;
    return *shared;
}

Tried& Load(Shared& shared) {
    const std::filesystem::path path = shared.file.empty() ? ClipModulePath() : shared.file;
    if (auto it = shared.tried.find(path); it != shared.tried.end()) return it->second;
    Tried t;
    t.why = "the game's own location is unknown";
    t.module = path.empty() ? nullptr : LoadClipModule(path, &t.why);
    return shared.tried[path] = std::move(t);
}

}  // namespace

std::filesystem::path ClipModulePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path() / kClipModuleFile;
}

const PdClipModule* LoadClipModule(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> const PdClipModule* {
        if (error) *error = path.string() + ": " + why;
        return nullptr;
    };
    // An absolute path only: a bare name would send dlopen searching the library path.
    if (path.empty() || !path.is_absolute()) return fail("not an absolute path");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("no such module");
    // Local: the module's symbols (FFmpeg's among them) stay out of the game's namespace.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return fail(why ? why : "cannot be loaded");
    }
    auto entry = reinterpret_cast<PdClipModuleEntry>(dlsym(handle, kClipModuleEntry));
    const PdClipModule* module = entry ? entry() : nullptr;
    if (!module || module->version != kClipModuleVersion) {
        dlclose(handle);
        return fail(entry ? "a video module of another version" : "not a video module");
    }
    // Never unloaded: clips may be open until the process ends.
    return module;
}

const PdClipModule* SharedClipModule() {
    if (const PdClipModule* m = gOverride.load()) return m;
    Shared& shared = S();
    std::lock_guard<std::mutex> lock(shared.mutex);
    Tried& t = Load(shared);
    if (!t.module && !t.told) {
        t.told = true;
        Log::Warning("Video: no clips will play (the video module: " + t.why + ")");
    }
    return t.module;
}

void PreloadClipModule() {
    if (gOverride.load()) return;
    std::thread([] {
        Shared& shared = S();
        std::lock_guard<std::mutex> lock(shared.mutex);
        Load(shared);
    }).detach();
}

void UseClipModule(const PdClipModule* module) {
    gOverride.store(module);
}

void UseClipModuleFile(const std::filesystem::path& path) {
    Shared& shared = S();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.file = path;
}

}  // namespace engine
