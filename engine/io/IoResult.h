#pragma once
// The outcome of reading something from disk or from outside: a value, or why there is none.
#include <string>
#include <utility>

namespace engine {

enum class IoStatus {
    Ok = 0,
    NotFound,    // nothing at that path (often normal: first start)
    TooLarge,    // over the caller's size cap
    Unreadable,  // exists but could not be read (permissions, a folder, a device, I/O error)
    Malformed,   // read, but not what it claims to be
    Refused,     // the request itself is unsafe (a path leaving its folder, a bad name)
};

const char* ToString(IoStatus status);

template <class T>
struct IoResult {
    IoStatus Status = IoStatus::Unreadable;
    T Value{};
    std::string Error;

    bool Ok() const { return Status == IoStatus::Ok; }
    explicit operator bool() const { return Ok(); }

    static IoResult Success(T value) { return IoResult{IoStatus::Ok, std::move(value), {}}; }
    static IoResult Failure(IoStatus status, std::string error) {
        return IoResult{status, T{}, std::move(error)};
    }
};

}  // namespace engine
