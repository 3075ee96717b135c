#pragma once
// The first scene's driver: loads the main scene in the background with its activation held, and
// activates it once every service reports ready and the load stands at its held point. There is no
// timeout: a flag that stays false keeps the game in the preloader.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace Preloading {

class Preloader : public engine::Component {
public:
    // Build index of the scene to load.
    int _nextSceneIndex = 1;

    // Cleared when the preloader hands over to the main scene.
    static bool IsActive();
    // Every readiness flag the main scene relies on.
    bool AllComponentsReady() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    const std::shared_ptr<engine::AsyncOperation>& Load() const { return _load; }

    struct State;

private:
    enum class Step { Idle, WaitPlayerSystems, WaitReady, Done };
    void Advance();

    Step _step = Step::Idle;
    int64_t _lastFrame = -1;
    std::shared_ptr<engine::AsyncOperation> _load;
};

}  // namespace Preloading
