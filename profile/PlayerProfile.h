#pragma once
// The one store of the player's progress and settings. It keeps its record in memory for the whole
// run, writes it whole to "Persistence/LocalData.dat" when the application is paused or loses focus
// (and so when it quits), and reads it back at start. Every value change is also mirrored into the
// synchronizer. The operations are static and go through the instance of the current runtime.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "framework/IUpdatable.h"
#include "framework/Signal.h"
#include "profile/PlayerProfileData.h"
#include "services/AgeVerification.h"
#include "services/TrackingLevelCompletedReason.h"

namespace PlayerControl {

class PlayerProfile : public engine::Component, public UpdateSystem::IUpdatable {
public:
    static constexpr const char* AgeVerificationValueKey = Integration::AgeVerification::ValueKey;
    static constexpr const char* DirName = "Persistence";
    static constexpr const char* FileName = "LocalData.dat";
    // Product whose purchase removes the ads.
    static constexpr const char* NoAdsProductId = "com.brightoak.pitchdash.noads";

    PlayerProfile();
    ~PlayerProfile() override;

    static SignalsFramework::Signal<>& ProfileReady();
    static SignalsFramework::Signal<int64_t>& StarsIncremented();
    static bool IsReady();
    static PlayerProfile* Instance();

    static std::filesystem::path DirPath();
    static std::filesystem::path FullPath();
    static bool IsAdult();
    static void SetIsAdult(bool isAdult);

    // The plain fields of the record.
    bool VibrationEnabled() const;
    void SetVibrationEnabled(bool enabled);
    int32_t LevelCurrent() const;
    void SetLevelCurrent(int32_t level);
    // Plays counted so far (the setter is not SetLevelCount, which is the level-progress operation).
    int32_t LevelCount() const;
    void SetLevelCountValue(int32_t count);

    static int64_t GetLongValue(const std::string& propName);
    static void SetLongValue(const std::string& key, int64_t value, bool overrideValue = false);
    // Adds a signed amount and returns the new value, never below 0; a spending (negative amount)
    // overrides the synchronizer's keep-the-larger merge.
    static int64_t AddValue(const std::string& propName, int64_t value);
    static bool GetBoolValue(const std::string& key);
    static void SetBoolValue(const std::string& key, bool value, bool overrideValue = false);
    static std::optional<std::string> GetStringValue(const std::string& key);
    static void SetStringValue(const std::string& key, std::optional<std::string> value,
                               bool overrideValue = false);
    // The key's change signal. A subscription survives ClearProfile. For a key that does not exist
    // (or exists under another type) a signal that never fires.
    static SignalsFramework::Signal<int64_t>& GetLongPropertySignal(const std::string& propName);
    static SignalsFramework::Signal<bool>& GetBoolPropertySignal(const std::string& propName);
    static SignalsFramework::Signal<std::optional<std::string>>& GetStringPropertySignal(
        const std::string& key);

    // Boot steps: load the file and create every key; then install the listeners.
    static void InitPhaseOne();
    static void InitPhaseTwo();
    static void SetProfileReady();
    // Everything back to a new profile; subscribers keep hearing about their keys.
    static void ClearProfile();
    static void ValidateInstance();

    // Level progress.
    static int64_t GetMaxLevel();
    static void SetLevelCount(int64_t totalLevelCount);
    static void StartLevel(int64_t levelNumber, int64_t currencySpent = 0, int64_t position = 0);
    static void CompleteLevel(bool isWon, int64_t levelIndex, int64_t elapsedTime,
                              int64_t totalPointsReceived, int64_t starsCollected, int64_t levelReward,
                              int64_t position, Integration::TrackingLevelCompletedReason reason,
                              bool& isGlobalRecord, bool& isEarlierMaxStars);
    static int64_t GetBestPointResultFor(int64_t level);

    // The purchase manager's success, by product id: the no-ads product grants its reward once.
    static void OnPurchaseSucceeded(const std::string& productId);

    // Writes the record (at most once a frame, and only once ready). True when the file now holds
    // it; on any failure the previous file stays and the frame does not count as saved.
    static bool SaveLocalData();
    bool SavedThisFrame() const { return _savedThisFrame; }
    // Why progress is not being saved (the last save failed, or the unreadable file is left alone);
    // empty while saving works.
    static std::string SaveProblem();

    PlayerProfileData& Profile() { return *_profile; }

    static int64_t SaturatingAdd(int64_t a, int64_t b);

    void Awake() override;
    void OnDestroy() override;
    void OnSystemUpdate(float deltaTime) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    struct State;

private:
    void LoadLocalData();
    bool Save(bool oncePerFrame);
    void Replace(std::unique_ptr<PlayerProfileData> data);

    std::unique_ptr<PlayerProfileData> _profile;
    bool _savedThisFrame = false;
    // A file we could not read and could not move aside either: never write over it.
    bool _saveBlocked = false;
    bool _phaseTwoDone = false;
    std::string _saveProblem;
};

}  // namespace PlayerControl
