#pragma once
// Keys and typed text for the UI, as the platform layer hands them to the event system. The keys
// are the ones editing needs; Paste stands for the platform's paste shortcut or menu.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct UIKeyInput {
    // The first values match the platform input queue's key list, in the same order.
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
        Paste,
        F1
    };
    Key key = Key::Unknown;
    bool down = true;
    bool repeat = false;
};

// What the platform does for text entry: the clipboard, and the text input mode (the soft keyboard
// on a phone, the IME on a desktop). The SDL backend implements it; without one the clipboard is
// empty and nothing is started.
class ITextInputPlatform {
public:
    virtual ~ITextInputPlatform() = default;
    // `screenRect` is the field in screen pixels (origin bottom-left), for placing the IME box.
    virtual void StartTextInput(Rect screenRect) = 0;
    virtual void StopTextInput() = 0;
    virtual std::string GetClipboardText() = 0;
    virtual void SetClipboardText(std::string_view utf8) = 0;
};

// The current runtime's platform for text entry, or null.
ITextInputPlatform* GetTextInputPlatform();
void SetTextInputPlatform(std::shared_ptr<ITextInputPlatform> platform);

}  // namespace engine
