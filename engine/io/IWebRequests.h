#pragma once
// Web requests: fetch bytes from an http or https address, with a timeout and a size cap. Nothing
// blocks: a request finishes later and its callback runs inside Poll, on the main thread, once a
// frame. The real backend lives in engine/backends; NullWebRequests and FakeWebRequests are here.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WebRequestOptions {
    float TimeoutSeconds = 30.0f;
    std::size_t MaxBytes = 16u << 20;
};

struct WebResponse {
    enum class Status {
        Undefined = 0,
        Ok,             // a 2xx answer with its body
        NetworkError,   // no connection, DNS, refused, reset, bad address
        ProtocolError,  // the server answered with a non-2xx status (HttpStatus)
        Timeout,
        TooLarge,  // the body passed MaxBytes; no bytes are delivered
    };
    Status Result = Status::Undefined;
    int HttpStatus = 0;
    std::vector<std::uint8_t> Bytes;
    std::string Error;

    bool Ok() const { return Result == Status::Ok; }
    std::string Text() const { return std::string(Bytes.begin(), Bytes.end()); }
};

using WebRequestId = std::uint64_t;

class IWebRequests {
public:
    using Callback = std::function<void(const WebResponse&)>;

    virtual ~IWebRequests() = default;
    // Starts a GET; the callback runs once, in a later Poll. Returns an id for Abort (never 0).
    virtual WebRequestId Get(std::string_view url, const WebRequestOptions& options, Callback onDone) = 0;
    // Stops a request; its callback never runs. Unknown or finished ids are ignored.
    virtual void Abort(WebRequestId id) = 0;
    // Advances transfers and runs the callbacks of the finished ones. Callbacks may start or abort
    // requests; a request started by a callback finishes in a later Poll.
    virtual void Poll() = 0;
    virtual std::size_t PendingCount() const = 0;
};

// Only http:// and https:// addresses are fetched (no file://, no other schemes).
bool IsWebUrl(std::string_view url);

}  // namespace engine
