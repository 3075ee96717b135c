#include "pitch/SoundBank.h"

#include <string>

#include "engine/audio/AudioManager.h"

namespace Sounds {

namespace {
std::string Clip(const char* name) {
    return std::string("sounds/") + name + ".wav";
}

void Group(const char* name, const char* clip, float volume, float pitchVariation = 0.0f, int maxVoices = 4,
           bool loop = false) {
    engine::SoundGroup g;
    g.name = name;
    g.clips = {Clip(clip)};
    g.volume = volume;
    g.pitchVariation = pitchVariation;
    g.maxVoices = maxVoices;
    g.loop = loop;
    engine::AudioManager::AddGroup(std::move(g));
}
}  // namespace

void SoundBank::Register() {
    // Kicks vary a little so a chain of passes does not sound like one sample.
    Group("KickBall", "kick", 0.9f, 0.06f);
    Group(KickPower, "kick_power", 1.0f, 0.04f);
    Group("CorrectKick", "receive", 0.8f, 0.05f);
    Group("Bounce", "kick", 0.45f, 0.1f);
    Group("WrongPass", "miss", 0.8f);
    Group("LostBallCrowd", "miss", 0.6f);
    Group("Goal", "goal", 1.0f, 0.0f, 1);
    Group(Whistle, "whistle", 0.7f, 0.0f, 1);
    Group("Alarm", "whistle", 0.5f, 0.0f, 1);
    Group("Collect", "star", 0.8f, 0.03f);
    Group("CounterStars", "star", 0.7f);
    Group("Combo", "star", 0.8f, 0.08f);
    Group("BonusBell", "star", 0.9f);
    Group("Points", "coin", 0.6f, 0.05f);
    Group("Counter", "coin", 0.35f, 0.08f, 6);
    Group("Bonus", "coin", 0.8f);
    Group("Select", "click", 0.7f);
    Group("BonusClick", "click", 0.7f, 0.05f);
    Group("LevelsScroll", "click", 0.35f, 0.1f, 2);
    Group("Crowd", "crowd", 0.55f, 0.0f, 1, true);

    engine::Playlist theme;
    theme.name = "MainTheme";
    theme.clips = {Clip("music")};
    theme.volume = 0.55f;
    theme.loop = true;
    engine::AudioManager::AddPlaylist(std::move(theme));
}

}  // namespace Sounds
