#pragma once
// Where the main menu's 3D preview plugs in. The manager shows it with the main menu, hides it when
// leaving, and asks it to run the move into a level: the preview raises the fader's alpha to 1 on
// the way (SceneChangeFader::SetFadeValue) and calls `onComplete` once at the end.
#include <functional>

#include "engine/core/Component.h"

namespace UI {

class SceneChangeFader;

class MainMenuPreviewSlot : public engine::Component {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void MainMenuToGameTransition(SceneChangeFader* fader, std::function<void()> onComplete,
                                          std::function<void(float)> onStep) = 0;
};

}  // namespace UI
