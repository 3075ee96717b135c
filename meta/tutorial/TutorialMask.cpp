/*
 * Paints a coarse dark texture over a rectangle, with soft ellipses cut out where the given hole
 * images lie. LateUpdate calls Refresh, which gathers the active holes as rounded shapes and
 * compares them and the rectangle's size with what was last drawn; Draw runs only on a difference
 * or while _dirty is set. SetHoles also hands the same holes to the image as its raycast filter,
 * so the picture and the tappable area come from one list.
 */
#include "meta/tutorial/TutorialMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tutorial {

void TutorialMask::Awake() {
    _image = gameObject()->GetOrAddComponent<engine::Image>();
}

void TutorialMask::OnEnable() {
    _dirty = true;
    Refresh();
}

void TutorialMask::SetHoles(std::vector<engine::Image*> holes) {
    // SetHoles can be called before Awake has run, so it fetches the image itself.
    if (!_image.get()) _image = gameObject()->GetOrAddComponent<engine::Image>();
    _holes.assign(holes.begin(), holes.end());
    if (engine::Image* image = _image.get()) image->SetRaycastFilter(engine::Image::HoleFilter(_holes));
    _dirty = true;
}

void TutorialMask::LateUpdate() {
    Refresh();
}

std::vector<TutorialMask::HoleShape> TutorialMask::CurrentShapes() const {
    std::vector<HoleShape> shapes;
    for (const auto& ref : _holes) {
        engine::Image* hole = ref.get();
        if (!hole || !hole->gameObject()->activeInHierarchy()) continue;
        engine::RectTransform* rt = hole->rectTransform();
        const engine::Vector3 s = hole->transform()->localScale();
        const engine::Vector2 size = rt->rect().size();
        // Rounded so that a hole resting in place never redraws.
        const engine::Vector2 c = rt->anchoredPosition();
        // Radii are half the scaled size: a 420 by 680 hole at scale 1 gives 210 and 340. The
        // absolute value keeps a mirrored hole's radii positive.
        shapes.push_back(
            {{std::round(c.x), std::round(c.y)},
             {std::round(size.x * 0.5f * std::fabs(s.x)), std::round(size.y * 0.5f * std::fabs(s.y))}});
    }
    return shapes;
}

void TutorialMask::Refresh() {
    engine::Image* image = _image.get();
    // Leaving here keeps _dirty set, so a change made while hidden is drawn by a later call.
    if (!image || !gameObject()->activeInHierarchy()) return;
    const engine::Vector2 size = image->rectTransform()->rect().size();
    std::vector<HoleShape> shapes = CurrentShapes();
    if (!_dirty && shapes == _drawn && size == _drawnSize) return;
    _dirty = false;
    _drawn = shapes;
    _drawnSize = size;
    Draw(shapes, size);
}

void TutorialMask::Draw(const std::vector<HoleShape>& shapes, engine::Vector2 size) {
    // A 1080 by 1920 rectangle at 8 units per texel gives 135 by 240 texels. The lower clamp still
    // yields a 2 by 2 texture when the rectangle has no size yet.
    const int w = std::clamp(static_cast<int>(std::ceil(size.x / _texelSize)), 2, 1024);
    const int h = std::clamp(static_cast<int>(std::ceil(size.y / _texelSize)), 2, 1024);
    if (!_texture || _texture->width() != w || _texture->height() != h) {
        _texture = std::make_shared<engine::Texture2D>(w, h, "TutorialMask");
        _texture->mipmaps = false;
        if (engine::Image* image = _image.get()) {
            image->SetSprite(engine::Sprite::Create(_texture));
            image->SetColor(engine::Color::white());
        }
    }
    // The edge of each hole fades over this part of its radius.
    constexpr float kInner = 0.82f, kOuter = 1.08f;
    for (int y = 0; y < h; ++y) {
        // Rows run from the top; the holes' positions are from the rectangle's centre, y up.
        const float ly = size.y * 0.5f - (static_cast<float>(y) + 0.5f) * size.y / static_cast<float>(h);
        for (int x = 0; x < w; ++x) {
            const float lx = (static_cast<float>(x) + 0.5f) * size.x / static_cast<float>(w) - size.x * 0.5f;
            // Despite the name, 1 is fully dark and 0 fully clear, because it multiplies the
            // colour's alpha.
            float open = 1.0f;
            for (const HoleShape& s : shapes) {
                if (s.radii.x <= 0.0f || s.radii.y <= 0.0f) continue;
                const float dx = (lx - s.centre.x) / s.radii.x, dy = (ly - s.centre.y) / s.radii.y;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float t = std::clamp((d - kInner) / (kOuter - kInner), 0.0f, 1.0f);
                // Halfway through the edge, at d = 0.95, t is 0.5 and the smoothed value is 0.5
                // too. Taking the minimum lets overlapping holes merge.
                open = std::min(open, t * t * (3.0f - 2.0f * t));
            }
            engine::Color c = _color;
            c.a *= open;
            _texture->SetPixel(x, y, c);
        }
    }
    _texture->MarkChanged();
}

}  // namespace Tutorial
