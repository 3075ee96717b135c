#pragma once
// Signals that belong to no one component and connect subsystems that do not know each other. They
// live in the current runtime, created together on first use, and last as long as it does.
//
// The game configuration is defined by the content layer, which builds on this one; it travels as a
// shared read-only pointer to a forward-declared type, so this header needs nothing from there.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "framework/Signal.h"

namespace engine {
class GameObject;
}
namespace Configs {
class GameConfig;
}

namespace Data {

class Hub {
public:
    template <class... T>
    using Signal = SignalsFramework::Signal<T...>;

    // The fields, in the order they are created.
    struct Signals {
        Signal<> SettingsManagerReady;
        Signal<std::shared_ptr<const Configs::GameConfig>> GameConfigLoaded;
        Signal<> LevelStarted;
        Signal<> LevelButtonClicked;
        Signal<> LeaderboardLoginFailed;
        Signal<std::string> DeepLinkReceived;
        Signal<> GeoBlocked;
        Signal<int> RequestAgeVerification;
        Signal<int> OpenAgeVerificationPopup;
        Signal<bool> SendAgeVerificationStateRequest;
        // The keeper's cap point and the keeper's own object.
        Signal<engine::Vector3, engine::GameObject*> SetPosition;
        Signal<> SetPosKeeperStar;
        Signal<> MoveLeftDefender;
        Signal<> MoveRightDefender;
        Signal<> SetIdleDefender;
        Signal<> MoveLeft;
        Signal<> MoveRight;
        Signal<> Ragdoll;
        Signal<> Win;
        Signal<> StartAnim;
        Signal<> SetModelsPosition;
        Signal<> AddCoins;
        Signal<int> AddBonusStrike;
    };

    static Signals& All();

    static Signal<>& SettingsManagerReady() { return All().SettingsManagerReady; }
    static Signal<std::shared_ptr<const Configs::GameConfig>>& GameConfigLoaded() {
        return All().GameConfigLoaded;
    }
    static Signal<>& LevelStarted() { return All().LevelStarted; }
    static Signal<>& LevelButtonClicked() { return All().LevelButtonClicked; }
    static Signal<>& LeaderboardLoginFailed() { return All().LeaderboardLoginFailed; }
    static Signal<std::string>& DeepLinkReceived() { return All().DeepLinkReceived; }
    static Signal<>& GeoBlocked() { return All().GeoBlocked; }
    static Signal<int>& RequestAgeVerification() { return All().RequestAgeVerification; }
    static Signal<int>& OpenAgeVerificationPopup() { return All().OpenAgeVerificationPopup; }
    static Signal<bool>& SendAgeVerificationStateRequest() { return All().SendAgeVerificationStateRequest; }
    static Signal<engine::Vector3, engine::GameObject*>& SetPosition() { return All().SetPosition; }
    static Signal<>& SetPosKeeperStar() { return All().SetPosKeeperStar; }
    static Signal<>& MoveLeftDefender() { return All().MoveLeftDefender; }
    static Signal<>& MoveRightDefender() { return All().MoveRightDefender; }
    static Signal<>& SetIdleDefender() { return All().SetIdleDefender; }
    static Signal<>& MoveLeft() { return All().MoveLeft; }
    static Signal<>& MoveRight() { return All().MoveRight; }
    static Signal<>& Ragdoll() { return All().Ragdoll; }
    static Signal<>& Win() { return All().Win; }
    static Signal<>& StartAnim() { return All().StartAnim; }
    static Signal<>& SetModelsPosition() { return All().SetModelsPosition; }
    static Signal<>& AddCoins() { return All().AddCoins; }
    static Signal<int>& AddBonusStrike() { return All().AddBonusStrike; }
};

}  // namespace Data
