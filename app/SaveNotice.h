#pragma once
// Tells the player, once, on screen, that progress is not being saved: when the data folder cannot
// be written at start, or a save fails later.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace app {

class SaveNotice : public engine::Component {
public:
    static constexpr float kSeconds = 8.0f;
    // A problem known before play starts (the data folder cannot be written).
    std::string knownProblem;
    // Another place saves can fail later (the browser's storage), asked each frame as the profile is.
    std::function<std::string()> laterProblem;

    void Start() override;
    void Update() override;
    bool Shown() const { return _shown; }

private:
    void Show(const std::string& why);

    engine::Ref<engine::GameObject> _panel;
    bool _shown = false;
    float _left = 0.0f;
};

}  // namespace app
