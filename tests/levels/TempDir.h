/*
 * Creates a uniquely named folder under the system's temporary directory on construction and
 * deletes it with its contents on destruction, so files of one test cannot meet those of another.
 */
#pragma once
// A folder of its own for one test, removed with it.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace levelstest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pd-levels-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        // mkdtemp replaces the X's in place, so it needs a writable buffer with a closing null. If
        // it fails, the path stays empty and the destructor removes nothing.
        buf.push_back('\0');
        if (const char* made = mkdtemp(buf.data())) _path = made;
    }
    ~TempDir() {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of a destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace levelstest
