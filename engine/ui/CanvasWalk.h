#pragma once
// The walk over a canvas's tree in draw order, shared by drawing and hit testing. It carries down
// what the canvas groups and masks above a node say: alpha, touch blocking, interactability and the
// clip rectangle (in the list space the caller chose).
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

struct UIWalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool hasClip = false;
    Rect clip;
};

namespace detail {

inline void ApplyGroup(const CanvasGroup& g, UIWalkState& st) {
    if (g.ignoreParentGroups()) {
        st.alpha = g.alpha();
        st.interactable = g.interactable();
        st.blocksRaycasts = g.blocksRaycasts();
    } else {
        st.alpha *= g.alpha();
        st.interactable = st.interactable && g.interactable();
        st.blocksRaycasts = st.blocksRaycasts && g.blocksRaycasts();
    }
}

inline Rect ListRectOf(const RectTransform& rt, const Matrix4x4& listFromWorld) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
    for (auto& w : c) {
        Vector3 p = listFromWorld.MultiplyPoint3x4(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class OnGraphic, class OnSelectable>
void WalkNode(GameObject* go, const Matrix4x4& listFromWorld, UIWalkState st, bool isRoot,
              OnGraphic& onGraphic, OnSelectable& onSelectable) {
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    bool mask = false;
    bool hasGraphic = false, hasSelectable = false;
    for (auto& up : go->components()) {
        if (up->IsDestroyed()) continue;
        auto* ub = dynamic_cast<UIBehaviour*>(up.get());
        if (!ub) continue;
        switch (ub->uiKind()) {
            case UIKind::RectTransform:
                rt = static_cast<RectTransform*>(ub);
                break;
            case UIKind::CanvasGroup:
                if (ub->enabled()) ApplyGroup(*static_cast<CanvasGroup*>(ub), st);
                break;
            case UIKind::Canvas:
                // A switched-off nested canvas hides its subtree.
                if (!isRoot && !ub->enabled()) return;
                break;
            case UIKind::RectMask2D:
                mask = mask || ub->enabled();
                break;
            case UIKind::Graphic:
                hasGraphic = true;
                break;
            case UIKind::Selectable:
                hasSelectable = true;
                break;
            case UIKind::Other:
                break;
        }
    }
    if (mask && rt) {
        Rect r = ListRectOf(*rt, listFromWorld);
        st.clip = st.hasClip ? Intersect(st.clip, r) : r;
        st.hasClip = true;
    }
    // Selectables first, so that a tint they set shows on this frame's graphics.
    if (hasSelectable) {
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            auto* ub = dynamic_cast<UIBehaviour*>(c);
            if (ub && ub->uiKind() == UIKind::Selectable) onSelectable(*static_cast<Selectable*>(ub), st);
        }
    }
    if (hasGraphic && rt && !(st.hasClip && (st.clip.width <= 0.0f || st.clip.height <= 0.0f))) {
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            auto* ub = dynamic_cast<UIBehaviour*>(c);
            if (ub && ub->uiKind() == UIKind::Graphic) onGraphic(*static_cast<Graphic*>(ub), st);
        }
    }
    const auto& children = go->transform()->children();
    for (size_t i = 0; i < children.size(); ++i)
        WalkNode(children[i]->gameObject(), listFromWorld, st, false, onGraphic, onSelectable);
}

}  // namespace detail

// The groups above the canvas itself count too.
inline UIWalkState InitialWalkState(const Canvas& canvas) {
    UIWalkState st;
    for (Transform* t = canvas.transform()->parent(); t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || g->IsDestroyed() || !g->enabled()) continue;
            // Walking upwards every group multiplies in; one that ignores its parents ends the chain.
            st.alpha *= g->alpha();
            st.interactable = st.interactable && g->interactable();
            st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts();
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) break;
    }
    return st;
}

// Visits every enabled graphic and selectable under the canvas, in draw order. The visitors must
// not change the hierarchy.
template <class OnGraphic, class OnSelectable>
void WalkCanvas(Canvas& canvas, const Matrix4x4& listFromWorld, OnGraphic&& onGraphic,
                OnSelectable&& onSelectable) {
    detail::WalkNode(canvas.gameObject(), listFromWorld, InitialWalkState(canvas), true, onGraphic,
                     onSelectable);
}

// The space draw lists and clips are in: screen pixels for overlays, canvas-local for world space.
inline Matrix4x4 ListFromWorld(const Canvas& canvas) {
    return canvas.isWorldSpace() ? canvas.transform()->worldToLocalMatrix() : Matrix4x4::identity();
}

}  // namespace engine
