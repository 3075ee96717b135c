/*
 * Turns game moments into sound plays. Each cue picks a group name, usually from the scene's
 * SoundsManager or a default when there is none, and adds any volume or pitch the moment calls
 * for. Play then sends it through that manager, or straight to the audio manager without one. The
 * power shot and the whistle use fixed names from the sound bank.
 */
#include "pitch/SoundCues.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/AudioManager.h"
#include "pitch/SoundBank.h"
#include "pitch/SoundsManager.h"

namespace Sounds::Cues {

namespace {

using Getter = const std::string& (SoundsManager::*)() const;

// The scene's name for the group, or the default one.
std::string_view Group(Getter getter, std::string_view fallback) {
    // The view points into a string the getter returns by reference, so callers use it at once and
    // don't keep it.
    if (SoundsManager* m = SoundsManager::Instance()) return (m->*getter)();
    return fallback;
}

void Play(std::string_view group, float volume = 1.0f, std::optional<float> pitch = std::nullopt) {
    if (SoundsManager* m = SoundsManager::Instance())
        m->PlaySound(group, volume, pitch);
    else
        engine::AudioManager::PlayGroup(group, volume, pitch);
}

}  // namespace

float PentatonicPitch(int step) {
    static constexpr int kSemitones[] = {0, 2, 4, 7, 9};
    step = std::max(0, step);
    // Five steps climb an octave: step 3 is 7 semitones, a pitch of about 1.5, and step 7 is 12 +
    // 4 = 16, about 2.52.
    const int semis = 12 * (step / 5) + kSemitones[step % 5];
    return std::pow(2.0f, static_cast<float>(semis) / 12.0f);
}

void Button() {
    Play(Group(&SoundsManager::Select, "Select"));
}

void LevelsScroll() {
    Play(Group(&SoundsManager::LevelsScroll, "LevelsScroll"));
}

void Counter() {
    Play(Group(&SoundsManager::Counter, "Counter"));
}

void CounterStar(int index, int count) {
    // The reward row's star pitches run from 1 to 1.4.
    const float t =
        count > 1 ? std::clamp(static_cast<float>(index) / static_cast<float>(count - 1), 0.0f, 1.0f) : 0.0f;
    // The pitch spreads evenly over the row: with 5 stars, index 2 gives t 0.5 and pitch 1.2; a
    // single star stays at 1.
    Play(Group(&SoundsManager::CounterStars, "CounterStars"), 1.0f, 1.0f + 0.4f * t);
}

void BonusReelSpin() {
    Play(Group(&SoundsManager::Bonus, "Bonus"));
}

void BonusReelTick() {
    Play(Group(&SoundsManager::BonusClick, "BonusClick"));
}

void BonusReelPrize() {
    Play(Group(&SoundsManager::BonusBell, "BonusBell"));
}

void Record() {
    Play(Group(&SoundsManager::BonusBell, "BonusBell"), 0.8f, PentatonicPitch(3));
}

void MenuMusic() {
    SoundsManager* m = SoundsManager::Instance();
    const std::string_view theme = Group(&SoundsManager::MainTheme, "MainTheme");
    if (engine::AudioManager::HasPlaylist(theme)) engine::AudioManager::PlayPlaylist(theme);
    if (m) {
        m->MuteSound_crowd(true);
        m->EnableMusic(true);
    } else {
        engine::AudioManager::FadeAllPlaylists(1.0f, SoundsManager::kMusicFadeTime);
    }
}

void Kick() {
    Play(Group(&SoundsManager::KickBall, "KickBall"));
}

void Shot() {
    Play(SoundBank::KickPower);
}

void Receive(float quality) {
    // A clean first touch sounds firmer than a scrambled one.
    Play(Group(&SoundsManager::CorrectKick, "CorrectKick"), 0.75f + 0.25f * std::clamp(quality, 0.0f, 1.0f));
}

void MissedPass() {
    Play(Group(&SoundsManager::WrongPass, "WrongPass"));
    Play(Group(&SoundsManager::LostBallCrowd, "LostBallCrowd"));
}

void TimeUp() {
    Whistle();
    Play(Group(&SoundsManager::LostBallCrowd, "LostBallCrowd"), 0.8f);
}

void Star(int collected) {
    // The first star plays at step 0, pitch 1, and each later one goes a step higher.
    Play(Group(&SoundsManager::Collect, "Collect"), 1.0f, PentatonicPitch(std::max(0, collected - 1)));
}

void Points() {
    Play(Group(&SoundsManager::Points, "Points"));
}

void Combo(int count) {
    // Combos stop climbing at step 7, reached at a count of 8.
    Play(Group(&SoundsManager::Combo, "Combo"), 1.0f, PentatonicPitch(std::clamp(count - 1, 0, 7)));
}

void Goal() {
    Play(Group(&SoundsManager::Goal, "Goal"));
}

void Bounce(float strength) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    // Below this the ball only rolls: nothing worth hearing.
    if (strength < 0.08f) return;
    // Squaring keeps soft bounces quieter: strength 0.5 gives a volume of about 0.44, full
    // strength gives 1.
    Play(Group(&SoundsManager::Bounce, "Bounce"), 0.25f + 0.75f * strength * strength);
}

void Alarm(int secondsLeft) {
    // From 2 seconds left the alarm rises four semitones, to about 1.26.
    Play(Group(&SoundsManager::Alarm, "Alarm"), 1.0f, secondsLeft <= 2 ? PentatonicPitch(2) : 1.0f);
}

void Whistle() {
    Play(SoundBank::Whistle);
}

}  // namespace Sounds::Cues
