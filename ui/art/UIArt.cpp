/*
 * Paints the interface's sprites in code and builds positioned widgets from them. A sprite
 * function evaluates a formula for each pixel on its first call, stores the sprite in the
 * runtime's state and returns that same one afterwards. Paint makes white shapes that take their
 * colour from the image, while PaintRgba bakes colours in. The widgets build on one another: Rect
 * creates the object, Panel and Label add a graphic to it, and the two button makers stack a rim,
 * a panel and a label.
 */
#include "ui/art/UIArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ClickSound.h"
#include "ui/widgets/Bounce.h"

namespace UI::Art {

using engine::Vector2;

namespace {

// Each sprite is painted separately when first asked for; a null pointer means it has not been
// painted yet.
struct SpriteState {
    std::shared_ptr<engine::Sprite> rounded, disc, glow, gradient, ring, badge, fiveBadge;
};
SpriteState& S() {
    return engine::Runtime::Current().State<SpriteState>();
}

// A white texture whose alpha comes from `alpha(x, y)` at pixel centres.
std::shared_ptr<engine::Texture2D> Paint(int w, int h, const char* name,
                                         const std::function<float(float, float)>& alpha) {
    auto tex = std::make_shared<engine::Texture2D>(w, h, name);
    auto& px = tex->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The shape formulas mostly return distances in pixels, far outside 0 to 1; clamping
            // them leaves a soft edge about one pixel wide.
            const float a =
                std::clamp(alpha(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            px[i] = px[i + 1] = px[i + 2] = 255;
            // Adding 0.5 rounds instead of cutting off: alpha 0.5 becomes 128, not 127.
            px[i + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    tex->MarkChanged();
    return tex;
}

}  // namespace

std::shared_ptr<engine::Sprite> RoundedRect() {
    auto& s = S();
    if (!s.rounded) {
        constexpr int kSize = 128;
        constexpr float kRadius = 48.0f;
        auto tex = Paint(kSize, kSize, "UIRoundedRect", [](float x, float y) {
            const float half = kSize * 0.5f;
            // Distance to an inner square of half side 16 (64 - 48), which the radius of 48 then
            // grows back to full size. At (0.5, 64.5) qx is 47.5 and qy is -15.5, so outside is
            // 47.5 and alpha 1. Well inside, both are negative and the clamp in Paint holds alpha
            // at 1.
            const float qx = std::fabs(x - half) - (half - kRadius);
            const float qy = std::fabs(y - half) - (half - kRadius);
            const float outside =
                std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
            return kRadius - outside + 0.5f;
        });
        // The border equals the radius, so corners are not stretched and a 32-pixel middle is.
        // Panel tests this border to choose slicing.
        s.rounded = engine::Sprite::Create(tex, {}, {kRadius, kRadius, kRadius, kRadius});
    }
    return s.rounded;
}

std::shared_ptr<engine::Sprite> Disc() {
    auto& s = S();
    if (!s.disc) {
        constexpr int kSize = 128;
        auto tex = Paint(kSize, kSize, "UIDisc", [](float x, float y) {
            const float r = std::hypot(x - kSize * 0.5f, y - kSize * 0.5f);
            // The radius is 63, one pixel short of the texture's edge, so the soft rim is not cut
            // off. Alpha falls from 1 at r = 62.5 to 0 at r = 63.5.
            return kSize * 0.5f - 1.0f - r + 0.5f;
        });
        s.disc = engine::Sprite::Create(tex);
    }
    return s.disc;
}

std::shared_ptr<engine::Sprite> Glow() {
    auto& s = S();
    if (!s.glow) {
        constexpr int kSize = 128;
        auto tex = Paint(kSize, kSize, "UIGlow", [](float x, float y) {
            const float r = std::hypot(x - kSize * 0.5f, y - kSize * 0.5f) / (kSize * 0.5f);
            // r is 1 at the middle of each side and about 1.41 in the corners. Without the floor
            // at 0, squaring would turn the negative values there positive and light the corners
            // up. Halfway out alpha is 0.25.
            const float a = std::max(0.0f, 1.0f - r);
            return a * a;
        });
        s.glow = engine::Sprite::Create(tex);
    }
    return s.glow;
}

std::shared_ptr<engine::Sprite> Gradient() {
    auto& s = S();
    if (!s.gradient) {
        constexpr int kH = 64;
        // Alpha falls from about 0.99 in row 0 to 0.01 in row 63. Nothing changes along x, so four
        // columns are enough.
        auto tex = Paint(4, kH, "UIGradient", [](float, float y) { return 1.0f - y / kH; });
        s.gradient = engine::Sprite::Create(tex);
    }
    return s.gradient;
}

std::shared_ptr<engine::Sprite> Ring() {
    auto& s = S();
    if (!s.ring) {
        constexpr int kSize = 256;
        auto tex = Paint(kSize, kSize, "UIRing", [](float x, float y) {
            const float r = std::hypot(x - kSize * 0.5f, y - kSize * 0.5f);
            // The band runs from radius 113 to 127. Each value is the distance inside one of its
            // edges, and the smaller decides: at r = 120 both are 7 and alpha is full, while at r
            // = 113 inner is 0 and alpha is 0.5.
            const float outer = kSize * 0.5f - 1.0f - r, inner = r - (kSize * 0.5f - 15.0f);
            return std::min(outer, inner) + 0.5f;
        });
        s.ring = engine::Sprite::Create(tex);
    }
    return s.ring;
}

namespace {
// RGBA painted per pixel from a colour function (badges carry their own colours).
std::shared_ptr<engine::Texture2D> PaintRgba(int size, const char* name,
                                             const std::function<Color(float, float)>& color) {
    auto tex = std::make_shared<engine::Texture2D>(size, size, name);
    auto& px = tex->pixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color c = color(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            // Each channel is clamped before the cast, so a colour function may overshoot without
            // wrapping round.
            auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            px[i] = b(c.r);
            px[i + 1] = b(c.g);
            px[i + 2] = b(c.b);
            px[i + 3] = b(c.a);
        }
    tex->MarkChanged();
    return tex;
}
// Replaces the alpha a colour came with. The badges pass a distance in pixels here, hence the
// clamp.
Color WithAlpha(Color c, float a) {
    c.a = std::clamp(a, 0.0f, 1.0f);
    return c;
}
}  // namespace

std::shared_ptr<engine::Sprite> LevelBadge() {
    auto& s = S();
    if (!s.badge) {
        constexpr int kSize = 256;
        auto tex = PaintRgba(kSize, "UILevelBadge", [](float x, float y) {
            const float half = kSize * 0.5f;
            const float r = std::hypot(x - half, y - half);
            // Distance inside a circle of radius 126, negative beyond it. Alpha already reaches 0
            // at -0.5, so the early return below drops only pixels that would be invisible.
            const float edge = half - 2.0f - r;
            if (edge < -1.0f) return Color::clear();
            // A light rim, then a face lit from the top (row 0 is the top of the sprite).
            const float t = y / kSize;
            Color face = Color::Lerp(Rgb(74, 150, 255), Rgb(26, 78, 186), t);
            const Color rim = Rgb(220, 236, 255);
            // Bands by radius: the light rim beyond 112, a dark line from 104 to 112 that sets it
            // off, and the face within.
            Color c = r > half - 16.0f ? rim : face;
            if (r > half - 24.0f && r <= half - 16.0f) c = Color::Lerp(face, Rgb(16, 44, 110), 0.6f);
            return WithAlpha(c, edge + 0.5f);
        });
        s.badge = engine::Sprite::Create(tex);
    }
    return s.badge;
}

std::shared_ptr<engine::Sprite> FiveStarBadge() {
    auto& s = S();
    if (!s.fiveBadge) {
        constexpr int kSize = 256;
        auto tex = PaintRgba(kSize, "UIFiveStarBadge", [](float x, float y) {
            const float half = kSize * 0.5f;
            const float dx = x - half, dy = y - half;
            const float r = std::hypot(dx, dy);
            const float a = std::atan2(dy, dx);
            // Twelve soft rays around a golden medal.
            const float rays = half - 2.0f - 12.0f * (0.5f + 0.5f * std::cos(a * 12.0f));
            const float edge = rays - r;
            if (edge < -1.0f) return Color::clear();
            const float t = y / kSize;
            Color face = Color::Lerp(Rgb(255, 226, 92), Rgb(232, 150, 20), t);
            // Beyond radius 88 the gold is paler, from 80 to 88 lies a darker ring, and within
            // that the plain face shows. The two bands do not overlap, so the order of these tests
            // does not matter.
            if (r > half - 40.0f) face = Color::Lerp(face, Rgb(255, 246, 200), 0.55f);
            if (r > half - 48.0f && r <= half - 40.0f) face = Rgb(196, 120, 10);
            return WithAlpha(face, edge + 0.5f);
        });
        s.fiveBadge = engine::Sprite::Create(tex);
    }
    return s.fiveBadge;
}

// Makes a rectangle of fixed size whose middle lies pos away from the anchor point, whatever the
// parent's size.
engine::RectTransform* Rect(std::string name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                            Vector2 size) {
    auto* rt = engine::CreateUIObject(std::move(name), parent)->GetComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

engine::RectTransform* Fill(std::string name, engine::Transform* parent, float inset) {
    auto* rt = engine::CreateUIObject(std::move(name), parent)->GetComponent<engine::RectTransform>();
    rt->SetAnchors(Vector2::zero(), Vector2::one());
    rt->SetPivot({0.5f, 0.5f});
    // Offsets are added to the anchored corners, so the upper one must be negative to move inward.
    // An inset of 10 in a parent 100 wide leaves 80, from 10 to 90.
    rt->SetOffsetMin({inset, inset});
    rt->SetOffsetMax({-inset, -inset});
    return rt;
}

engine::Image* Panel(std::string name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     Color color, std::shared_ptr<engine::Sprite> sprite) {
    auto* img = Rect(std::move(name), parent, anchor, pos, size)->gameObject()->AddComponent<engine::Image>();
    img->SetSprite(sprite);
    // A sprite with a border is sliced to keep its corners in shape; one without, or no sprite at
    // all, is drawn as a simple image.
    img->SetType(sprite && sprite->border.x > 0 ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
    img->SetColor(color);
    return img;
}

engine::Text* Label(std::string name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    std::string_view text, int fontSize, Color color, bool bold, engine::TextAnchor align) {
    auto* t = Rect(std::move(name), parent, anchor, pos, size)->gameObject()->AddComponent<engine::Text>();
    t->SetFont(kBodyFont);
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetAlignment(align);
    t->SetWrap(false);
    // Labels lie on top of button faces and must not take the touches meant for them.
    t->SetRaycastTarget(false);
    return t;
}

engine::Text* OutlinedLabel(std::string name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                            Vector2 size, std::string_view text, int fontSize, Color color) {
    auto* t = Label(std::move(name), parent, anchor, pos, size, text, fontSize, color, true);
    // The outline grows with the font, 3 at size 50, and stays at 2 for sizes up to 33.
    t->SetOutline(Rgb(10, 20, 44, 220), std::max(2.0f, static_cast<float>(fontSize) * 0.06f));
    return t;
}

namespace {
void PressLook(engine::Button* b) {
    ClickSound(b);
    // A white tint leaves the button's colour as it is, so being highlighted or selected does not
    // show; being pressed or disabled darkens it.
    engine::Selectable::ColorBlock colors;
    colors.highlightedColor = Color::white();
    colors.selectedColor = Color::white();
    colors.pressedColor = Rgb(190, 190, 200);
    colors.disabledColor = Rgb(150, 150, 160, 170);
    b->SetColors(colors);
    auto* bounce = b->gameObject()->AddComponent<Bounce>();
    bounce->targetValue = 0.92f;  // a press pushes the button in, then it springs back
    bounce->duration = 0.07f;
}
}  // namespace

// The rim is a sibling created before the face, so it is drawn beneath it. Since it is not a
// child, the returned button does not carry it along when moved or hidden.
engine::Button* PillButton(std::string name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, Color color, std::string_view icon, std::string_view caption,
                           int fontSize, Color textColor) {
    // A darker rim below gives the button its depth.
    auto* rim = Panel(name + "Rim", parent, anchor, pos + Vector2{0, -10}, size,
                      Color::Lerp(color, Color::black(), 0.35f));
    rim->SetRaycastTarget(false);
    auto* img = Panel(name, parent, anchor, pos, size, color);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    PressLook(b);
    std::string text;
    // Two spaces separate icon and caption only when both are given.
    if (!icon.empty()) {
        text.append(icon);
        if (!caption.empty()) text.append("  ");
    }
    text.append(caption);
    auto* label = Label("Caption", img->transform(), {0.5f, 0.5f}, {0, 2}, size, text, fontSize, textColor);
    label->SetOutline(Color::Lerp(color, Color::black(), 0.5f), 2.0f);
    return b;
}

// Built like PillButton, but from discs and with the rim 8 units down. The icon's font size is 46%
// of the diameter with the fraction cut off: 110 gives 50.
engine::Button* RoundButton(std::string name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                            float diameter, Color color, std::string_view icon, Color iconColor) {
    auto* rim = Panel(name + "Rim", parent, anchor, pos + Vector2{0, -8}, {diameter, diameter},
                      Color::Lerp(color, Color::black(), 0.35f), Disc());
    rim->SetRaycastTarget(false);
    auto* img = Panel(name, parent, anchor, pos, {diameter, diameter}, color, Disc());
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    PressLook(b);
    Label("Icon", img->transform(), {0.5f, 0.5f}, {0, 0}, {diameter, diameter}, icon,
          static_cast<int>(diameter * 0.46f), iconColor);
    return b;
}

}  // namespace UI::Art
