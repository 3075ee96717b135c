#pragma once
// Fetching a banner's picture or clip by its address: shipped files are read from the assets at
// once; https addresses go through the game's web client with a timeout and a size cap. The
// callback runs once (in a later frame for downloads), unless the load is cancelled.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/IWebRequests.h"
#include "engine/render/Texture.h"
#include "meta/crosspromo/CrossPromoData.h"

namespace CrossPromo {

struct ContentLimits {
    float TimeoutSeconds = 30.0f;
    std::size_t PictureBytes = 2u << 20;
    int PictureSide = 2048;
    std::size_t ClipBytes = 8u << 20;
};

struct PictureResult {
    std::shared_ptr<engine::Texture2D> Texture;  // null on failure
    std::string Error;
};
struct ClipResult {
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes;  // null on failure
    std::string Error;
};

// A load under way; cancelling (or dropping the handle's owner calling Cancel) stops its callback.
class ContentLoad {
public:
    ContentLoad() = default;
    void Cancel();
    bool Running() const { return _id != 0; }
    void Finished() { _id = 0; }

    // Addresses the list could name but that are not fetched (a bundled one from an outside list
    // never reaches here: the list's parser dropped it).
    void LoadPicture(const std::string& address, const ContentLimits& limits,
                     std::function<void(const PictureResult&)> onDone);
    void LoadClip(const std::string& address, const ContentLimits& limits,
                  std::function<void(const ClipResult&)> onDone);

private:
    engine::WebRequestId _id = 0;
};

// A bundled address, a web one, or nothing we fetch (trusted: the address is from a shipped list).
AddressKind KindOf(const std::string& address);

}  // namespace CrossPromo
