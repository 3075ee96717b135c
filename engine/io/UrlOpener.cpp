/*
 * Checks that a link is a web address and passes it to the opener installed in the current
 * Runtime. Url::Open is the gate: IsWebAddress runs first, then the opener is looked up, and each
 * failure is logged and returned as false. SpawnUrlOpener starts one process per address and keeps
 * its pid until Reap collects it.
 */
#include "engine/io/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

extern char** environ;

namespace engine {

struct Url::State {
    std::shared_ptr<IUrlOpener> opener;
};

namespace {
Url::State& S() {
    return Runtime::Current().State<Url::State>();
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool Url::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (char c : url) {
        // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed, and
        // would be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    // A host must follow the scheme.
    if (rest >= url.size()) return false;
    const char first = url[rest];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool Url::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Not opening a link that is not a web address (http or https only)");
        return false;
    }
    IUrlOpener* opener = S().opener.get();
    if (!opener) {
        Log::Warning("No browser to open " + std::string(url) + " on this platform");
        return false;
    }
    if (!opener->Open(std::string(url))) {
        Log::Warning("The browser did not open " + std::string(url));
        return false;
    }
    return true;
}

void Url::SetOpener(std::shared_ptr<IUrlOpener> opener) {
    S().opener = std::move(opener);
}

IUrlOpener* Url::Opener() {
    return S().opener.get();
}

SpawnUrlOpener::~SpawnUrlOpener() {
    // Does not wait, so a child that is still running cannot hold up the shutdown.
    Reap(false);
}

void SpawnUrlOpener::Reap(bool wait) {
    for (size_t i = 0; i < _children.size();) {
        int status = 0;
        const pid_t r = waitpid(_children[i], &status, wait ? 0 : WNOHANG);
        // With WNOHANG, 0 means the child is still running. A pid or an error both drop the entry,
        // and i stays put because the next child slides into its place.
        if (r == 0) {
            ++i;
            continue;
        }
        _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool SpawnUrlOpener::Open(const std::string& url) {
    Reap(false);
    // The address is one argument of its own: nothing in it is read by a shell.
    std::string program = _program;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. Success means that the process was started,
    // not that a page was shown.
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::Warning("Cannot start " + program + ": " + std::strerror(err));
        return false;
    }
    _children.push_back(pid);
    return true;
}

}  // namespace engine
