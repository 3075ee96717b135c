/*
 * Carries web requests from Get to their callbacks by way of curl's multi handle. Get checks the
 * address, then sets up a Transfer and puts it in Running, or queues a failed response in Refused.
 * Poll moves Refused into Delivering, lets curl advance the running transfers, adds the finished
 * ones to the same batch and runs its callbacks. Abort and PendingCount look through all three
 * lists, so a request can be cancelled even while its batch is being delivered. Nothing here
 * locks, so calls on one object belong on one thread.
 */
#include "engine/backends/curl/CurlWebRequests.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/backends/curl/CurlLibrary.h"

namespace engine {
namespace {

constexpr float kDefaultTimeoutSeconds = 30.0f;
constexpr float kLongestTimeoutSeconds = 600.0f;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// curl keeps raw pointers into this object (write data, error buffer, private data), so it must
// stay at one address until its handle is cleaned up; hence the unique_ptr in Running.
struct Transfer {
    WebRequestId Id = 0;
    CURL* Easy = nullptr;
    IWebRequests::Callback OnDone;
    std::vector<std::uint8_t> Body;
    std::size_t MaxBytes = 0;
    bool TooLarge = false;
    char ErrorText[CURL_ERROR_SIZE] = {};
};

// The subtraction is clamped so that it cannot wrap. With MaxBytes 100 and 90 bytes held, 10
// remain: a chunk of 10 is taken, a chunk of 11 sets TooLarge, by which Outcome tells this from
// other write errors.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > t->MaxBytes - std::min(t->MaxBytes, t->Body.size())) {
        t->TooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    t->Body.insert(t->Body.end(), data, data + n);
    return n;
}

struct Finished {
    WebRequestId Id = 0;
    IWebRequests::Callback OnDone;
    WebResponse Response;
};

}  // namespace

struct CurlWebRequests::Impl {
    CurlWebOptions Options;
    const CurlLibrary* C = nullptr;
    CURLM* Multi = nullptr;
    WebRequestId NextId = 1;
    std::map<WebRequestId, std::unique_ptr<Transfer>> Running;
    std::vector<Finished> Refused;     // failed before they started; told in the next Poll
    std::vector<Finished> Delivering;  // the batch whose callbacks are running
    bool InPoll = false;

    // libcurl is loaded with the first request.
    bool Start() {
        if (Multi) return true;
        if (!C) C = Curl();
        if (C) Multi = C->multi_init();
        return Multi != nullptr;
    }

    void Drop(Transfer& t) {
        C->multi_remove_handle(Multi, t.Easy);
        C->easy_cleanup(t.Easy);
        t.Easy = nullptr;
    }

    // Must run before Drop, because it reads the status from the easy handle. Only an Ok result
    // takes the body out of the transfer; an error page's bytes are not passed on.
    WebResponse Outcome(Transfer& t, CURLcode code) const {
        WebResponse r;
        long status = 0;
        C->easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
        r.HttpStatus = static_cast<int>(status);
        const std::string detail = t.ErrorText[0] ? std::string(t.ErrorText) : C->easy_strerror(code);
        if (code == CURLE_OK) {
            // Without CURLOPT_FAILONERROR curl counts a 404 as a completed transfer, so the status
            // is checked here.
            if (status >= 200 && status < 300) {
                r.Result = WebResponse::Status::Ok;
                r.Bytes = std::move(t.Body);
            } else {
                r.Result = WebResponse::Status::ProtocolError;
                r.Error = "the server answered HTTP " + std::to_string(status);
            }
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.Result = WebResponse::Status::Timeout;
            r.Error = "timed out: " + detail;
        } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && t.TooLarge)) {
            // Two ways lead here: curl stopping on a declared length above the limit, or WriteBody
            // refusing a chunk when the length was not known beforehand.
            r.Result = WebResponse::Status::TooLarge;
            r.Error = "the answer is larger than " + std::to_string(t.MaxBytes) + " bytes";
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
            r.Result = WebResponse::Status::NetworkError;
            r.Error = "a redirect away from https was refused";
        } else {
            r.Result = WebResponse::Status::NetworkError;
            r.Error = detail;
        }
        return r;
    }
};

CurlWebRequests::CurlWebRequests(CurlWebOptions options) : _impl(std::make_unique<Impl>()) {
    _impl->Options = std::move(options);
}

CurlWebRequests::~CurlWebRequests() {
    for (auto& [id, t] : _impl->Running)
        _impl->Drop(*t);
    if (_impl->Multi) _impl->C->multi_cleanup(_impl->Multi);
}

std::string CurlWebRequests::RefusalReason(std::string_view url) const {
    for (char c : url) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
        // control characters.
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f)
            return "the address holds a space or a control character";
    }
    const CurlLibrary* C = Curl();
    if (!C) return "the web client could not start";
    CURLU* u = C->url();
    if (!u) return "out of memory";
    std::string reason;
    const std::string text(url);
    char* scheme = nullptr;
    char* host = nullptr;
    if (C->url_set(u, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        reason = "not a valid address";
    } else if (C->url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
               C->url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        reason = "not a valid address";
    } else {
        const std::string s = Lower(scheme);
        const std::string h = Lower(host);
        // Only these two literal addresses count; the name localhost does not. curl returns an
        // IPv6 host with its brackets.
        const bool loopback = h == "127.0.0.1" || h == "[::1]";
        if (s == "https") {
            // fine
        } else if (s == "http" && loopback && _impl->Options.AllowLoopbackHttp) {
            // a test server
        } else {
            reason = "only https addresses are fetched";
        }
    }
    // Both strings were allocated by curl and go back through its own free, which accepts the null
    // left by an earlier failure.
    C->free(scheme);
    C->free(host);
    C->url_cleanup(u);
    return reason;
}

