#pragma once
// Lasting files in a browser page. The page mounts the data folders on IndexedDB and loads them
// before main runs (web/pre.js); here, every file an atomic write has replaced is copied to
// IndexedDB right after (writes of one frame go in one copy). A copy that fails is logged as an
// error and kept as the storage's problem until a later copy succeeds.
#include <string>

namespace engine {

class BrowserStorage {
public:
    static void Use();
    // Why the last copy to IndexedDB failed; empty while copies succeed.
    static const std::string& Problem();
    // Copies made and failed since the page loaded.
    static int Flushes();
    static int Failures();
};

}  // namespace engine
