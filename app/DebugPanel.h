#pragma once
// The testers' debug panel of development builds: every debug action as a button, grouped by
// category, over the game. F1 opens and closes it. While it is open, a press on it is the panel's
// alone: the game does not see it as a tap.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/InputQueue.h"
#include "engine/backends/imgui/ImGuiOverlay.h"

namespace app {

class DebugPanel {
public:
    static constexpr int kHookOrder = 55;  // after the loop takes the frame's input (order 50)
    static constexpr const char* kTitle = "Debug options";

    // Makes the panel of the current runtime and hooks it into every frame's Events phase. Null
    // when there is none (the runtime ended).
    static DebugPanel* Install(bool open);
    static DebugPanel* Current();
    ~DebugPanel();

    bool isOpen() const { return _open; }
    void SetOpen(bool open);
    // Whether the game must not see this pointer event (see ImGuiOverlay::Takes).
    bool Takes(const engine::PointerEvent& e);
    const engine::ImGuiOverlay& overlay() const { return *_overlay; }
    bool wantsKeyboard() const { return _open && _overlay && _overlay->wantsKeyboard(); }
    // Where an action's button was last drawn (pixels, origin bottom-left), for pressing it by name.
    std::optional<engine::Rect> ButtonRect(const std::string& actionName) const;

private:
    DebugPanel() = default;
    void Frame();
    void Build();

    std::unique_ptr<engine::ImGuiOverlay> _overlay;
    int _hook = 0;
    bool _open = false;
    int _fontHeight = 0;
    std::map<std::string, engine::Rect> _buttons;
};

}  // namespace app
