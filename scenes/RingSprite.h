#pragma once
// The ring under a receiver is drawn from two annulus sprites: the good zones fill it radially in
// bright green, over a full ring of the miss colour that is darker and striped, so the two read
// apart by brightness and pattern, not by hue alone.
#include <memory>

#include "engine/render/Texture.h"

namespace Scenes {

// A white annulus with soft edges; the same sprite for every ring of the run.
std::shared_ptr<engine::Sprite> RingSprite();
// The same annulus with diagonal stripes of full and 55 % brightness, and a darker rim.
std::shared_ptr<engine::Sprite> HatchedRingSprite();

}  // namespace Scenes
