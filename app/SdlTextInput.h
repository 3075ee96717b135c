#pragma once
// Text entry through SDL for the UI's input fields: the clipboard, and the text input mode placed
// at the field (the IME box on a desktop, the soft keyboard on a phone).
#include <SDL.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/ui/KeyboardInput.h"

namespace app {

class SdlTextInput final : public engine::ITextInputPlatform {
public:
    void StartTextInput(engine::Rect r) override {
        // SDL wants window coordinates from the top-left; ours are drawable pixels from the bottom-left.
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        float scale = 1.0f;
        if (w) {
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            SDL_GL_GetDrawableSize(w, &dw, &dh);
            if (dw > 0) scale = static_cast<float>(ww) / static_cast<float>(dw);
        }
        float top = static_cast<float>(engine::Application::screenHeight()) - (r.y + r.height);
        SDL_Rect rect{static_cast<int>(std::lround(r.x * scale)), static_cast<int>(std::lround(top * scale)),
                      static_cast<int>(std::lround(r.width * scale)),
                      static_cast<int>(std::lround(r.height * scale))};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    }
    void StopTextInput() override {
        // A desktop keeps typing on (its keys read typed text too); only a soft keyboard goes away.
        if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
    }
    std::string GetClipboardText() override {
        char* text = SDL_GetClipboardText();  // never null; empty when there is nothing or it failed
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    void SetClipboardText(std::string_view utf8) override { SDL_SetClipboardText(std::string(utf8).c_str()); }
};

}  // namespace app
