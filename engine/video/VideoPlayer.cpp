/*
 * Hands out players from a factory kept in the current runtime's state, and implements the
 * fallback player, whose Prepare only marks a failure that the next Update reports.
 */
#include "engine/video/VideoPlayer.h"

#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
struct VideoState {
    Video::Factory factory;
};
VideoState& S() {
    return Runtime::Current().State<VideoState>();
}
}  // namespace

std::unique_ptr<IVideoPlayer> Video::CreatePlayer(const VideoLimits& limits) {
    // With no factory set, or one that returns null, control falls through to the fallback, so
    // callers always get a player.
    if (const auto& f = S().factory) {
        if (auto player = f(limits)) return player;
    }
    return std::make_unique<NullVideoPlayer>();
}

void Video::Use(Factory factory) {
    S().factory = std::move(factory);
}

NullVideoPlayer::NullVideoPlayer() : _target(std::make_shared<Texture2D>(2, 2, "Video")) {
    _target->mipmaps = false;
    ClearTarget();
}

void NullVideoPlayer::SetSource(std::shared_ptr<const std::vector<std::uint8_t>>, std::string name) {
    _name = std::move(name);
    _failPending = false;
}

void NullVideoPlayer::Prepare() {
    // Like a real decoder's failure, reported from the next Update rather than inside the call.
    _failPending = true;
}

void NullVideoPlayer::Update(float) {
    if (!_failPending) return;
    // Cleared before the event fires, so a handler that calls Prepare again gets a new failure on
    // the next Update.
    _failPending = false;
    _error = _name + ": no video decoder in this build";
    errorReceived.Invoke(_error);
}

void NullVideoPlayer::ClearTarget() {
    _target->Fill(Color(0, 0, 0, 1));
    _target->MarkChanged();
}

}  // namespace engine
