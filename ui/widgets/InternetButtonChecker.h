#pragma once
// A button that needs the internet: pressable exactly while the device is connected.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Subscription.h"

namespace engine {
class Button;
}

namespace UI {

class InternetButtonChecker : public engine::Component {
public:
    engine::Ref<engine::Button> _btn;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool connected);
    SignalsFramework::Subscription _sub;
};

}  // namespace UI
