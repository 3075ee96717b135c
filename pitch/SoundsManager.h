#pragma once
// The one scene component through which the game starts the music, mutes and unmutes every sound
// by the player's setting, goes quiet while an interstitial shows, and fades the crowd around a
// level. The sound-group names are set in the scene (defaults: the groups of SoundBank).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Sounds {

class SoundsManager : public engine::Component {
public:
    // Crowd fades, seconds; music fades, seconds.
    static constexpr float kCrowdFadeTime = 0.5f;
    static constexpr float kMusicFadeTime = 1.0f;

    static SoundsManager* Instance();

    // The player's music switch, kept in the preferences store (the sound switch is the profile's
    // "MuteSound"). Setting it applies at once when the manager exists.
    static constexpr const char* MuteMusicPrefKey = "MuteMusic";
    static bool MusicMuted();
    static void SetMusicMuted(bool muted);

    void MuteSound(bool value);
    void EnableMusic(bool value);
    void MuteAllSound();
    void ResetMuteAllSound();
    void PlaySound(std::string_view soundGroup, float volumePercentage = 1.0f,
                   std::optional<float> pitch = std::nullopt);
    void MuteSound_crowd(bool value);
    bool AllSoundMuted() const { return _allSoundMuted; }

    // The scene's group names.
    const std::string& Collect() const { return _collect; }
    const std::string& KickBall() const { return _kickBall; }
    const std::string& CorrectKick() const { return _correctKick; }
    const std::string& WrongPass() const { return _wrongPass; }
    const std::string& Goal() const { return _goal; }
    const std::string& Points() const { return _points; }
    const std::string& Select() const { return _select; }
    const std::string& LevelsScroll() const { return _levelsScroll; }
    const std::string& CounterStars() const { return _counterStars; }
    const std::string& Counter() const { return _counter; }
    const std::string& LostBallCrowd() const { return _lostBallCrowd; }
    const std::string& Bonus() const { return _bonus; }
    const std::string& Alarm() const { return _alarm; }
    const std::string& Bounce() const { return _bounce; }
    const std::string& Combo() const { return _combo; }
    const std::string& BonusClick() const { return _bonusClick; }
    const std::string& BonusBell() const { return _bonusBell; }
    const std::string& Crowd() const { return _crowd; }
    const std::string& MainTheme() const { return _mainTheme; }
    void SetCrowd(std::string name) { _crowd = std::move(name); }
    void SetMainTheme(std::string name) { _mainTheme = std::move(name); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::string _collect = "Collect";
    std::string _kickBall = "KickBall";
    std::string _correctKick = "CorrectKick";
    std::string _wrongPass = "WrongPass";
    std::string _goal = "Goal";
    std::string _points = "Points";
    std::string _select = "Select";
    std::string _levelsScroll = "LevelsScroll";
    std::string _counterStars = "CounterStars";
    std::string _counter = "Counter";
    std::string _lostBallCrowd = "LostBallCrowd";
    std::string _bonus = "Bonus";
    std::string _alarm = "Alarm";
    std::string _bounce = "Bounce";
    std::string _combo = "Combo";
    std::string _bonusClick = "BonusClick";
    std::string _bonusBell = "BonusBell";
    std::string _crowd = "Crowd";
    std::string _mainTheme = "MainTheme";
    bool _allSoundMuted = false;
    bool _soundMuted = false;
};

}  // namespace Sounds
