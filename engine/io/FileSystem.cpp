/*
 * Resolves the game's data and config folders, and reads, replaces, renames and deletes files
 * through POSIX calls and std::filesystem. Text reads and writes go through the byte versions, so
 * the size cap, the temporary file and the write observer apply to them too. Two function-local
 * statics hold state for the whole process: the data path override and the write observer.
 */
#include "engine/io/FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

// There is no default case, so compilers can warn about a status that is missing here; such a
// value would come out as "unknown".
const char* ToString(IoStatus status) {
    switch (status) {
        case IoStatus::Ok:
            return "ok";
        case IoStatus::NotFound:
            return "not found";
        case IoStatus::TooLarge:
            return "too large";
        case IoStatus::Unreadable:
            return "unreadable";
        case IoStatus::Malformed:
            return "malformed";
        case IoStatus::Refused:
            return "refused";
    }
    return "unknown";
}

namespace {

// A function-local static is built on first use, so the override can be set before this file's own
// globals would be ready. Empty means no override.
fs::path& DataPathOverride() {
    static fs::path path;
    return path;
}

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// XDG variables count only when they hold an absolute path.
std::optional<fs::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Tries $HOME, then the home folder in the user database, then the working directory, and "." if
// even that cannot be read.
fs::path HomePath() {
    if (auto home = AbsoluteFromEnv("HOME")) return *home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    // No home at all (a bare container): keep the data next to where we run rather than nowhere.
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path(".") : cwd;
}

// A bare "save.json" has an empty parent, which open() would reject; "." names the same folder.
fs::path FolderOf(const fs::path& path) {
    fs::path dir = path.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// write() may take only part of the data: if 4096 of 10000 bytes go out, the loop goes on with the
// other 5904. The error is handed back in err because later calls can overwrite errno.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& dir) {
    // Makes the rename itself durable. Some file systems cannot sync a folder; the file is already
    // in place by then, so this is best effort.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Sixteen characters with a resolution of one second, so two calls can give the same stamp;
// MoveAside adds a number when that leads to a name clash.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

fs::path FileSystem::PersistentDataPath() {
    // The override is used as given, without the "pitchdash" folder. Nothing here creates the
    // folder.
    if (!DataPathOverride().empty()) return DataPathOverride();
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME")) return *xdg / "pitchdash";
    return HomePath() / ".local" / "share" / "pitchdash";
}

void FileSystem::SetPersistentDataPath(fs::path path) {
    DataPathOverride() = std::move(path);
}

// The data path override has no effect on this folder.
fs::path FileSystem::ConfigPath() {
    if (auto xdg = AbsoluteFromEnv("XDG_CONFIG_HOME")) return *xdg / "pitchdash";
    return HomePath() / ".config" / "pitchdash";
}

bool FileSystem::CreateDirectory(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Looks at the outcome because create_directories also returns false when the folder already
    // existed.
    if (fs::is_directory(path)) return true;
    SetError(error, "cannot create folder " + Quote(path) + ": " +
                        (ec ? ec.message() : std::string("a file of that name is in the way")));
    return false;
}

bool FileSystem::Exists(const fs::path& path) {
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

IoResult<std::vector<std::uint8_t>> FileSystem::ReadAllBytes(const fs::path& path, std::size_t maxBytes) {
    using Result = IoResult<std::vector<std::uint8_t>>;
    // Non-blocking so that a pipe put in place of the file cannot hang us before the type check.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR means a parent in the path is a file, so nothing can exist there either.
        if (err == ENOENT || err == ENOTDIR)
            return Result::Failure(IoStatus::NotFound, "no file " + Quote(path));
        return Result::Failure(IoStatus::Unreadable, "cannot open " + Quote(path) + ": " + ErrnoText(err));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    // Inspects the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &st) != 0) {
        return Result::Failure(IoStatus::Unreadable,
                               "cannot inspect " + Quote(path) + ": " + ErrnoText(errno));
    }
    if (S_ISDIR(st.st_mode)) return Result::Failure(IoStatus::Unreadable, Quote(path) + " is a folder");
    if (!S_ISREG(st.st_mode))
        return Result::Failure(IoStatus::Unreadable, Quote(path) + " is not a regular file");
    auto tooLarge = [&] {
        return Result::Failure(IoStatus::TooLarge, Quote(path) + " is larger than the limit of " +
                                                       std::to_string(maxBytes) + " bytes");
    };
    // Refuses before the buffer is allocated, so a huge file costs no memory.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One byte over the cap is enough to tell a file that just fits from one that is too big. With
    // a cap of 10, a 10-byte file fills the buffer, which grows to 11, and the next read returns
    // 0; if an 11th byte arrives, the file is too large. The SIZE_MAX case avoids wrapping to 0.
    const std::size_t readLimit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    // Read to the end, not to the size seen at open: the file may have grown meanwhile.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) return tooLarge();
            bytes.resize(std::min(readLimit, std::max<std::size_t>(bytes.size() * 2, 4096)));
            // Reached only at the SIZE_MAX cap, where the buffer has no room left to grow.
            if (got == bytes.size()) return tooLarge();
        }
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Result::Failure(IoStatus::Unreadable,
                                   "cannot read " + Quote(path) + ": " + ErrnoText(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return tooLarge();
    bytes.resize(got);
    return Result::Success(std::move(bytes));
}

IoResult<std::string> FileSystem::ReadAllText(const fs::path& path, std::size_t maxBytes) {
    auto bytes = ReadAllBytes(path, maxBytes);
    if (!bytes) return IoResult<std::string>::Failure(bytes.Status, std::move(bytes.Error));
    return IoResult<std::string>::Success(std::string(bytes.Value.begin(), bytes.Value.end()));
}

namespace {
std::function<void(const fs::path&)>& WriteObserver() {
    static std::function<void(const fs::path&)> observer;
    return observer;
}
}  // namespace

// Every failure before the rename leaves the target untouched, since only the temporary file has
// been written.
bool FileSystem::WriteAllBytesAtomic(const fs::path& path, std::span<const std::uint8_t> bytes,
                                     std::string* error) {
    // A path ending in a slash names a folder, not a file to replace.
    if (!path.has_filename()) {
        SetError(error, "cannot write " + Quote(path) + ": no file name");
        return false;
    }
    const fs::path dir = FolderOf(path);
    static std::atomic<unsigned> counter{0};

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file shares the target's folder because rename() cannot cross file
        // systems. The process id and the counter keep writers apart: process 4242 writing
        // "save.json" may get ".save.json.tmp-4242-0".
        temp = dir / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // O_EXCL refuses a name already taken, perhaps a leftover from an earlier run, and the
        // next counter value is tried. Other errors would only repeat, so they end the loop.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        SetError(error, "cannot write " + Quote(path) + ": cannot create a temporary file in " + Quote(dir) +
                            ": " + ErrnoText(errno));
        return false;
    }

    int err = 0;
    // Names the first step that failed; once it is set, the rename is skipped and err keeps that
    // step's error.
    const char* step = nullptr;
    if (!WriteAll(fd, bytes.data(), bytes.size(), err)) {
        // The data must reach the disk before the rename, or a crash could leave the new name on
        // an incomplete file.
        step = "write";
    } else if (::fsync(fd) != 0) {
        err = errno;
        step = "sync";
    }
    // The descriptor is closed even after a failed write, but then the earlier error is the one
    // reported.
    if (::close(fd) != 0 && !step) {
        err = errno;
        step = "close";
    }
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        step = "replace";
    }
    if (step) {
        ::unlink(temp.c_str());
        SetError(error, "cannot write " + Quote(path) + " (" + step + "): " + ErrnoText(err));
        return false;
    }
    SyncFolder(dir);
    // Runs before the call returns, and only after a successful replacement.
    if (WriteObserver()) WriteObserver()(path);
    return true;
}

