#pragma once
// The look of the screens: the palette (the pitch's greens, the night-blue of the stadium, gold for
// stars and coins), the sprites made in code (rounded panels, discs, a soft glow) and small builders
// for the pieces every screen is made of.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace UI::Art {

using engine::Color;

constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                            static_cast<uint8_t>(a));
}

namespace Palette {
inline constexpr Color Night = Rgb(14, 30, 62);        // stadium sky, screen backs
inline constexpr Color NightLight = Rgb(28, 58, 108);  // panels on the night
inline constexpr Color Pitch = Rgb(6, 171, 95);        // the grass
inline constexpr Color PitchDark = Rgb(4, 120, 70);
inline constexpr Color PitchLight = Rgb(60, 210, 130);
inline constexpr Color Gold = Rgb(255, 206, 48);
inline constexpr Color GoldDark = Rgb(214, 150, 20);
inline constexpr Color Cream = Rgb(255, 250, 238);
inline constexpr Color White = Rgb(255, 255, 255);
inline constexpr Color Ink = Rgb(22, 34, 58);  // text on light panels
inline constexpr Color Muted = Rgb(140, 156, 186);
inline constexpr Color Locked = Rgb(70, 86, 120);
inline constexpr Color Red = Rgb(236, 72, 72);
inline constexpr Color Shade = Rgb(0, 0, 0, 150);
inline constexpr Color StarOff = Rgb(255, 255, 255, 70);
}  // namespace Palette

// White sprites, tinted by the image colour.
std::shared_ptr<engine::Sprite> RoundedRect();  // nine-sliced, 48 px corners
std::shared_ptr<engine::Sprite> Disc();
std::shared_ptr<engine::Sprite> Glow();      // soft round glow
std::shared_ptr<engine::Sprite> Gradient();  // white at the top fading to clear at the bottom
std::shared_ptr<engine::Sprite> Ring();      // a thin circle outline
// The level badges, in their own colours: a blue medal, and a golden sunburst for five stars.
std::shared_ptr<engine::Sprite> LevelBadge();
std::shared_ptr<engine::Sprite> FiveStarBadge();

// Font families.
inline constexpr const char* kTitleFont = "Roboto Condensed";
inline constexpr const char* kBodyFont = "Roboto Condensed";

// A rectangle under `parent` anchored at `anchor` (0..1 of the parent), centred there at `pos`.
engine::RectTransform* Rect(std::string name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 pos, engine::Vector2 size);
// Stretched over the whole parent, inset by `inset` on every side.
engine::RectTransform* Fill(std::string name, engine::Transform* parent, float inset = 0.0f);
engine::Image* Panel(std::string name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                     engine::Vector2 size, Color color,
                     std::shared_ptr<engine::Sprite> sprite = RoundedRect());
engine::Text* Label(std::string name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                    engine::Vector2 size, std::string_view text, int fontSize, Color color, bool bold = true,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A label with a dark outline that reads on any background.
engine::Text* OutlinedLabel(std::string name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 pos, engine::Vector2 size, std::string_view text, int fontSize,
                            Color color);
// A rounded button with an icon and a caption: darker while pressed, and it swells when touched.
engine::Button* PillButton(std::string name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size, Color color, std::string_view icon,
                           std::string_view caption, int fontSize = 54, Color textColor = Palette::White);
// A round icon button.
engine::Button* RoundButton(std::string name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 pos, float diameter, Color color, std::string_view icon,
                            Color iconColor = Palette::White);

}  // namespace UI::Art
