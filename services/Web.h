#pragma once
// The web requests of the current runtime, polled once a frame by the runtime itself. Until the
// application installs the real client, every request fails (no network), so tests and tools never
// reach out.
#include <functional>
#include <memory>
#include <string>

#include "engine/io/IWebRequests.h"
#include "engine/render/Texture.h"

namespace Integration {

class Web {
public:
    static engine::IWebRequests& Requests();
    // Null goes back to no network. Requests of the one replaced are dropped without a callback.
    static void Use(std::shared_ptr<engine::IWebRequests> requests);

    struct State;
};

// Pictures from addresses that come from outside (avatars, banners): a capped download, then a
// bounded decode. Anything that is not a picture we can show is an error, never a crash.
struct WebImageOptions {
    float TimeoutSeconds = 30.0f;
    std::size_t MaxBytes = 1u << 20;
    int MaxSide = 1024;
};

struct WebImageResult {
    std::shared_ptr<engine::Texture2D> Texture;  // null on any failure
    engine::WebResponse::Status Status = engine::WebResponse::Status::Undefined;
    std::string Error;
    bool Ok() const { return Texture != nullptr; }
};

// The picture in these bytes, or null with the reason. A side past the texture code's own bound is
// refused before any pixel is made; one past maxSide after the decode.
std::shared_ptr<engine::Texture2D> DecodeWebImage(const std::vector<std::uint8_t>& bytes,
                                                  const std::string& name, int maxSide, std::string* error);

// Starts the download; onDone runs in a later Poll. Abort with the returned id.
engine::WebRequestId DownloadImage(engine::IWebRequests& web, const std::string& url,
                                   const WebImageOptions& options,
                                   std::function<void(const WebImageResult&)> onDone);

}  // namespace Integration
