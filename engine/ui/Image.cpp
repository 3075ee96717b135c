/*
 * Turns sprites and textures into quads for the draw list and answers touch tests from sprite
 * pixels. Drawing and alpha lookup both start from DrawnRect, so a touch is tested against the
 * area where the sprite appears, aspect fitting included. HoleFilter uses the same lookup on other
 * images, which lets a mask pass touches where their sprites are opaque enough.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!_sprite || !rt) return;
    // With the anchors together, the size delta is the whole size and no longer adds to a
    // stretched parent span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({_sprite->rect.width / _ppuMultiplier, _sprite->rect.height / _ppuMultiplier});
}

Rect Image::DrawnRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // A sliced image stretches between its borders, so it keeps the full rectangle.
    if (!_preserveAspect || !_sprite || _type == Type::Sliced) return r;
    float sw = _sprite->rect.width, sh = _sprite->rect.height;
    if (sw <= 0.0f || sh <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    float spriteAspect = sw / sh;
    float rectAspect = r.width / r.height;
    Vector2 pivot = rt->pivot();
    // Shrink one side and keep the pivot where it was.
    if (spriteAspect > rectAspect) {
        // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1: h becomes 50, and with
        // pivot.y 0.5 the bottom edge moves up by 25.
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateDraw(UIDrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0.0f) return;
    if (_type == Type::Filled && _fillAmount <= 0.0f) return;
    UIQuad& q = ctx.AddQuad();
    ListCorners(ctx, DrawnRect(), q.corners);
    q.sprite = _sprite.get();
    q.material = material().get();
    q.color = c;
    q.type = _type;
    // Other types send no fill and a full amount, so a fill amount set earlier has no effect on
    // them.
    q.fillMethod = _type == Type::Filled ? _fillMethod : FillMethod::None;
    q.fillAmount = _type == Type::Filled ? _fillAmount : 1.0f;
    q.fillOrigin = _fillOrigin;
    q.fillClockwise = _fillClockwise;
    float unit = ListUnitScale(ctx);
    // If one local unit covers 2 list units, a multiplier of 1 gives 0.5. A zero scale uses the
    // multiplier alone and avoids the division.
    q.pixelsPerUnit = unit > 0.0f ? _ppuMultiplier / unit : _ppuMultiplier;
    if (ctx.hasClip) q.clip = ctx.clip;
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Vector2 localPoint) const {
    if (!Graphic::IsRaycastLocationValid(screenPoint, localPoint)) return false;
    // Without a threshold or a texture, the whole rectangle takes the touch.
    if (_alphaHitThreshold <= 0.0f || !_sprite || !_sprite->texture) return true;
    return SpriteAlphaAtLocalPoint(localPoint) >= _alphaHitThreshold;
}

float Image::SpriteAlphaAtLocalPoint(Vector2 localPoint) const {
    Rect r = DrawnRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return 0.0f;
    if (localPoint.x < r.x || localPoint.x > r.xMax() || localPoint.y < r.y || localPoint.y > r.yMax())
        return 0.0f;
    if (!_sprite || !_sprite->texture) return 1.0f;
    float u = Mathf::Clamp01((localPoint.x - r.x) / r.width);
    float v = Mathf::Clamp01((localPoint.y - r.y) / r.height);
    // Sprite rectangles count rows from the top of the texture; v counts from the bottom.
    const Rect& sr = _sprite->rect;
    int px = static_cast<int>(std::floor(sr.x + u * sr.width));
    // With sr.y 10, height 20 and v 0.75, the row is 10 + 0.25 * 20 = 15.
    int py = static_cast<int>(std::floor(sr.y + (1.0f - v) * sr.height));
    // At the right edge u is 1 and the floor lands one past the last column: 32 for a sprite 32
    // wide at x 0, pulled back to 31. The bottom edge does the same for rows.
    px = std::min(px, static_cast<int>(sr.xMax()) - 1);
    py = std::min(py, static_cast<int>(sr.yMax()) - 1);
    return _sprite->texture->GetPixel(px, py).a;
}

float Image::SpriteAlphaAtScreenPoint(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, local))
        return 0.0f;
    return SpriteAlphaAtLocalPoint(local);
}

Graphic::RaycastFilter Image::HoleFilter(std::vector<Ref<Image>> holes, float minAlpha) {
    // The mask's local point is ignored because each hole maps the screen point into its own
    // rectangle.
    return [holes = std::move(holes), minAlpha](Vector2 screenPoint, Vector2) {
        for (const Ref<Image>& h : holes) {
            const Image* hole = h.get();
            if (hole && hole->isActiveAndEnabled() && hole->SpriteAlphaAtScreenPoint(screenPoint) >= minAlpha)
                return false;
        }
        return true;
    };
}

void RawImage::SetRenderTexture(std::shared_ptr<RenderTexture> rt) {
    // Read before rt is moved from on the next line.
    _texture = rt ? rt->texture() : nullptr;
    _renderTexture = std::move(rt);
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!_texture || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    // Sized to the part shown: a 512 wide texture with a uvRect width of 0.5 gives 256.
    rt->SetSizeDelta({std::round(static_cast<float>(_texture->width()) * _uvRect.width),
                      std::round(static_cast<float>(_texture->height()) * _uvRect.height)});
}

void RawImage::PopulateDraw(UIDrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0.0f) return;
    RectTransform* rt = rectTransform();
    UIQuad& q = ctx.AddQuad();
    ListCorners(ctx, rt->rect(), q.corners);
    // A resized render texture makes a new colour texture: follow it.
    q.texture = _renderTexture ? _renderTexture->texture().get() : _texture.get();
    q.material = material().get();
    q.uvRect = _uvRect;
    q.color = c;
    if (ctx.hasClip) q.clip = ctx.clip;
}

}  // namespace engine
