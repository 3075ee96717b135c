#pragma once
// Textures painted in code: grass patterns, the line markings of the pitch tiles, the goal net, a
// coin, advertising boards. Each is painted once per process; every runtime gets a texture of its
// own that shares those pixels.
#include <memory>
#include <string_view>

#include "engine/render/Texture.h"

namespace Models::Textures {

// "Grass": soft mowing stripes; "Stripes": narrow, strong ones; "Checks"; "Diagonal".
enum class Grass { Grass = 0, Stripes, Checks, Diagonal, Count };
// Light grey, tinted by the pitch colour; the texture spans PitchLayout::kStripePeriod both ways.
const std::shared_ptr<engine::Texture2D>& GrassTexture(Grass kind);
const char* GrassName(Grass kind);

enum class Markup { Goal = 0, Center, Looping };
// White lines with alpha for a tile `PitchLayout::kWidth` wide and its kind's length long.
const std::shared_ptr<engine::Texture2D>& MarkupTexture(Markup kind);

const std::shared_ptr<engine::Texture2D>& NetTexture();
const std::shared_ptr<engine::Texture2D>& CoinTexture();
// An advertising board (8 : 1) with a short slogan in the game's font.
const std::shared_ptr<engine::Texture2D>& BoardTexture(int index);
// The big screen on the roof (3 : 1).
const std::shared_ptr<engine::Texture2D>& ScreenTexture();
int BoardCount();

// Paints the pitch's grass and markings, the net and the coin into the process's store, touching
// nothing of any runtime, so that a thread can do it while the window comes up. (The boards and the
// screen draw text, which is not for other threads, and are painted when first asked for.)
void PaintAheadOfUse();

}  // namespace Models::Textures
