#pragma once
// The ring under a receiver is drawn from one annulus sprite: the good zones fill it radially in
// green, and a faint full ring underneath shows the bad gaps.
#include <memory>

#include "engine/render/Texture.h"

namespace Scenes {

// A white annulus with soft edges; the same sprite for every ring of the run.
std::shared_ptr<engine::Sprite> RingSprite();

}  // namespace Scenes
