#pragma once
// Web requests through libcurl's multi interface. Nothing runs on a thread of ours: Poll advances
// every transfer without blocking and runs the callbacks of the finished ones, on the caller's
// thread (the main thread, once a frame).
//
// Addresses come from outside (the backend, a banner list), so only https is fetched, a redirect is
// followed only to https, the certificate is checked, and the body is capped. Plain http is allowed
// only on the loopback address, and only when a test asks for it.
#include <memory>
#include <string>

#include "engine/io/IWebRequests.h"

namespace engine {

struct CurlWebOptions {
    // A CA bundle to trust instead of the system's (tests trust the certificate they made).
    std::string CaFile;
    // Test only: http://127.0.0.1 is fetched too. Redirects stay https only.
    bool AllowLoopbackHttp = false;
    int MaxRedirects = 5;
};

class CurlWebRequests final : public IWebRequests {
public:
    explicit CurlWebRequests(CurlWebOptions options = {});
    ~CurlWebRequests() override;
    CurlWebRequests(const CurlWebRequests&) = delete;
    CurlWebRequests& operator=(const CurlWebRequests&) = delete;

    WebRequestId Get(std::string_view url, const WebRequestOptions& options, Callback onDone) override;
    void Abort(WebRequestId id) override;
    void Poll() override;
    std::size_t PendingCount() const override;

    // Why this address would be refused, or empty when it may be fetched.
    std::string RefusalReason(std::string_view url) const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
