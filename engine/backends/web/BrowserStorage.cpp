/*
 * Asks the page to copy written files to lasting storage and keeps the outcome. Use registers a
 * write observer that calls the page's pdFlush; the page answers later through pd_storage_flushed,
 * which updates the counters and the problem text.
 */
#include "engine/backends/web/BrowserStorage.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace engine {
namespace {
std::string g_problem;
int g_flushes = 0;
int g_failures = 0;
}  // namespace

void BrowserStorage::Use() {
    // The path is not used: the page is merely told that something changed.
    FileSystem::SetWriteObserver([](const std::filesystem::path&) {
        EM_ASM({
            if (Module.pdFlush) Module.pdFlush();
        });
    });
}

const std::string& BrowserStorage::Problem() {
    return g_problem;
}

int BrowserStorage::Flushes() {
    return g_flushes;
}

int BrowserStorage::Failures() {
    return g_failures;
}

}  // namespace engine

// The page's answer once a copy to IndexedDB has finished: ok, or why not.
extern "C" EMSCRIPTEN_KEEPALIVE void pd_storage_flushed(int ok, const char* why) {
    using engine::g_problem;
    // Counted for either outcome, so Flushes includes the failures.
    ++engine::g_flushes;
    if (ok) {
        g_problem.clear();
        return;
    }
    ++engine::g_failures;
    g_problem =
        std::string("the browser's storage refused the save: ") + (why && *why ? why : "unknown error");
    engine::Log::Error("Storage: " + g_problem);
}