void FileSystem::SetWriteObserver(std::function<void(const fs::path&)> observer) {
    WriteObserver() = std::move(observer);
}

bool FileSystem::WriteAllTextAtomic(const fs::path& path, std::string_view text, std::string* error) {
    return WriteAllBytesAtomic(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        error);
}

// The reason becomes part of the file name, so characters outside letters, digits, "-" and "_"
// turn into "_": "bad json" becomes "bad_json". An empty reason becomes "aside".
std::optional<fs::path> FileSystem::MoveAside(const fs::path& path, std::string_view reason,
                                              std::string* error) {
    std::string tag;
    for (char c : reason) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_';
        tag += keep ? c : '_';
    }
    if (tag.empty()) tag = "aside";
    const std::string base = path.filename().string() + "." + tag + "-" + UtcStamp();
    const fs::path dir = FolderOf(path);

    for (int n = 0; n < 1000; ++n) {
        // The first try has no number; after a clash come "-1", "-2" and so on up to "-999".
        fs::path candidate = dir / (n == 0 ? base : base + "-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0)
            return candidate;
        int err = errno;
        if (err == EEXIST) continue;
        if (err == EINVAL || err == ENOSYS) {
            // The file system cannot rename without replacing: check first, then rename.
            std::error_code ec;
            // symlink_status does not follow links, so a dangling link also counts as a taken
            // name.
            if (fs::exists(fs::symlink_status(candidate, ec))) continue;
            if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
            err = errno;
        }
        SetError(error, "cannot move " + Quote(path) + " aside: " + ErrnoText(err));
        return std::nullopt;
    }
    SetError(error, "cannot move " + Quote(path) + " aside: too many earlier copies");
    return std::nullopt;
}

bool FileSystem::DeleteFile(const fs::path& path, std::string* error) {
    std::error_code ec;
    fs::remove(path, ec);
    // A file that was already gone sets no error, so deleting it counts as success.
    if (!ec) return true;
    SetError(error, "cannot delete " + Quote(path) + ": " + ec.message());
    return false;
}

// The length limit counts bytes, not characters. Both slash kinds are refused, so the name cannot
// lead into another folder.
bool FileSystem::IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > MaxPlainFileNameLength) return false;
    if (name.front() == '.') return false;  // also "." and ".."
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast lets UTF-8 names through.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

}  // namespace engine
