/*
 * Keeps one web client per runtime and builds image downloads on top of it. DownloadImage starts a
 * request, the frame hook polls the client, and the completed response goes through DecodeWebImage
 * before the caller's callback runs. Download and decode failures both arrive through that same
 * callback.
 */
#include "services/Web.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/io/NullWebRequests.h"
#include "engine/render/PngTexture.h"

namespace Integration {

// A hook of 0 means that polling hasn't been registered yet.
struct Web::State {
    std::shared_ptr<engine::IWebRequests> requests = std::make_shared<engine::NullWebRequests>();
    int hook = 0;
};

namespace {
// Early in the frame, so what a download brings is seen by the components' updates of that frame.
constexpr int kPollHookOrder = -1000;

Web::State& S() {
    engine::Runtime& rt = engine::Runtime::Current();
    Web::State& s = rt.State<Web::State>();
    // The first access registers the hook, and the stored id prevents a second one. The hook looks
    // the state up at every poll, so it follows a client replaced through Use.
    if (!s.hook)
        s.hook = rt.AddHook(engine::FramePhase::UpdateEarly, kPollHookOrder, [] { S().requests->Poll(); });
    return s;
}
}  // namespace

engine::IWebRequests& Web::Requests() {
    return *S().requests;
}

void Web::Use(std::shared_ptr<engine::IWebRequests> requests) {
    S().requests = requests ? std::move(requests) : std::make_shared<engine::NullWebRequests>();
}

std::shared_ptr<engine::Texture2D> DecodeWebImage(const std::vector<std::uint8_t>& bytes,
                                                  const std::string& name, int maxSide, std::string* error) {
    std::string why;
    auto texture = engine::PngTexture::Decode(bytes, name, &why);
    if (!texture) {
        if (error) *error = why;
        return nullptr;
    }
    // Both sides are checked and the limit itself is allowed: with maxSide 1024, 1024 x 1024
    // passes and 1024 x 1025 is refused.
    if (texture->width() > maxSide || texture->height() > maxSide) {
        if (error)
            *error = name + ": a picture of " + std::to_string(texture->width()) + " x " +
                     std::to_string(texture->height()) + " is larger than " + std::to_string(maxSide);
        return nullptr;
    }
    texture->repeat = false;
    return texture;
}

engine::WebRequestId DownloadImage(engine::IWebRequests& web, const std::string& url,
                                   const WebImageOptions& options,
                                   std::function<void(const WebImageResult&)> onDone) {
    engine::WebRequestOptions request;
    request.TimeoutSeconds = options.TimeoutSeconds;
    request.MaxBytes = options.MaxBytes;
    const int maxSide = options.MaxSide;
    // The callback runs after this function has returned, so it holds its own copies of the
    // address, the limit and onDone.
    return web.Get(url, request, [url, maxSide, onDone = std::move(onDone)](const engine::WebResponse& r) {
        WebImageResult result;
        // Status describes the download alone. If the bytes arrive but don't decode, it still
        // shows the download's result, so callers should test Ok().
        result.Status = r.Result;
        if (!r.Ok()) {
            result.Error = r.Error.empty() ? "the download failed" : r.Error;
        } else {
            result.Texture = DecodeWebImage(r.Bytes, url, maxSide, &result.Error);
        }
        if (onDone) onDone(result);
    });
}

}  // namespace Integration
