#pragma once
// The loading indicator: its dots (the direct children, in child order) light one at a time, each
// for _activeTime seconds, looping while the indicator is active.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Preloading {

class Points : public engine::Component {
public:
    float _activeTime = 0.1f;

    void Launch();
    bool Running() const { return _running; }
    const std::vector<engine::Ref<engine::GameObject>>& PointList() const { return _pointList; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Run(float deltaTime);

    std::vector<engine::Ref<engine::GameObject>> _pointList;
    size_t _index = 0;
    float _timer = 0.0f;
    int64_t _lastFrame = -1;
    bool _lit = false;
    bool _running = false;
};

}  // namespace Preloading
