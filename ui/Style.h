#pragma once
// The interface's look in one place: the palette (pitch greens, a warm gold for rewards, coral for
// losses), the fonts, rounded panels and the buttons that sink when pressed. Everything is laid out
// on the 1080 x 1920 reference canvas.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/UIDrawList.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class Button;
}  // namespace engine

namespace UI::Style {

// Palette.
inline constexpr engine::Color kPitchDark = engine::Color::FromBytes(14, 59, 38);
inline constexpr engine::Color kPitch = engine::Color::FromBytes(31, 122, 69);
inline constexpr engine::Color kPitchLight = engine::Color::FromBytes(88, 196, 112);
inline constexpr engine::Color kPanel = engine::Color::FromBytes(250, 250, 245);
inline constexpr engine::Color kPanelShade = engine::Color::FromBytes(222, 228, 218);
inline constexpr engine::Color kInk = engine::Color::FromBytes(24, 38, 30);
inline constexpr engine::Color kInkSoft = engine::Color::FromBytes(92, 108, 98);
inline constexpr engine::Color kGold = engine::Color::FromBytes(255, 196, 38);
inline constexpr engine::Color kGoldDark = engine::Color::FromBytes(214, 140, 8);
inline constexpr engine::Color kCoral = engine::Color::FromBytes(238, 82, 72);
inline constexpr engine::Color kSky = engine::Color::FromBytes(48, 148, 230);
inline constexpr engine::Color kWhite = engine::Color::white();
inline constexpr engine::Color kShadow = engine::Color(0.02f, 0.08f, 0.05f, 0.72f);
inline constexpr engine::Color kHeaderBar = engine::Color(0.04f, 0.16f, 0.10f, 0.78f);

// Fonts (found through fontconfig; the icon font is every font's fallback).
inline constexpr const char* kFont = "Roboto Condensed";
inline constexpr const char* kFontBody = "Roboto";

// Space kept clear at the screen's edges and under a phone's status bar.
inline constexpr float kSafeMargin = 48.0f;
inline constexpr float kSafeTop = 96.0f;

// A new UI object under `parent`, stretched to fill it when `stretch`.
engine::GameObject* Node(std::string name, engine::Transform* parent, bool stretch = false);
engine::RectTransform* Rect(engine::GameObject* go);
// Places a rectangle by its anchor (in the parent, fractions), size and offset from the anchor.
void Place(engine::GameObject* go, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {});

// A rounded panel (a nine-sliced sprite); radius in canvas units.
engine::Image* Panel(engine::GameObject* go, engine::Color color, float radius = 36.0f);
// A plain full-rect colour.
engine::Image* Fill(engine::GameObject* go, engine::Color color);
// A disc.
engine::Image* Disc(engine::GameObject* go, engine::Color color);
engine::Text* Label(engine::GameObject* go, std::string_view text, int size, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = true,
                    const char* font = kFont);

// A pressable button: a rounded face over a darker lip; pressing sinks the face onto the lip.
struct ButtonParts {
    engine::GameObject* Root = nullptr;
    engine::Button* Button = nullptr;
    engine::Image* Face = nullptr;
    engine::Text* Caption = nullptr;
};
ButtonParts MakeButton(std::string name, engine::Transform* parent, std::string_view caption, int fontSize,
                       engine::Color face, engine::Color text, engine::Vector2 size);

// Labels that follow a change of language: bound to their key (after an icon, for KI).
engine::Text* K(engine::Text* text, const char* key);
engine::Text* KI(engine::Text* text, const char* icon, const char* key);

}  // namespace UI::Style
