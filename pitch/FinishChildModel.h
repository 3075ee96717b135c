#pragma once
// A model of the finish celebration: worth 5 coins once it no longer stands where it was placed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace GameField {

class FinishChildModel : public engine::Component {
public:
    static constexpr int kCoinsPerModel = 5;

    // Where the model stands when the celebration starts counting.
    void SetStartPos(engine::Vector3 worldPosition) { _startPos = worldPosition; }
    void RecordStartPos();
    engine::Vector3 StartPos() const { return _startPos; }
    bool Displaced() const;

    void AddCoin();

private:
    engine::Vector3 _startPos;
};

}  // namespace GameField
