/*
 * Gives graphics what they need to write themselves into a canvas's draw list. Points go from
 * local space to world space by the object's own matrix, then into list space by the context's
 * matrix. Each quad or text run also gets a command holding its index, so the order of commands
 * records the draw order across both kinds.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 UIDrawContext::ToList(Vector3 world) const {
    Vector3 p = listFromWorld.MultiplyPoint3x4(world);
    return {p.x, p.y};
}

UIQuad& UIDrawContext::AddQuad() {
    // The index is the size before the quad is added, so the command has to be pushed first.
    list->commands.push_back({UIDrawCommand::Kind::Quad, static_cast<int>(list->quads.size())});
    list->quads.emplace_back();
    return list->quads.back();
}

UITextRun& UIDrawContext::AddText() {
    list->commands.push_back({UIDrawCommand::Kind::Text, static_cast<int>(textCount)});
    // Runs from textCount onwards are left over and free to reuse: with three stored and textCount
    // 1, this hands out texts[1] and textCount becomes 2.
    if (textCount < list->texts.size()) {
        UITextRun& t = list->texts[textCount++];
        // Reset the fields but keep the strings' storage.
        std::string text = std::move(t.text), font = std::move(t.font);
        t = UITextRun{};
        // The old characters come back with the storage, so the caller has to set both strings.
        t.text = std::move(text);
        t.font = std::move(font);
        return t;
    }
    ++textCount;
    if (!list->spareTexts.empty()) {
        UITextRun& t = list->texts.emplace_back();
        t.text = std::move(list->spareTexts.back().text);
        t.font = std::move(list->spareTexts.back().font);
        t.text.clear();
        t.font.clear();
        list->spareTexts.pop_back();
        return t;
    }
    UITextRun& t = list->texts.emplace_back();
    // Room for a usual label: runs change places as list cells come and go, and a slot that takes a
    // longer text in a later frame should not have to grow then.
    t.text.reserve(64);
    t.font.reserve(32);
    return t;
}

void Graphic::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    // Kept after the first successful lookup; while none is found, each call looks again.
    if (!_rect && gameObject()) _rect = gameObject()->GetComponent<RectTransform>();
    return _rect.get();
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

bool Graphic::IsRaycastLocationValid(Vector2 screenPoint, Vector2 localPoint) const {
    return !_raycastFilter || _raycastFilter(screenPoint, localPoint);
}

Color Graphic::DrawColor(const UIDrawContext& ctx) const {
    Color c = _color * _tint;
    // A colour alpha of 0.8 with tint alpha 0.5 and inherited alpha 0.5 draws at 0.2.
    c.a *= ctx.alpha;
    return c;
}

void Graphic::ListCorners(const UIDrawContext& ctx, Rect r, Vector2 out[4]) const {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    out[0] = ctx.ToList(m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}));
    out[1] = ctx.ToList(m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}));
    out[2] = ctx.ToList(m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}));
    out[3] = ctx.ToList(m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}));
}

float Graphic::ListUnitScale(const UIDrawContext& ctx) const {
    // Only the local up axis is measured, as a direction, so position has no effect and neither
    // does a purely horizontal scale.
    Vector3 up =
        ctx.listFromWorld.MultiplyVector(transform()->localToWorldMatrix().MultiplyVector(Vector3::up()));
    return up.magnitude();
}

}  // namespace engine
