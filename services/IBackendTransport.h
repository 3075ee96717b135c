#pragma once
// What carries a prepared sync request to the game backend. The game has no backend connection:
// the default transport keeps every request in flight for good. A transport that fits sends the
// body as the buffer's event with the body in the attribute "data", and answers later, on the main
// thread, through the buffer's CompleteRequest or FailRequest with the request's generation (a
// buffer cleared in the meantime ignores the answer).
#include <cstddef>
#include <cstdint>
#include <string>

namespace Integration::SparkSync {

class SyncEntryBuffer;

struct BackendRequest {
    SyncEntryBuffer* Buffer = nullptr;  // valid while the synchronizer lives
    std::string EventName;              // "sync_data_bool", "sync_data_long", "sync_data_string"
    std::string Attribute;              // "data"
    std::string Body;                   // the request record as JSON text
    size_t EntryCount = 0;
    uint64_t Generation = 0;
};

class IBackendTransport {
public:
    virtual ~IBackendTransport() = default;
    virtual void Send(const BackendRequest& request) = 0;
};

// No backend: the request is never answered.
class NullBackendTransport final : public IBackendTransport {
public:
    void Send(const BackendRequest&) override {}
};

}  // namespace Integration::SparkSync
