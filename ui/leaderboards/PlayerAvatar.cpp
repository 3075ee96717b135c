/*
 * Loads the pictures of the leaderboard rows without flooding the network: avatars wait in one
 * queue per runtime, and a routine lets one start per interval. FetchSetAvatarImage() takes a
 * picture from the cache or queues the avatar; DoDequeue() later calls DoFetchRequest(), which
 * asks the source for an address and passes it to FetchCoroutine() for download. Rows are reused
 * while answers are out, so the upload id taken at the start is compared with `_uploadId` before a
 * picture is shown. PlayerAvatarQueue::Init() starts the routine that drains the queue.
 */
#include "ui/leaderboards/PlayerAvatar.h"

#include <deque>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Image.h"
#include "framework/IdentitySet.h"
#include "services/Web.h"
#include "ui/leaderboards/LeaderboardSource.h"

namespace UI::Leaderboards {

struct PlayerAvatarQueue::State {
    // Plain pointers: an avatar takes itself out in OnDestroy(), so that none is left here after
    // its object.
    Utility::IdentitySet<PlayerAvatar*> AvatarQueue;
    engine::Ref<PlayerAvatar> _currentAvatar;
    bool started = false;
    std::unordered_map<std::string, std::shared_ptr<engine::Texture2D>> cache;
    // Ids in the order they were added. It must name the same ids as `cache`, or the limit would
    // drop the wrong pictures.
    std::deque<std::string> cacheOrder;
};

namespace {

PlayerAvatarQueue::State& Q() {
    return engine::Runtime::Current().State<PlayerAvatarQueue::State>();
}

engine::Routine DrainQueue() {
    for (;;) {
        PlayerAvatarQueue::DoDequeue();
        // Real time: a paused game (the tutorial stops the clock) still fills its lists.
        co_await engine::WaitForSecondsRealtime(PlayerAvatarQueue::RequestPer);
    }
}

}  // namespace

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    const char host = url[kScheme.size()];
    return host != '/' && host != '?' && host != '#';
}

// --- PlayerAvatar ---

void PlayerAvatar::Awake() {
    Init();
}

void PlayerAvatar::Init() {
    if (_initialized) return;
    _initialized = true;
    if (engine::Image* image = _image.get(); image && _defaultSprite) image->SetSprite(_defaultSprite);
}

bool PlayerAvatar::ShowsDefault() const {
    engine::Image* image = _image.get();
    return !image || image->sprite() == _defaultSprite;
}

void PlayerAvatar::UpdateAvatar(const std::string& playerId) {
    _playerId = playerId;
}

bool PlayerAvatar::ShouldSendRequest() const {
    return engine::IsAlive(this) && gameObject()->activeInHierarchy();
}

void PlayerAvatar::FetchSetAvatarImage(const std::string& uploadId) {
    if (uploadId.empty()) {
        // Only the picture is reset: a download already running goes on, and its result is cached
        // but not shown.
        ResetDefaultAvatar();
        return;
    }
    _uploadId = uploadId;
    // Seen before: no download.
    if (auto cached = PlayerAvatarQueue::CachedPicture(uploadId)) {
        // The avatar may still be queued for an earlier id; left there, it would download a
        // picture it already shows.
        PlayerAvatarQueue::RemoveFromQueue(this);
        SetTextureDirect(std::move(cached));
        return;
    }
    PlayerAvatarQueue::EnqueueAvatarDownload(this);
}

void PlayerAvatar::DoFetchRequest() {
    if (!ShouldSendRequest()) {
        PlayerAvatarQueue::RemoveFromQueue(this);
        return;
    }
    _previousUploadId = _uploadId;
    const std::string uploadId = _uploadId;
    engine::Ref<PlayerAvatar> self = this;
    LeaderboardSource::Current().RequestAvatarUrl(_playerId, uploadId, [self, uploadId](std::string url) {
        PlayerAvatar* avatar = self.get();
        // The row may show someone else by now.
        if (!avatar || avatar->_uploadId != uploadId) return;
        avatar->FetchCoroutine(url);
    });
}

void PlayerAvatar::FetchCoroutine(const std::string& url) {
    if (url.empty()) return;
    // One download per avatar: the older request is aborted before its handle is overwritten.
    StopDownload();
    if (!IsHttpsUrl(url)) {
        engine::Log::Warning("PlayerAvatar:: (" + gameObject()->name() +
                             ") an avatar address that is not https is not fetched");
        SetTextureDirect(nullptr);
        return;
    }
    Integration::WebImageOptions options;
    options.TimeoutSeconds = kTimeoutSeconds;
    options.MaxBytes = kMaxBytes;
    options.MaxSide = kMaxSide;
    engine::Ref<PlayerAvatar> self = this;
    const std::string uploadId = _uploadId;
    _fetchRequest = Integration::DownloadImage(
        Integration::Web::Requests(), url, options, [self, uploadId](const Integration::WebImageResult& r) {
            PlayerAvatar* avatar = self.get();
            if (!avatar) return;
            avatar->_fetchRequest = 0;
            avatar->_resumeOnEnable = false;
            if (!r.Ok()) {
                engine::Log::Warning("PlayerAvatar:: (" + avatar->gameObject()->name() +
                                     ") the avatar was not downloaded: " + r.Error);
                avatar->SetTextureDirect(nullptr);
                return;
            }
            // Cached under the id the download was started for, even if the row has moved on; the
            // next row with that id then needs no request.
            PlayerAvatarQueue::CachePicture(uploadId, r.Texture);
            if (avatar->_uploadId == uploadId) avatar->SetTextureDirect(r.Texture);
        });
}

