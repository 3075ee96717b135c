#pragma once
// Platform input for the engine, queued in the Events phase by the window (or by tests): pointer
// presses, moves and releases in pixels with the origin at the bottom-left (the mouse is pointer -1,
// touches count from 0), key presses and typed text. One consumer (the UI event system) takes the
// queued events each frame. Header-only, so readers need not link the platform backends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

struct PointerEvent {
    enum class Type : uint8_t { Down = 0, Move, Up };
    Type type = Type::Down;
    int pointerId = -1;
    Vector2 position;  // pixels, origin bottom-left
    bool touch = false;
};

struct KeyEvent {
    enum class Key : uint8_t {
        Unknown = 0,
        Escape,
        Back,
        Backspace,
        Delete,
        Return,
        Tab,
        Left,
        Right,
        Home,
        End
    };
    Key key = Key::Unknown;
    bool down = true;
};

class InputQueue {
public:
    static InputQueue& Get() { return Runtime::Current().State<InputQueue>(); }
    // A consumer that falls behind loses the oldest events rather than growing without bound.
    static constexpr size_t kMaxQueued = 1024;

    void PushPointer(const PointerEvent& e) { Push(_pointers, e); }
    void PushKey(const KeyEvent& e) { Push(_keys, e); }
    void PushText(std::string_view utf8) {
        if (_text.size() + utf8.size() <= kMaxQueued * 4) _text.append(utf8);
    }

    const std::vector<PointerEvent>& pointers() const { return _pointers; }
    const std::vector<KeyEvent>& keys() const { return _keys; }
    const std::string& text() const { return _text; }

    // Moves the queued events into `out` (replacing its contents) and empties the queue.
    void TakePointers(std::vector<PointerEvent>& out) {
        out.clear();
        out.swap(_pointers);
    }
    void TakeKeys(std::vector<KeyEvent>& out) {
        out.clear();
        out.swap(_keys);
    }
    void TakeText(std::string& out) {
        out.clear();
        out.swap(_text);
    }
    void Clear() {
        _pointers.clear();
        _keys.clear();
        _text.clear();
    }

private:
    template <class T>
    static void Push(std::vector<T>& v, const T& e) {
        if (v.size() >= kMaxQueued) v.erase(v.begin());
        v.push_back(e);
    }
    std::vector<PointerEvent> _pointers;
    std::vector<KeyEvent> _keys;
    std::string _text;
};

}  // namespace engine
