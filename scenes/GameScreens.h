#pragma once
// The game's real screens for the interface's slots: the level map, the reward popup and the main
// menu's 3D preview of the player's footballer.
#include "ui/InterfaceBuilder.h"

namespace Previews {
class MainMenuPreview;
}
namespace engine {
class Transform;
}

namespace Scenes {

UI::InterfaceFactories GameScreenFactories();

// The preview: the turntable with a man and a woman back to back, far from the pitch, filmed into a
// texture that a picture in the menu (under `menuParent`) shows; tapping or dragging it switches.
Previews::MainMenuPreview* BuildMenuPreview(engine::Transform* menuParent);

}  // namespace Scenes
