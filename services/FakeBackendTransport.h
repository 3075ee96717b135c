#pragma once
// A transport for tests and tools: records every batch it is handed and answers only when told to.
#include <string>
#include <string_view>
#include <vector>

#include "services/IBackendTransport.h"
#include "services/SyncEntryBuffer.h"

namespace Integration::SparkSync {

class FakeBackendTransport final : public IBackendTransport {
public:
    void Send(const BackendRequest& request) override { _sent.push_back(request); }

    const std::vector<BackendRequest>& Sent() const { return _sent; }
    void Clear() { _sent.clear(); }

    // Answers request `index` with a response body; false when the buffer refused it.
    bool Succeed(size_t index, std::string_view responseBody) {
        const BackendRequest& r = _sent.at(index);
        return r.Buffer->CompleteRequest(r.Generation, responseBody);
    }
    bool Succeed(size_t index) { return Succeed(index, "{\"Data\":[]}"); }
    void Fail(size_t index) {
        const BackendRequest& r = _sent.at(index);
        r.Buffer->FailRequest(r.Generation);
    }

private:
    std::vector<BackendRequest> _sent;
};

}  // namespace Integration::SparkSync
