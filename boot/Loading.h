#pragma once
#include "boot/Points.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Preloading {

// Starts the indicator found under it (inactive ones included).
class Loading : public engine::Component {
public:
    void Start() override;
    Points* IndicatorPoints() const { return _points.get(); }

private:
    engine::Ref<Points> _points;
};

}  // namespace Preloading
