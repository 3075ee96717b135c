#include "engine/backends/ffmpeg/VideoModule.h"

#include <atomic>
#include <mutex>
#include <system_error>

#include <dlfcn.h>

#include "engine/backends/ffmpeg/ClipModule.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::atomic<const PdClipModule*> gOverride{nullptr};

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
    static std::once_flag once;
    static const PdClipModule* loaded = nullptr;
    std::call_once(once, [] {
        std::string why = "the game's own location is unknown";
        const std::filesystem::path path = ClipModulePath();
        if (!path.empty()) loaded = LoadClipModule(path, &why);
        if (loaded)
            Log::Info("Video: clips decode through " + path.string());
        else
            Log::Warning("Video: no clips will play (the video module: " + why + ")");
    });
    return loaded;
}

void UseClipModule(const PdClipModule* module) {
    gOverride.store(module);
}

}  // namespace engine
