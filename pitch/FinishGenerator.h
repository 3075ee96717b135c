#pragma once
// The finish celebration: one of several sets of standing models is shown at each level; the goal
// switches on an extra gravity that pulls them over while a burst of coins plays, and when the
// reward popup opens every model that was knocked from its place pays 5 coins. Driven by hub
// signals only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace GameField {

class FinishItems;

class FinishGenerator : public engine::Component {
public:
    // Wait between the goal and the coin burst, scaled seconds.
    static constexpr float kCoinDelay = 0.7f;

    // Scene set-up.
    void AddFinishItems(FinishItems* items);
    void SetGravity(engine::Vector3 gravity) { _gravity = gravity; }
    void SetParticleCoin(engine::GameObject* coinBurst) { _particleCoin = coinBurst; }

    void SetStartModels();
    void SetModelsPosition();
    void AddCoin();
    engine::Routine SpawnCoin();

    const std::vector<engine::Ref<FinishItems>>& finishItemses() const { return _finishItemses; }
    int BonusStrike() const { return _bonusStrike; }
    void SetBonusStrike(int value) { _bonusStrike = value; }
    int ItemNumber() const { return _itemNumber; }
    bool AddGravity() const { return _addGravity; }
    FinishItems* CurrentItems() const;

    void Awake() override;
    void Update() override;

private:
    void OnWin();
    void OnLevelStarted();
    void RecordStartPositions();

    std::vector<engine::Ref<FinishItems>> _finishItemses;
    engine::Vector3 _gravity{0, -9.81f, 0};
    engine::Ref<engine::GameObject> _particleCoin;
    int _itemNumber = -1;
    int _bonusStrike = 0;
    bool _addGravity = false;
};

}  // namespace GameField
