/*
 * Holds the mix as one table and turns it into audio manager definitions. Register walks the
 * table, building a sound group from each row, then adds the looping music playlist. Clip names
 * become paths in one helper that both steps use. Groups gives the same rows for reading, without
 * copying them.
 */
#include "pitch/SoundBank.h"

#include <string>

#include "engine/audio/AudioManager.h"

namespace Sounds {

namespace {

// The name kick becomes sounds/kick.wav.
std::string Clip(const char* name) {
    return std::string("sounds/") + name + ".wav";
}

// The mix: the crowd bed sits low, the ball's sounds clearly above it, the interface's ticks under
// everything. Volumes were set against the window's recorded output, which must never clip.
constexpr SoundBank::Entry kGroups[] = {
    // group          clip          volume pitch± voices interval loop
    {"KickBall", "kick", 0.55f, 0.06f, 2, 0.05f, false},
    {SoundBank::KickPower, "kick_power", 0.65f, 0.03f, 1, 0.05f, false},
    {"CorrectKick", "receive", 0.5f, 0.05f, 2, 0.05f, false},
    {"Bounce", "bounce", 0.4f, 0.08f, 3, 0.07f, false},
    {"WrongPass", "miss", 0.45f, 0.0f, 1, 0.2f, false},
    {"LostBallCrowd", "groan", 0.6f, 0.03f, 1, 0.5f, false},
    {"Goal", "goal", 0.55f, 0.0f, 1, 1.0f, false},
    {SoundBank::Whistle, "whistle", 0.35f, 0.0f, 1, 0.3f, false},
    {"Alarm", "alarm", 0.35f, 0.0f, 2, 0.2f, false},
    {"Collect", "star", 0.4f, 0.0f, 3, 0.03f, false},
    {"CounterStars", "star_count", 0.4f, 0.0f, 3, 0.05f, false},
    {"Combo", "combo", 0.4f, 0.0f, 2, 0.05f, false},
    {"BonusBell", "bell", 0.45f, 0.0f, 2, 0.1f, false},
    {"Points", "points", 0.3f, 0.03f, 2, 0.05f, false},
    {"Counter", "counter", 0.22f, 0.04f, 2, 0.045f, false},
    {"Bonus", "bonus", 0.4f, 0.0f, 1, 0.3f, false},
    {"Select", "click", 0.4f, 0.03f, 2, 0.03f, false},
    {"BonusClick", "reel_tick", 0.3f, 0.06f, 2, 0.04f, false},
    {"LevelsScroll", "scroll", 0.22f, 0.08f, 2, 0.06f, false},
    {"Crowd", "crowd", 0.45f, 0.0f, 1, 0.0f, true},
};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const SoundBank::Entry> SoundBank::Groups() {
    return kGroups;
}

void SoundBank::Register() {
    for (const Entry& e : kGroups) {
        engine::SoundGroup g;
        g.name = e.group;
        // A group takes a list of clips, but the table supplies one for each.
        g.clips = {Clip(e.clip)};
        g.volume = e.volume;
        g.pitchVariation = e.pitchVariation;
        // For example, KickBall is given 2 voices and an interval of 0.05 seconds, Goal one voice
        // and a full second.
        g.maxVoices = e.maxVoices;
        g.minInterval = e.minInterval;
        g.loop = e.loop;
        engine::AudioManager::AddGroup(std::move(g));
    }

    engine::Playlist theme;
    // The MenuMusic cue falls back on this same name, so the two must match.
    theme.name = "MainTheme";
    theme.clips = {Clip(MusicClip)};
    theme.volume = 0.4f;
    theme.loop = true;
    engine::AudioManager::AddPlaylist(std::move(theme));
}

}  // namespace Sounds
