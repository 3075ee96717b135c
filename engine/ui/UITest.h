#pragma once
// Driving the UI the way a player does, for tests and the game harness: every helper queues real
// pointer input and runs the event system on it at once, so hit testing, blockers and the drag
// threshold all apply.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Button;
class GameObject;

namespace ui {

// An active object of that name with a RectTransform in the loaded scenes; Buttons are preferred.
// A name with slashes ("Popup/Ok") must match the object and its parents from the end.
GameObject* FindUIObject(std::string_view name);
Button* FindButton(std::string_view name);
// The centre of the object's rectangle on screen; false without a RectTransform, a canvas, or a
// camera for a world-space canvas.
bool ScreenPositionOf(const GameObject* go, Vector2& screenPoint);
// A point of the rectangle given in fractions of its size from the bottom-left.
bool ScreenPositionAt(const GameObject* go, Vector2 normalized, Vector2& screenPoint);

// Down and up at a point; returns the object the press hit, or null.
GameObject* PressAt(Vector2 screenPoint, int pointerId = 0);
// Presses the named element: at its centre, or where it shows when partly covered. True when the
// press reached it (it or something inside it was hit); false, with a warning, when it was not
// found or is wholly covered (the press then goes to whatever covers its centre).
bool Press(std::string_view name);

void PointerDown(Vector2 screenPoint, int pointerId = 0);
void PointerMove(Vector2 screenPoint, int pointerId = 0);
void PointerUp(Vector2 screenPoint, int pointerId = 0);
// Down at `from`, `steps` moves to `to`, up at `to`.
void Drag(Vector2 from, Vector2 to, int steps = 4, int pointerId = 0);
// Drags the named element from its centre by `delta` pixels; false (with a warning) when it has no
// place on screen.
bool DragBy(std::string_view name, Vector2 delta, int steps = 4);

}  // namespace ui
}  // namespace engine
