#pragma once
// No network: every request fails with a network error, delivered in the next Poll.
#include "engine/io/FakeWebRequests.h"

namespace engine {

class NullWebRequests : public IWebRequests {
public:
    NullWebRequests() { _requests.SetUnansweredError("no network in this build"); }

    WebRequestId Get(std::string_view url, const WebRequestOptions& options, Callback onDone) override {
        return _requests.Get(url, options, std::move(onDone));
    }
    void Abort(WebRequestId id) override { _requests.Abort(id); }
    void Poll() override { _requests.Poll(); }
    std::size_t PendingCount() const override { return _requests.PendingCount(); }

private:
    FakeWebRequests _requests;  // one with no answers
};

}  // namespace engine
