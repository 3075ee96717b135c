/*
 * Answers web requests from a table of prepared responses, without any network. Get only queues a
 * request; Poll later takes the whole queue as one batch, works out each answer and runs the
 * callbacks. Requests wait in _pending and move to _delivering while their batch runs, so Abort
 * and PendingCount look at both lists.
 */
#include <algorithm>
#include <utility>

#include "engine/io/FakeWebRequests.h"
#include "engine/io/IWebRequests.h"

namespace engine {

bool IsWebUrl(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void FakeWebRequests::SetResponse(std::string url, WebResponse response) {
    _responses[std::move(url)] = std::move(response);
}

void FakeWebRequests::SetBody(std::string url, std::string_view body) {
    WebResponse response;
    response.Result = WebResponse::Status::Ok;
    response.HttpStatus = 200;
    response.Bytes.assign(body.begin(), body.end());
    SetResponse(std::move(url), std::move(response));
}

WebRequestId FakeWebRequests::Get(std::string_view url, const WebRequestOptions& options, Callback onDone) {
    Request request{_nextId++, std::string(url), options};
    // _requests keeps its own copy as a record that Abort and Poll leave alone; the original then
    // moves into the pending entry.
    _requests.push_back(request);
    _pending.push_back({std::move(request), std::move(onDone)});
    return _requests.back().Id;
}

void FakeWebRequests::Abort(WebRequestId id) {
    std::erase_if(_pending, [id](const Pending& p) { return p.Info.Id == id; });
    // A callback of the batch being delivered may abort a request later in the same batch.
    for (auto& p : _delivering) {
        if (p.Info.Id == id) p.OnDone = nullptr;
    }
}

std::size_t FakeWebRequests::PendingCount() const {
    std::size_t n = _pending.size();
    for (const auto& p : _delivering)
        n += p.OnDone ? 1 : 0;
    return n;
}

// Runs at delivery, not in Get, so a response set between Get and Poll still counts. The address
// must match the stored one exactly, including letter case.
WebResponse FakeWebRequests::Answer(const Request& request) const {
    WebResponse response;
    if (!IsWebUrl(request.Url)) {
        response.Result = WebResponse::Status::NetworkError;
        response.Error = "not an http or https address: " + request.Url;
        return response;
    }
    auto it = _responses.find(request.Url);
    if (it == _responses.end()) {
        response.Result = WebResponse::Status::NetworkError;
        response.Error = _unansweredError + ": " + request.Url;
        return response;
    }
    response = it->second;
    // A body of exactly MaxBytes passes. Only the local copy is emptied, so the stored response
    // can still serve a request with a higher limit.
    if (response.Bytes.size() > request.Options.MaxBytes) {
        response.Result = WebResponse::Status::TooLarge;
        response.Bytes.clear();
        response.Error = "the answer from " + request.Url + " is larger than " +
                         std::to_string(request.Options.MaxBytes) + " bytes";
    }
    return response;
}

void FakeWebRequests::Poll() {
    if (_held || !_delivering.empty()) return;  // no nested Poll from a callback
    // The swap leaves _pending empty: a Get made inside a callback waits for the next Poll, and
    // _delivering does not grow while the loop runs over it.
    _delivering.swap(_pending);
    struct Clear {
        std::vector<Pending>& batch;
        // Clearing in a destructor also covers a callback that throws; entries left in the batch
        // would make every later Poll return at once.
        ~Clear() { batch.clear(); }
    } clear{_delivering};
    for (std::size_t i = 0; i < _delivering.size(); ++i) {
        // Move the callback out first: it may abort itself or others, or start new requests.
        Callback onDone = std::move(_delivering[i].OnDone);
        _delivering[i].OnDone = nullptr;
        if (onDone) onDone(Answer(_delivering[i].Info));
    }
}

}  // namespace engine
