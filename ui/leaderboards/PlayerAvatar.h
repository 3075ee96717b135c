#pragma once
// A player's picture: the default one until the avatar's image has been downloaded. Avatars wait in
// one queue that a global routine drains, one request every RequestPer seconds, so a list full of
// rows never fires a burst of downloads. The address comes from outside, so only https is fetched,
// capped in size, and the bytes are decoded with bounds; anything wrong shows the default picture.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/io/IWebRequests.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
}

namespace UI::Leaderboards {

class PlayerAvatar : public engine::Component {
public:
    static constexpr const char* FetchAvatarURL = "fetch_avatar_id";
    static constexpr const char* PlayerId = "pid";
    static constexpr const char* UploadId = "uploadId";
    // What one avatar may download: a picture, not a file.
    static constexpr std::size_t kMaxBytes = 512u << 10;
    static constexpr int kMaxSide = 512;
    static constexpr float kTimeoutSeconds = 30.0f;

    engine::Ref<engine::Image> _image;
    std::shared_ptr<engine::Sprite> _defaultSprite;

    void Init();
    // The player the next upload id belongs to (the avatar exchange names both).
    void UpdateAvatar(const std::string& playerId);
    void FetchSetAvatarImage(const std::string& uploadId);
    void DoFetchRequest();
    void FetchCoroutine(const std::string& url);
    void SetTextureDirect(std::shared_ptr<engine::Texture2D> texture);
    void ResetDefaultAvatar();
    void DiscardRequests();
    // Stops a download under way (the picture stays as it is).
    void StopDownload();
    bool ShouldSendRequest() const;

    const std::string& CurrentUploadId() const { return _uploadId; }
    const std::string& PreviousUploadId() const { return _previousUploadId; }
    bool IsDownloading() const { return _fetchRequest != 0; }
    bool ShowsDefault() const;
    const std::shared_ptr<engine::Texture2D>& CurrentTexture() const { return _currentTexture; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _initialized = false;
    std::string _playerId;
    std::string _uploadId;
    std::string _previousUploadId;
    engine::WebRequestId _fetchRequest = 0;
    // A download cut short by the avatar being switched off starts again when it comes back.
    bool _resumeOnEnable = false;
    std::shared_ptr<engine::Texture2D> _currentTexture;
};

// The avatars waiting for their image, and the routine that serves them.
class PlayerAvatarQueue {
public:
    static constexpr float RequestPer = 0.5f;
    // Pictures kept by upload id, so a row scrolled back into view shows its avatar at once.
    static constexpr std::size_t kCachedPictures = 128;

    // Starts the routine of this runtime; calling it again does nothing.
    static void Init();
    static void EnqueueAvatarDownload(PlayerAvatar* avatar);
    static void RemoveFromQueue(PlayerAvatar* avatar);
    static void DoDequeue();
    static bool IsQueued(const PlayerAvatar* avatar);
    static std::size_t QueuedCount();

    static std::shared_ptr<engine::Texture2D> CachedPicture(const std::string& uploadId);
    static void CachePicture(const std::string& uploadId, std::shared_ptr<engine::Texture2D> texture);
    static void ClearCache();

    struct State;
};

// True for an https address (any case of the scheme) with a host.
bool IsHttpsUrl(std::string_view url);

}  // namespace UI::Leaderboards
