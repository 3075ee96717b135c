/*
 * Finds libcurl at run time and fills a table of its functions. Curl() runs Load once and keeps
 * the answer; Load opens the shared object, looks up each entry through Take and initialises the
 * library before handing the table out. A failure at any of these steps is logged and gives null,
 * and that null is kept too, so later calls do not try again.
 */
#include "engine/backends/curl/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The system's libcurl by its soname, found as the dynamic linker would have found it at start.
constexpr const char* kLibrary = "libcurl.so.4";

// F is deduced from the variable being filled, whose type comes from curl's own declaration, so
// the cast needs no signature written by hand.
template <typename F>
bool Take(void* handle, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) missing = name;
    return out != nullptr;
}

const CurlLibrary* Load() {
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        Log::Error(std::string("Web: no downloads (") + kLibrary + " cannot be loaded: " + (why ? why : "?") +
                   ")");
        return nullptr;
    }
    static CurlLibrary c{};
    std::string missing;
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first symbol not found, so `missing` names that one. curl_global_init
    // goes into a local because only Load needs it.
    const bool all = Take(handle, "curl_global_init", globalInit, missing) &&
                     Take(handle, "curl_easy_init", c.easy_init, missing) &&
                     Take(handle, "curl_easy_setopt", c.easy_setopt, missing) &&
                     Take(handle, "curl_easy_getinfo", c.easy_getinfo, missing) &&
                     Take(handle, "curl_easy_cleanup", c.easy_cleanup, missing) &&
                     Take(handle, "curl_easy_strerror", c.easy_strerror, missing) &&
                     Take(handle, "curl_multi_init", c.multi_init, missing) &&
                     Take(handle, "curl_multi_cleanup", c.multi_cleanup, missing) &&
                     Take(handle, "curl_multi_add_handle", c.multi_add_handle, missing) &&
                     Take(handle, "curl_multi_remove_handle", c.multi_remove_handle, missing) &&
                     Take(handle, "curl_multi_perform", c.multi_perform, missing) &&
                     Take(handle, "curl_multi_info_read", c.multi_info_read, missing) &&
                     Take(handle, "curl_url", c.url, missing) &&
                     Take(handle, "curl_url_set", c.url_set, missing) &&
                     Take(handle, "curl_url_get", c.url_get, missing) &&
                     Take(handle, "curl_url_cleanup", c.url_cleanup, missing) &&
                     Take(handle, "curl_free", c.free, missing);
    if (!all) {
        Log::Error(std::string("Web: no downloads (") + kLibrary + " lacks " + missing + ")");
        dlclose(handle);
        return nullptr;
    }
    // The global setup has to come before any handle is made, so the table is not returned until
    // it succeeds.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("Web: no downloads (libcurl cannot be initialised)");
        return nullptr;
    }
    // Never unloaded: transfers may be open until the process ends.
    return &c;
}

}  // namespace

const CurlLibrary* Curl() {
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait for Load to finish.
    static const CurlLibrary* const library = Load();
    return library;
}

}  // namespace engine
