#pragma once
// The game's sound: named sound groups (a sound with its clips and volume, played as one-shots or
// loops) and music playlists, with fades, a mixer-wide mute for the groups and a mute for the
// playlists. Fades and playlists advance once a frame on real time, so a paused game still fades.
//
// The backend is plugged in at start-up; one that finds no device is replaced by a silent one (one
// warning line), and everything goes on working without sound. Clips are loaded on first use.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

struct SoundGroup {
    std::string name;
    // Sound files: absolute, or relative to the assets ("sounds/kick.wav"). One is drawn per play.
    std::vector<std::string> clips;
    float volume = 1.0f;
    bool loop = false;
    // Each play without a pitch of its own gets one drawn from 1 -/+ this.
    float pitchVariation = 0.0f;
    // A play beyond this many voices stops the group's oldest one.
    int maxVoices = 4;
    // Plays sooner than this (seconds of real time) after the group's last one are dropped, so a
    // burst of the same event in a few frames is heard once rather than as a flam.
    float minInterval = 0.0f;
};

struct Playlist {
    std::string name;
    std::vector<std::string> clips;  // played in order
    float volume = 1.0f;
    bool loop = true;  // starts again after the last clip
};

class AudioManager {
public:
    // Order of the frame hook in FramePhase::UpdateLate (after routines and tweens).
    static constexpr int kHookOrder = 50;

    // Opens the backend; without a device the manager goes on with a silent one. Stops every voice
    // of the previous backend.
    static void SetBackend(std::unique_ptr<IAudioBackend> backend);
    static IAudioBackend& Backend();
    // No device: nothing is heard.
    static bool IsSilent();

    // Replaces a group or playlist of the same name.
    static void AddGroup(SoundGroup group);
    static bool HasGroup(std::string_view name);
    static void AddPlaylist(Playlist playlist);
    static bool HasPlaylist(std::string_view name);
    // The clips of every group and playlist that no sound file answers to, each once.
    static std::vector<std::string> MissingClips();

    // Plays the group once (or looped, as the group says) at its volume times `volumePercentage`.
    // Returns the voice, 0 when nothing plays (unknown group, missing file, no free channel).
    static int PlayGroup(std::string_view name, float volumePercentage = 1.0f,
                         std::optional<float> pitch = std::nullopt);
    static bool IsGroupPlaying(std::string_view name);
    // The group's level (0..1, on top of its volume) moves to `level` over `seconds` of real time;
    // voices stay playing at level 0.
    static void FadeGroup(std::string_view name, float level, float seconds);
    static void SetGroupLevel(std::string_view name, float level);
    static float GroupLevel(std::string_view name);
    static void StopGroup(std::string_view name);
    static bool IsVoicePlaying(int voice);
    static void StopVoice(int voice);

    // Starts a playlist from its first clip; one already playing goes on.
    static void PlayPlaylist(std::string_view name);
    static void StopPlaylist(std::string_view name);
    static bool IsPlaylistPlaying(std::string_view name);
    // The level shared by every playlist moves to `level` over `seconds` of real time.
    static void FadeAllPlaylists(float level, float seconds);
    static float PlaylistsLevel();

    static void SetMixerMuted(bool muted);
    static bool IsMixerMuted();
    static void SetPlaylistsMuted(bool muted);
    static bool ArePlaylistsMuted();

    // Voices the manager is keeping track of.
    static int ActiveVoiceCount();

    // Installs the frame hook now (boot code); any use installs it too.
    static void Install();
    // One step of fades, playlists and the backend (the frame hook calls it).
    static void Update(float unscaledDeltaTime);

    struct State;
};

}  // namespace engine