void PlayerAvatar::SetTextureDirect(std::shared_ptr<engine::Texture2D> texture) {
    engine::Image* image = _image.get();
    _currentTexture = texture;
    if (!image) return;
    // A null or zero-sized texture means the default sprite; failed downloads come here with null
    // for that reason.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        image->SetSprite(_defaultSprite);
        return;
    }
    // The whole picture, whatever its size.
    image->SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                                  static_cast<float>(texture->height()))));
}

void PlayerAvatar::ResetDefaultAvatar() {
    _currentTexture.reset();
    if (engine::Image* image = _image.get()) image->SetSprite(_defaultSprite);
    PlayerAvatarQueue::RemoveFromQueue(this);
    // With the id cleared, an address still on its way no longer matches and is dropped.
    _uploadId.clear();
}

void PlayerAvatar::StopDownload() {
    if (_fetchRequest) Integration::Web::Requests().Abort(_fetchRequest);
    _fetchRequest = 0;
    _resumeOnEnable = false;
}

void PlayerAvatar::DiscardRequests() {
    ResetDefaultAvatar();
    StopDownload();
}

void PlayerAvatar::OnEnable() {
    if (_resumeOnEnable && !_uploadId.empty()) PlayerAvatarQueue::EnqueueAvatarDownload(this);
    _resumeOnEnable = false;
}

// Only a running download is marked for resuming. The flag is set after StopDownload(), which
// clears it.
void PlayerAvatar::OnDisable() {
    if (!_fetchRequest) return;
    StopDownload();
    _resumeOnEnable = true;
}

void PlayerAvatar::OnDestroy() {
    StopDownload();
    PlayerAvatarQueue::RemoveFromQueue(this);
}

// --- PlayerAvatarQueue ---

void PlayerAvatarQueue::Init() {
    State& q = Q();
    // A second drain routine would double the rate of requests.
    if (q.started) return;
    q.started = true;
    engine::MainThreadDispatcher::StartUpdateMicroCoroutine(DrainQueue());
}

void PlayerAvatarQueue::EnqueueAvatarDownload(PlayerAvatar* avatar) {
    if (avatar) Q().AvatarQueue.Add(avatar);
}

void PlayerAvatarQueue::RemoveFromQueue(PlayerAvatar* avatar) {
    if (avatar) Q().AvatarQueue.Remove(avatar);
}

bool PlayerAvatarQueue::IsQueued(const PlayerAvatar* avatar) {
    for (PlayerAvatar* a : Q().AvatarQueue)
        if (a == avatar) return true;
    return false;
}

std::size_t PlayerAvatarQueue::QueuedCount() {
    return Q().AvatarQueue.size();
}

void PlayerAvatarQueue::DoDequeue() {
    State& q = Q();
    q._currentAvatar = nullptr;
    while (!q.AvatarQueue.empty()) {
        PlayerAvatar* avatar = *q.AvatarQueue.begin();
        q.AvatarQueue.Remove(avatar);
        // Hidden avatars are dropped without using up the turn: with two hidden ones ahead of a
        // visible one, the visible one starts in this same call.
        if (!avatar->ShouldSendRequest()) continue;
        q._currentAvatar = avatar;
        avatar->DoFetchRequest();
        return;
    }
}

std::shared_ptr<engine::Texture2D> PlayerAvatarQueue::CachedPicture(const std::string& uploadId) {
    State& q = Q();
    auto it = q.cache.find(uploadId);
    return it == q.cache.end() ? nullptr : it->second;
}

void PlayerAvatarQueue::CachePicture(const std::string& uploadId,
                                     std::shared_ptr<engine::Texture2D> texture) {
    // Null pictures are refused, so a null from CachedPicture() means just that the id is not
    // cached.
    if (uploadId.empty() || !texture) return;
    State& q = Q();
    // Only a new id enters `cacheOrder`; a repeat keeps the first picture and its place. Past the
    // limit the oldest added goes, not the least used, and an avatar showing it keeps its own
    // shared reference.
    if (q.cache.emplace(uploadId, texture).second) {
        q.cacheOrder.push_back(uploadId);
        while (q.cacheOrder.size() > kCachedPictures) {
            q.cache.erase(q.cacheOrder.front());
            q.cacheOrder.pop_front();
        }
    }
}

// Both go together; ids left in the order list would still count towards the limit.
void PlayerAvatarQueue::ClearCache() {
    Q().cache.clear();
    Q().cacheOrder.clear();
}

}  // namespace UI::Leaderboards
