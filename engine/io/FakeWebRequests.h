#pragma once
// Scripted web requests for tests: answers are registered per address; a request for an address
// without one fails with a network error. Answers arrive in Poll, and can be held back to test
// code that waits or aborts.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/IWebRequests.h"

namespace engine {

class FakeWebRequests : public IWebRequests {
public:
    struct Request {
        WebRequestId Id;
        std::string Url;
        WebRequestOptions Options;
    };

    void SetResponse(std::string url, WebResponse response);
    void SetBody(std::string url, std::string_view body);  // a 200 answer
    void ClearResponses() { _responses.clear(); }
    void SetUnansweredError(std::string error) { _unansweredError = std::move(error); }
    // While held, Poll delivers nothing.
    void SetHeld(bool held) { _held = held; }

    WebRequestId Get(std::string_view url, const WebRequestOptions& options, Callback onDone) override;
    void Abort(WebRequestId id) override;
    void Poll() override;
    std::size_t PendingCount() const override;

    // Every request ever started, in order.
    const std::vector<Request>& Requests() const { return _requests; }

private:
    struct Pending {
        Request Info;
        Callback OnDone;  // emptied by Abort
    };
    WebResponse Answer(const Request& request) const;

    std::map<std::string, WebResponse, std::less<>> _responses;
    std::vector<Pending> _pending;
    std::vector<Pending> _delivering;  // the batch of the Poll under way
    std::vector<Request> _requests;
    std::string _unansweredError = "no answer for this address";
    WebRequestId _nextId = 1;
    bool _held = false;
};

}  // namespace engine
