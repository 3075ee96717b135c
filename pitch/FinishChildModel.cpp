/*
 * Pays coins for a finish model that has moved from its recorded position. RecordStartPos has to
 * run before AddCoin, since Displaced compares against it.
 */
#include "pitch/FinishChildModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "pitch/FinishGenerator.h"
#include "profile/PlayerProfile.h"
#include "services/PropConst.h"

namespace GameField {

void FinishChildModel::RecordStartPos() {
    _startPos = transform()->position();
}

bool FinishChildModel::Displaced() const {
    // Compares world positions, so moving a parent counts as displacement too.
    return transform()->position() != _startPos;
}

void FinishChildModel::AddCoin() {
    if (!Displaced()) return;
    // The generator's tally is optional; the player's currency is credited without one as well.
    if (FinishGenerator* generator = GetComponentInParent<FinishGenerator>())
        generator->SetBonusStrike(generator->BonusStrike() + kCoinsPerModel);
    PlayerControl::PlayerProfile::AddValue(RuntimeSettings::PropConst::SoftCurrency, kCoinsPerModel);
}

}  // namespace GameField
