#pragma once
// Small builders for UI tests: a screen-space canvas at the reference resolution and boxes on it.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

inline Canvas* ScreenCanvas(std::string name = "Canvas", int sortingOrder = 0) {
    Canvas* c = CreateCanvas(std::move(name));
    c->SetSortingOrder(sortingOrder);
    return c;
}

// A box with a point anchor at the parent's bottom-left corner, so `min` is its screen position on
// an unscaled full-screen parent.
inline RectTransform* Box(const std::string& name, Transform* parent, Vector2 min, Vector2 size) {
    GameObject* go = CreateUIObject(name, parent);
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors(Vector2::zero(), Vector2::zero());
    rt->SetPivot(Vector2::zero());
    rt->SetAnchoredPosition(min);
    rt->SetSizeDelta(size);
    return rt;
}

inline Image* ImageBox(const std::string& name, Transform* parent, Vector2 min, Vector2 size) {
    return Box(name, parent, min, size)->gameObject()->AddComponent<Image>();
}

struct CountingButton {
    Button* button = nullptr;
    int clicks = 0;
};

inline Button* ButtonBox(const std::string& name, Transform* parent, Vector2 min, Vector2 size, int* clicks) {
    Image* img = ImageBox(name, parent, min, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

}  // namespace uitest
