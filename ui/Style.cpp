/*
 * Builds styled interface objects in layers. Node creates an object, Place positions it, and
 * Panel, Fill, Disc and Label each add one graphic to an object the caller already has; MakeButton
 * combines these into a complete button. The rounded and disc sprites are painted in code on first
 * use, then kept in the runtime's state and shared.
 */
#include "ui/Style.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "ui/ClickSound.h"
#include "ui/PressEffect.h"

namespace UI::Style {

namespace {

constexpr int kRoundSize = 128;
constexpr float kRoundRadius = 48.0f;

struct Sprites {
    std::shared_ptr<engine::Sprite> round;
    std::shared_ptr<engine::Sprite> disc;
};

// Alpha of a rounded square (corner radius r, soft edge) at a pixel centre.
float RoundedAlpha(float x, float y, float size, float r) {
    // (cx, cy) is the nearest point of an inner square inset by r, so one distance serves both
    // edges and corners. With size 128 and r 48, the pixel at (0.5, 64.5) is 47.5 away and gets
    // alpha 1; the corner pixel at (0.5, 0.5) is about 67.2 away and gets 0.
    const float cx = std::fmax(r, std::fmin(size - r, x));
    const float cy = std::fmax(r, std::fmin(size - r, y));
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return std::fmin(1.0f, std::fmax(0.0f, r - d + 0.5f));
}

std::shared_ptr<engine::Sprite> MakeRound(bool disc) {
    auto tex = std::make_shared<engine::Texture2D>(kRoundSize, kRoundSize, disc ? "UIDisc" : "UIRound");
    auto& px = tex->pixels();
    const float size = static_cast<float>(kRoundSize);
    // With r at half the size the inner square shrinks to the single point (64, 64), and the same
    // formula draws a disc.
    const float r = disc ? size * 0.5f : kRoundRadius;
    for (int y = 0; y < kRoundSize; ++y)
        for (int x = 0; x < kRoundSize; ++x) {
            const float a = RoundedAlpha(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, size, r);
            const size_t i = (static_cast<size_t>(y) * kRoundSize + static_cast<size_t>(x)) * 4;
            // Colour is white even where alpha is 0, so the image's tint alone decides the colour.
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    tex->MarkChanged();
    // 50 pixels on each side keep their shape, two more than the curve needs, which leaves 28 in
    // the middle to stretch. The disc has no border.
    const float b = disc ? 0.0f : kRoundRadius + 2.0f;
    return engine::Sprite::Create(tex, {}, {b, b, b, b});
}

Sprites& S() {
    Sprites& s = engine::Runtime::Current().State<Sprites>();
    // Both sprites are made together, so testing one is enough.
    if (!s.round) {
        s.round = MakeRound(false);
        s.disc = MakeRound(true);
    }
    return s;
}

}  // namespace

engine::GameObject* Node(std::string name, engine::Transform* parent, bool stretch) {
    engine::GameObject* go = engine::CreateUIObject(std::move(name), parent);
    if (stretch) {
        auto* rt = go->GetComponent<engine::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
    }
    return go;
}

engine::RectTransform* Rect(engine::GameObject* go) {
    return go->GetComponent<engine::RectTransform>();
}

void Place(engine::GameObject* go, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset) {
    auto* rt = Rect(go);
    // With both anchors on one point, the size delta is the real size; the centred pivot makes the
    // offset lead to the rectangle's middle.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
}

// A radius of 36 gives a multiplier of 48 / 36, about 1.33. Radii below 1 count as 1, so zero
// cannot divide.
engine::Image* Panel(engine::GameObject* go, engine::Color color, float radius) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(S().round);
    image->SetType(engine::Image::Type::Sliced);
    // The sprite's corners are kRoundRadius pixels; more pixels per unit make them smaller.
    image->SetPixelsPerUnitMultiplier(kRoundRadius / (radius > 1.0f ? radius : 1.0f));
    image->SetColor(color);
    return image;
}

engine::Image* Fill(engine::GameObject* go, engine::Color color) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Image* Disc(engine::GameObject* go, engine::Color color) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(S().disc);
    image->SetColor(color);
    return image;
}

engine::Text* Label(engine::GameObject* go, std::string_view text, int size, engine::Color color,
                    engine::TextAnchor alignment, bool bold, const char* font) {
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFont(font);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetBold(bold);
    label->SetWrap(false);
    label->SetRaycastTarget(false);
    return label;
}

// The root holds the lip, the Button and the press effect. The face is a child of the root and the
// caption a child of the face, so the caption moves with it.
ButtonParts MakeButton(std::string name, engine::Transform* parent, std::string_view caption, int fontSize,
                       engine::Color face, engine::Color text, engine::Vector2 size) {
    ButtonParts parts;
    parts.Root = Node(std::move(name), parent);
    Rect(parts.Root)->SetSizeDelta(size);
    // The lip: the face's colour, darker, showing below it.
    engine::Image* lip = Panel(
        parts.Root, engine::Color(face.r * 0.62f, face.g * 0.62f, face.b * 0.62f, face.a), size.y * 0.3f);
    engine::GameObject* faceObject = Node("Face", parts.Root->transform(), true);
    // Lifts the face's lower edge by 12 units, the strip where the lip shows; SetFace below gets
    // the same number.
    Rect(faceObject)->SetOffsetMin({0, 12});
    parts.Face = Panel(faceObject, face, size.y * 0.3f);
    // Touches pass through the face, leaving them to the lip on the Button's own object.
    parts.Face->SetRaycastTarget(false);
    engine::GameObject* captionObject = Node("Caption", faceObject->transform(), true);
    parts.Caption = Label(captionObject, caption, fontSize, text);
    parts.Button = ClickSound(parts.Root->AddComponent<engine::Button>());
    parts.Button->SetTargetGraphic(lip);
    auto* press = parts.Root->AddComponent<PressEffect>();
    press->SetFace(Rect(faceObject), 12.0f);
    return parts;
}

engine::Text* K(engine::Text* text, const char* key) {
    Localization::Locale::Bind(text, key);
    return text;
}

engine::Text* KI(engine::Text* text, const char* icon, const char* key) {
    // Icon "X" and key "play" give "$X  $|play": a literal between dollar signs, then the key,
    // split at the bar.
    Localization::Locale::BindMultikey(text, std::string("$") + icon + "  $|" + key, '|');
    return text;
}

}  // namespace UI::Style
