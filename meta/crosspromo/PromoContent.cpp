/*
 * Fetches a picture or a clip from an address and hands the result to a callback. Bundled files
 * are read at once, so their callback runs before the load call returns; web addresses go through
 * a request and answer later. A ContentLoad follows one request at a time through _id, and
 * starting a load cancels the one before. Failure shows as a null Texture or Bytes with the reason
 * in Error.
 */
#include "meta/crosspromo/PromoContent.h"

#include <utility>

#include "engine/io/Resources.h"
#include "services/Web.h"

namespace CrossPromo {

AddressKind KindOf(const std::string& address) {
    // Lists were checked when parsed; a bundled address here came from a shipped list.
    return ClassifyContentAddress(address, Origin::Bundled);
}

// An _id of 0 means no request is running, so calling this twice or with nothing loading does no
// harm.
void ContentLoad::Cancel() {
    if (_id) Integration::Web::Requests().Abort(_id);
    _id = 0;
}

void ContentLoad::LoadPicture(const std::string& address, const ContentLimits& limits,
                              std::function<void(const PictureResult&)> onDone) {
    Cancel();
    PictureResult result;
    switch (KindOf(address)) {
        case AddressKind::Bundled: {
            auto bytes = engine::Resources::ReadBytes(BundledPath(address), limits.PictureBytes);
            if (!bytes)
                result.Error = address + ": " + bytes.Error;
            else
                result.Texture =
                    Integration::DecodeWebImage(bytes.Value, address, limits.PictureSide, &result.Error);
            onDone(result);
            return;
        }
        case AddressKind::Web: {
            Integration::WebImageOptions options;
            options.TimeoutSeconds = limits.TimeoutSeconds;
            options.MaxBytes = limits.PictureBytes;
            options.MaxSide = limits.PictureSide;
            _id = Integration::DownloadImage(
                Integration::Web::Requests(), address, options,
                [this, onDone = std::move(onDone)](const Integration::WebImageResult& r) {
                    // Cleared before onDone, which may start another load on this object: clearing
                    // afterwards would lose the new request's id, and Cancel could no longer stop
                    // it.
                    _id = 0;
                    PictureResult result;
                    result.Texture = r.Texture;
                    result.Error = r.Error;
                    onDone(result);
                });
            return;
        }
        case AddressKind::Invalid:
            break;
    }
    // The address is cut to 120 characters to keep a very long one from filling the log.
    result.Error = "'" + address.substr(0, 120) + "' is not an address we fetch";
    onDone(result);
}

void ContentLoad::LoadClip(const std::string& address, const ContentLimits& limits,
                           std::function<void(const ClipResult&)> onDone) {
    Cancel();
    ClipResult result;
    switch (KindOf(address)) {
        case AddressKind::Bundled: {
            auto bytes = engine::Resources::ReadBytes(BundledPath(address), limits.ClipBytes);
            if (!bytes)
                result.Error = address + ": " + bytes.Error;
            else
                result.Bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes.Value));
            onDone(result);
            return;
        }
        case AddressKind::Web: {
            engine::WebRequestOptions options;
            options.TimeoutSeconds = limits.TimeoutSeconds;
            options.MaxBytes = limits.ClipBytes;
            _id = Integration::Web::Requests().Get(
                address, options, [this, address, onDone = std::move(onDone)](const engine::WebResponse& r) {
                    _id = 0;
                    ClipResult result;
                    if (r.Ok())
                        result.Bytes = std::make_shared<const std::vector<std::uint8_t>>(r.Bytes);
                    else
                        result.Error = r.Error.empty() ? address + ": the download failed" : r.Error;
                    onDone(result);
                });
            return;
        }
        case AddressKind::Invalid:
            break;
    }
    result.Error = "'" + address.substr(0, 120) + "' is not an address we fetch";
    onDone(result);
}

}  // namespace CrossPromo
