/*
 * Holds the colours that the mesh builders paint into their models, as compile-time constants with
 * nothing to set up. Single parts take a named constant, while the static crowd draws an index
 * into the shirt and skin arrays, bounded by their size. A colour listed twice therefore takes two
 * places: the blue 30, 90, 200 fills two of the eight shirts.
 */
#pragma once
// The game's colours: kits, skin and hair tones, crowd shirts, the pitch palette and the stadium.
#include <array>

#include "engine/core/Math.h"

namespace Models::Palette {

using engine::Color;

// Channels run from 0 to 255; the casts keep just the low eight bits, so 256 would become 0.
constexpr Color Rgb(int r, int g, int b) {
    return Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

inline constexpr std::array<Color, 4> kSkinTones = {Rgb(255, 214, 176), Rgb(232, 180, 136), Rgb(186, 128, 86),
                                                    Rgb(122, 80, 52)};
inline constexpr std::array<Color, 6> kMaleHair = {Rgb(40, 28, 22),   Rgb(86, 56, 34),    Rgb(20, 20, 24),
                                                   Rgb(178, 120, 60), Rgb(220, 180, 110), Rgb(150, 70, 40)};
inline constexpr std::array<Color, 6> kFemaleHair = {Rgb(52, 32, 24),  Rgb(120, 72, 40), Rgb(230, 196, 120),
                                                     Rgb(170, 70, 40), Rgb(24, 22, 26),  Rgb(200, 150, 90)};
// Shirts in the stands: the home crowd's colours, with some variety.
inline constexpr std::array<Color, 8> kCrowdShirts = {
    Rgb(30, 90, 200), Rgb(245, 245, 245), Rgb(30, 90, 200), Rgb(250, 200, 40),
    Rgb(220, 40, 50), Rgb(40, 160, 220),  Rgb(30, 30, 40),  Rgb(250, 130, 30)};

inline constexpr Color kPitchGreen = Rgb(6, 171, 95);
inline constexpr Color kLine = Rgb(250, 252, 255);
inline constexpr Color kPost = Rgb(250, 250, 250);
inline constexpr Color kFrame = Rgb(170, 176, 186);
inline constexpr Color kGold = Rgb(255, 206, 48);
inline constexpr Color kBallDark = Rgb(28, 30, 36);
inline constexpr Color kBallAccent = Rgb(30, 110, 220);
inline constexpr Color kConcrete = Rgb(196, 198, 206);
inline constexpr Color kConcreteDark = Rgb(120, 124, 138);
inline constexpr Color kRoof = Rgb(178, 184, 198);
inline constexpr Color kRoofPanel = Rgb(150, 158, 176);
inline constexpr Color kRoofUnder = Rgb(70, 78, 96);
inline constexpr Color kSeatBlue = Rgb(36, 96, 196);
// Goes to seats whose row plus seat number divides by seven, giving diagonal flecks in the darker
// blue.
inline constexpr Color kSeatLight = Rgb(70, 140, 230);
inline constexpr Color kBoard = Rgb(18, 32, 70);

}  // namespace Models::Palette
