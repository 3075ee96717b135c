/*
 * Keeps the text entry platform in the current runtime's own state, under shared ownership, so
 * each runtime has its own and the getter returns a borrowed pointer.
 */
#include "engine/ui/KeyboardInput.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
struct TextInputPlatformState {
    std::shared_ptr<ITextInputPlatform> platform;
};
}  // namespace

ITextInputPlatform* GetTextInputPlatform() {
    return Runtime::Current().State<TextInputPlatformState>().platform.get();
}

void SetTextInputPlatform(std::shared_ptr<ITextInputPlatform> platform) {
    Runtime::Current().State<TextInputPlatformState>().platform = std::move(platform);
}

}  // namespace engine
