#pragma once
// A row of stars (the level cells, the in-game header, the reward popup).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/UIStar.h"

namespace UI {

class UIStarsScale : public engine::Component {
public:
    void SetStars(const std::vector<UIStar*>& stars);
    // Collects the UIStar children in order when none were set.
    void Awake() override;

    // The first `number` stars are lit, the rest dark.
    void SetActiveStarsAmount(int number);
    void EnableStars();
    void DisableStars();

    const std::vector<engine::Ref<UIStar>>& Stars() const { return _stars; }
    int ActiveCount() const;

private:
    std::vector<engine::Ref<UIStar>> _stars;
};

}  // namespace UI
