#pragma once
// Platform input for the engine, queued by the window (or by tests): pointer presses, moves and
// releases in pixels with the origin at the bottom-left (the mouse is pointer -1, touches count from
// 0), key presses and typed text. Once per frame, in the Events phase, the main loop takes every kind
// at once (BeginFrame): what was queued since the last frame becomes this frame's input, seen by
// readers for exactly one frame, and the queue starts empty. Header-only, so readers need not link
// the platform backends.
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
        End,
        Paste,  // the platform's paste shortcut (Ctrl+V) or key
        F1      // the testers' debug panel in development builds
    };
    Key key = Key::Unknown;
    bool down = true;
    bool repeat = false;  // sent again while the key is held: not a new press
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

    // Makes everything queued since the last call this frame's input and empties the queue. The
    // main loop calls it once a frame; without a loop (headless) nothing is queued.
    void BeginFrame() {
        TakePointers(_framePointers);
        TakeKeys(_frameKeys);
        TakeText(_frameText);
    }
    // This frame's input (what BeginFrame took).
    const std::vector<PointerEvent>& framePointers() const { return _framePointers; }
    const std::vector<KeyEvent>& frameKeys() const { return _frameKeys; }
    const std::string& frameText() const { return _frameText; }
    // A key went down this frame (held-key repeats do not count).
    bool Pressed(KeyEvent::Key key) const {
        for (const KeyEvent& k : _frameKeys)
            if (k.key == key && k.down && !k.repeat) return true;
        return false;
    }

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
        _framePointers.clear();
        _frameKeys.clear();
        _frameText.clear();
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
    std::vector<PointerEvent> _framePointers;
    std::vector<KeyEvent> _frameKeys;
    std::string _frameText;
};

}  // namespace engine
