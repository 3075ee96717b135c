/*
 * Finds UI objects by name or path, turns a point of their rectangle into a screen position and
 * feeds pointer events there to the current EventSystem. Input goes in through Send, which queues
 * one event and processes the queue before it returns, so the effects of a press can be checked
 * right after the call. Handlers therefore run inside these helpers and may destroy objects found
 * earlier.
 */
#include "engine/ui/UITest.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {
// Compares the path from its last part backwards while climbing the parents. For "Popup/Ok" the
// slash is at 5, so "Ok" is held against the object and then "Popup" against its parent. Ancestors
// above the first part are not looked at, and running out of parents is a mismatch.
bool NameMatches(const GameObject* go, std::string_view path) {
    const Transform* t = go->transform();
    while (true) {
        size_t slash = path.rfind('/');
        std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject()->name() != part) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        t = t->parent();
    }
}

template <class T>
GameObject* FindNamed(std::string_view name) {
    std::vector<T*> all;
    Runtime::Current().FindObjectsOfType<T>(all, false);
    for (T* c : all)
        if (NameMatches(c->gameObject(), name)) return c->gameObject();
    return nullptr;
}

void Send(PointerInput::Type type, Vector2 p, int id) {
    EventSystem& es = EventSystem::current();
    es.Enqueue({type, id, p});
    es.ProcessEvents();
}
}  // namespace

GameObject* FindUIObject(std::string_view name) {
    // A Button wins over another object of the same name, such as its own label, since the wider
    // search runs only when no Button matches.
    if (GameObject* go = FindNamed<Button>(name)) return go;
    return FindNamed<RectTransform>(name);
}

Button* FindButton(std::string_view name) {
    GameObject* go = FindNamed<Button>(name);
    return go ? go->GetComponent<Button>() : nullptr;
}

bool ScreenPositionOf(const GameObject* go, Vector2& screenPoint) {
    return ScreenPositionAt(go, {0.5f, 0.5f}, screenPoint);
}

bool ScreenPositionAt(const GameObject* go, Vector2 normalized, Vector2& screenPoint) {
    if (!IsAlive(go)) return false;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return false;
    Canvas* root = RectTransformUtility::RootCanvasOf(*rt);
    if (!root) return false;
    // The fractions are applied to the local rectangle, offset included: with x = -50 and width
    // 200, a fraction of 0.25 gives local x 0.
    Rect r = rt->rect();
    Vector3 local{r.x + r.width * normalized.x, r.y + r.height * normalized.y, 0.0f};
    return RectTransformUtility::WorldToScreenPoint(*root, rt->transform()->TransformPoint(local),
                                                    screenPoint);
}

GameObject* PressAt(Vector2 screenPoint, int pointerId) {
    RaycastResult hit;
    EventSystem::current().Raycast(screenPoint, hit);
    // The hit is taken before the events go out and held as a Ref, because a handler run by either
    // Send may destroy the object.
    Ref<GameObject> hitRef = hit.gameObject;
    Send(PointerInput::Down, screenPoint, pointerId);
    Send(PointerInput::Up, screenPoint, pointerId);
    return hitRef.get();
}

bool Press(std::string_view name) {
    GameObject* target = FindUIObject(name);
    if (!target) {
        Log::Warning("UI press: no active element named \"" + std::string(name) + "\"");
        return false;
    }
    // The centre first; a partly covered element is pressed where it shows.
    static constexpr float kSpots[] = {0.5f, 1.0f / 6, 5.0f / 6, 2.0f / 6, 4.0f / 6};
    EventSystem& es = EventSystem::current();
    Vector2 first;
    bool placed = false;
    GameObject* cover = nullptr;
    // Up to 25 points are tried, the centre first and then the rest of the middle row. On a 300
    // wide element the x offsets run 150, 50, 250, 100, 200.
    for (float sy : kSpots) {
        for (float sx : kSpots) {
            Vector2 p;
            if (!ScreenPositionAt(target, {sx, sy}, p)) continue;
            RaycastResult hit;
            es.Raycast(p, hit);
            GameObject* hitGo = hit.gameObject.get();
            // A hit on a child counts too, as when a button's label is what the ray meets.
            if (hitGo && hitGo->transform()->IsChildOf(target->transform())) {
                Send(PointerInput::Down, p, 0);
                Send(PointerInput::Up, p, 0);
                return true;
            }
            // Remembers the first point that has a screen position, and what was hit there, for
            // the warning and the fallback press below.
            if (!placed) {
                first = p;
                placed = true;
                cover = hitGo;
            }
        }
    }
    if (!placed) {
        Log::Warning("UI press: \"" + std::string(name) + "\" has no place on screen");
        return false;
    }
    Log::Warning("UI press: \"" + std::string(name) + "\" is covered by " +
                 (cover ? "\"" + cover->name() + "\"" : std::string("nothing that takes touches")));
    // The press still happens, as a player's would: whatever is on top takes it.
    Send(PointerInput::Down, first, 0);
    Send(PointerInput::Up, first, 0);
    return false;
}

void PointerDown(Vector2 screenPoint, int pointerId) {
    Send(PointerInput::Down, screenPoint, pointerId);
}

void PointerMove(Vector2 screenPoint, int pointerId) {
    Send(PointerInput::Move, screenPoint, pointerId);
}

void PointerUp(Vector2 screenPoint, int pointerId) {
    Send(PointerInput::Up, screenPoint, pointerId);
}

void Drag(Vector2 from, Vector2 to, int steps, int pointerId) {
    PointerDown(from, pointerId);
    // A count of zero or less becomes one move, so the pointer still reaches `to` before it is
    // released. Four steps land at 0.25, 0.5, 0.75 and 1 of the way.
    steps = steps > 0 ? steps : 1;
    for (int i = 1; i <= steps; ++i)
        PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), pointerId);
    PointerUp(to, pointerId);
}

// Unlike Press, this does not look at what covers the centre: the drag goes to whatever takes the
// touch there.
bool DragBy(std::string_view name, Vector2 delta, int steps) {
    GameObject* target = FindUIObject(name);
    Vector2 from;
    if (!target || !ScreenPositionOf(target, from)) {
        Log::Warning("UI drag: no element named \"" + std::string(name) + "\" on screen");
        return false;
    }
    Drag(from, from + delta, steps);
    return true;
}

}  // namespace engine::ui
