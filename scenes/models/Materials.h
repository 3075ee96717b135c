#pragma once
// The shared materials of the models, one of each per runtime so that every renderer using it
// draws in the same instanced batch.
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace Models::Materials {

// Lit, white: vertex colours and the renderer's "_Color" do the colouring.
const std::shared_ptr<engine::Material>& Lit();
// Lit, for kit parts tinted per renderer (shirts, shorts, socks).
const std::shared_ptr<engine::Material>& Kit();
// One lit material per skin tone (Palette::kSkinTones).
const std::shared_ptr<engine::Material>& Skin(int tone);
int SkinToneCount();
// Sources the hair colours are made from (the hairstyle manager copies them per colour).
const std::shared_ptr<engine::Material>& HairOrigin();
const std::shared_ptr<engine::Material>& BeardOrigin();
// A hair material of the colour, one per colour.
const std::shared_ptr<engine::Material>& Hair(engine::Color color);
// Unlit, white: glints and lamps that should glow.
const std::shared_ptr<engine::Material>& Glow();
// Unlit, no lighting: grounds that must match the pitch's unlit grass.
const std::shared_ptr<engine::Material>& Ground();
// The pitch shader, shared by every tile.
const std::shared_ptr<engine::Material>& Pitch();
// The goal's net: unlit, see-through, both sides.
const std::shared_ptr<engine::Material>& Net();

}  // namespace Models::Materials