WebRequestId CurlWebRequests::Get(std::string_view url, const WebRequestOptions& options, Callback onDone) {
    Impl& m = *_impl;
    const WebRequestId id = m.NextId++;
    // A refusal is queued rather than called back at once, so onDone does not run inside Get,
    // before the caller has the id.
    auto refuse = [&](std::string why) {
        WebResponse r;
        r.Result = WebResponse::Status::NetworkError;
        r.Error = std::move(why);
        m.Refused.push_back({id, std::move(onDone), std::move(r)});
        return id;
    };
    if (std::string why = RefusalReason(url); !why.empty()) return refuse(why + ": " + std::string(url));
    if (!m.Start()) return refuse("the web client could not start");
    const CurlLibrary* C = m.C;

    auto t = std::make_unique<Transfer>();
    t->Id = id;
    t->OnDone = std::move(onDone);
    t->MaxBytes = options.MaxBytes;
    t->Easy = C->easy_init();
    if (!t->Easy) return refuse("the web client could not start a request");
    float seconds = options.TimeoutSeconds;
    // Written as !(x > 0) so that NaN is caught too. 0, -1 and infinity give 30 s, and 900 is cut
    // to 600 s. A tiny 0.0001 rounds to 0 ms and is raised to 1, since a zero CURLOPT_TIMEOUT_MS
    // means no limit.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) seconds = kDefaultTimeoutSeconds;
    seconds = std::min(seconds, kLongestTimeoutSeconds);
    const long ms = std::max(1L, static_cast<long>(std::lround(seconds * 1000.0f)));

    CURL* e = t->Easy;
    const std::string text(url);
    C->easy_setopt(e, CURLOPT_URL, text.c_str());
    C->easy_setopt(e, CURLOPT_PROTOCOLS_STR, m.Options.AllowLoopbackHttp ? "http,https" : "https");
    C->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    C->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    C->easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, m.Options.MaxRedirects)));
    C->easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    C->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    C->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    C->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    C->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m.Options.CaFile.empty()) C->easy_setopt(e, CURLOPT_CAINFO, m.Options.CaFile.c_str());
    C->easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,::1");
    // The min keeps a huge MaxBytes from turning negative in the signed curl_off_t.
    C->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(
                       std::min<std::size_t>(options.MaxBytes, static_cast<std::size_t>(INT64_MAX))));
    C->easy_setopt(e, CURLOPT_USERAGENT, "PitchDash");
    C->easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    C->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    C->easy_setopt(e, CURLOPT_ERRORBUFFER, t->ErrorText);
    C->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (C->multi_add_handle(m.Multi, e) != CURLM_OK) {
        C->easy_cleanup(e);
        t->Easy = nullptr;
        return refuse("the web client could not start a request");
    }
    m.Running.emplace(id, std::move(t));
    return id;
}

void CurlWebRequests::Abort(WebRequestId id) {
    Impl& m = *_impl;
    if (auto it = m.Running.find(id); it != m.Running.end()) {
        m.Drop(*it->second);
        m.Running.erase(it);
    }
    std::erase_if(m.Refused, [id](const Finished& f) { return f.Id == id; });
    // Poll may be walking this list by index, so the entry is only emptied, not erased.
    for (auto& f : m.Delivering)
        if (f.Id == id) f.OnDone = nullptr;
}

std::size_t CurlWebRequests::PendingCount() const {
    std::size_t n = _impl->Running.size() + _impl->Refused.size();
    for (const auto& f : _impl->Delivering)
        n += f.OnDone ? 1 : 0;
    return n;
}

void CurlWebRequests::Poll() {
    Impl& m = *_impl;
    if (m.InPoll) return;  // a callback polling again waits for the next frame
    m.InPoll = true;
    // Delivering is empty here, so the swap also empties Refused. Requests refused during the
    // callbacks land there and wait for the next Poll, and the batch does not grow while it is
    // walked.
    m.Delivering.swap(m.Refused);
    if (m.Multi && !m.Running.empty()) {
        const CurlLibrary* C = m.C;
        int running = 0;
        C->multi_perform(m.Multi, &running);
        int left = 0;
        while (CURLMsg* msg = C->multi_info_read(m.Multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            C->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            if (!raw) continue;
            auto it = m.Running.find(raw->Id);
            if (it == m.Running.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            m.Running.erase(it);
            // The message does not survive removing its handle, so the result is read before Drop.
            WebResponse r = m.Outcome(*t, msg->data.result);
            m.Drop(*t);
            m.Delivering.push_back({t->Id, std::move(t->OnDone), std::move(r)});
        }
    }
    // Runs on each way out, a throwing callback included; if InPoll stayed true, later polls would
    // return at once.
    struct Done {
        Impl& m;
        ~Done() {
            m.Delivering.clear();
            m.InPoll = false;
        }
    } done{m};
    for (std::size_t i = 0; i < m.Delivering.size(); ++i) {
        // Moved out first: the callback may abort this request or others, or start new ones.
        Callback onDone = std::move(m.Delivering[i].OnDone);
        m.Delivering[i].OnDone = nullptr;
        if (onDone) onDone(m.Delivering[i].Response);
    }
}

}  // namespace engine
