#pragma once
// Dear ImGui drawn by our own renderer. Its input is the frame's platform input (the mouse, or the
// first touch, as ImGui's mouse; keys; typed text) and its triangles go to the render queue as one
// screen-space UI list over everything else, so it works the same on desktop GL and on GL ES and
// needs no GL of its own. Build the windows in Frame's callback; widgets act there and then.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/backends/InputQueue.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

struct ImGuiContext;

namespace engine {

class ImGuiOverlay {
public:
    // Drawn above every canvas.
    static constexpr int kSortingOrder = 1 << 20;

    // `fontFile` empty or unreadable: ImGui's own font, scaled. `fontPixels` is the text height.
    ImGuiOverlay(const std::string& fontFile, float fontPixels);
    ~ImGuiOverlay();
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    // One ImGui frame with this frame's input (InputQueue's frame lists), drawing what `build` makes.
    void Frame(float deltaTime, const std::function<void()>& build);
    // Forgets the windows and any press in progress (while nothing of it is shown).
    void Hide();

    // Whether the game must not see this pointer event: it lands on a window of the last frame
    // drawn, or belongs to a press that began on one. Call once per event, in order.
    bool Takes(const PointerEvent& e);
    // Whether ImGui takes the keyboard (a text field of it is focused).
    bool wantsKeyboard() const { return _wantsKeyboard; }
    // Screen rectangles (pixels, origin bottom-left) of the windows of the last frame drawn.
    const std::vector<Rect>& windowRects() const { return _windows; }
    const UIDrawList& drawList() const { return _list; }

private:
    void Feed();
    void Submit();

    ImGuiContext* _context = nullptr;
    std::unique_ptr<Texture2D> _font;
    UIDrawList _list;
    std::vector<Rect> _windows;
    std::map<int, bool> _pressOnWindow;
    // Pointer moves and presses not yet given to ImGui: one press or release a frame, as ImGui
    // 1.86 reads only the state at each frame and would miss a tap within one frame.
    struct MouseStep {
        Vector2 position;  // ImGui's space: pixels from the top-left
        bool down;
    };
    std::deque<MouseStep> _mouse;
    bool _mouseDown = false;
    Vector2 _mousePos{-1e6f, -1e6f};
    bool _wantsKeyboard = false;
};

}  // namespace engine
