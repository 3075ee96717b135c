#pragma once
// Until the 3D preview arrives: the move into a level is a plain fade to opaque.
#include "ui/MainMenuPreviewSlot.h"

namespace UI {

class FadePreviewPlaceholder : public MainMenuPreviewSlot {
public:
    float _duration = 0.3f;
    void Show() override { _shown = true; }
    void Hide() override { _shown = false; }
    bool IsShown() const { return _shown; }
    void MainMenuToGameTransition(SceneChangeFader* fader, std::function<void()> onComplete,
                                  std::function<void(float)> onStep) override;

private:
    bool _shown = false;
};

}  // namespace UI
