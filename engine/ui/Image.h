#pragma once
// A sprite (or a plain colour when there is none), drawn simple, nine-sliced or filled. Filled
// images carry their fill through to the renderer: horizontal, vertical, or radial over 360 degrees
// from an origin, clockwise or not.
#include <memory>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    using Type = UIImageType;
    using FillMethod = UIFillMethod;
    // fillOrigin values per fill method.
    enum class OriginHorizontal : int { Left = 0, Right };
    enum class OriginVertical : int { Bottom = 0, Top };
    enum class Origin360 : int { Bottom = 0, Right, Top, Left };

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { _sprite = std::move(s); }
    Type type() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float a) { _fillAmount = Mathf::Clamp01(a); }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool v) { _fillClockwise = v; }
    // Fits the sprite's aspect inside the rectangle (simple and filled images).
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }
    // Sprite pixels per canvas unit for sliced borders.
    float pixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float v) { _ppuMultiplier = v > 0.01f ? v : 0.01f; }
    // Touches where the sprite's alpha is below this pass through; 0 turns the test off.
    float alphaHitTestMinimumThreshold() const { return _alphaHitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float v) { _alphaHitThreshold = v; }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    // The rectangle actually drawn, in local space.
    Rect DrawnRect() const;

    void PopulateDraw(UIDrawContext& ctx) override;
    bool IsRaycastLocationValid(Vector2 screenPoint, Vector2 localPoint) const override;

    // The sprite's alpha under a local point (relative to the pivot) as drawn; 1 without a sprite
    // texture, 0 outside the drawn rectangle.
    float SpriteAlphaAtLocalPoint(Vector2 localPoint) const;
    // The same for a screen point, through this image's canvas (and camera); 0 off its plane.
    float SpriteAlphaAtScreenPoint(Vector2 screenPoint) const;

    // A raycast filter for a mask with holes: a touch passes through (the filter says no) where it
    // falls on a pixel of at least `minAlpha` of any active hole image's sprite. Holes may be moved,
    // flipped or hidden at any time; destroyed ones are skipped.
    static RaycastFilter HoleFilter(std::vector<Ref<Image>> holes, float minAlpha = 0.5f);

private:
    std::shared_ptr<Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _ppuMultiplier = 1.0f;
    float _alphaHitThreshold = 0.0f;
};

// A whole texture (or a part of it by uvRect), such as a downloaded picture or a render target.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture2D> t) {
        _texture = std::move(t);
        _renderTexture.reset();
    }
    // Shows what a camera draws into the render texture, as it is drawn that frame; the image
    // keeps the render texture alive.
    const std::shared_ptr<RenderTexture>& renderTexture() const { return _renderTexture; }
    void SetRenderTexture(std::shared_ptr<RenderTexture> rt);
    // In normalized texture coordinates, origin bottom-left.
    Rect uvRect() const { return _uvRect; }
    void SetUvRect(Rect r) { _uvRect = r; }
    void SetNativeSize();

    void PopulateDraw(UIDrawContext& ctx) override;

private:
    std::shared_ptr<Texture2D> _texture;
    std::shared_ptr<RenderTexture> _renderTexture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
